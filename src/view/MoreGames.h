#pragma once
#include "menu/ViewManager.h"
#include "moreGames/GameIcon.h"

#include <memory>
#include <vector>

namespace velmora {

class MoreGamesScreen;

// One of the maker's other games, picked from the catalogue; its picture opens its store page.
class MoreGames : public ViewManager {
  public:
    static constexpr double FADE_IN_SECONDS = 0.6;

    explicit MoreGames(Menu& menu);
    // None once the view is gone.
    std::shared_ptr<MoreGamesScreen> screen() const { return _screen.lock(); }
    // Empty until the game has arrived.
    const std::vector<GameIcon::Ptr>& gameIcons() const { return *_gameIcons; }

  private:
    static void showGame(MoreGamesScreen& screen, const GameIcon& game);
    void openGameLink() const;

    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<MoreGamesScreen> _screen;
    // Shared with the pending request, which may complete during construction or after the screen is gone.
    std::shared_ptr<std::vector<GameIcon::Ptr>> _gameIcons = std::make_shared<std::vector<GameIcon::Ptr>>();
};

} // namespace velmora
