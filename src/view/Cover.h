#pragma once
#include "menu/ViewManager.h"
#include "moreGames/GameIcon.h"

#include <memory>

namespace velmora {

class CoverScreen;

// The title screen.
class Cover : public ViewManager {
  public:
    static constexpr const char* FEATURED_ICON_NAME = "#featuredIcon";
    static constexpr double FEATURED_FADE_SECONDS = 0.6;

    explicit Cover(Menu& menu);
    ~Cover() override;
    CoverScreen* screen() const { return _screen; }
    // The featured game on the button; none until one arrives.
    const GameIcon::Ptr& gameIcon() const { return *_gameIcon; }
    // Whether the next cover is the first of the program's life.
    static inline bool _first = true;

  private:
    void refreshFeaturedGame();
    // Also run by the catalogue's "sync", which may come after the cover is gone.
    static void refreshFeaturedGame(const std::weak_ptr<CoverScreen>& document,
                                    const std::shared_ptr<GameIcon::Ptr>& gameIcon);
    static void showFeaturedGame(CoverScreen& s, const GameIcon::Ptr& game);
    void openFeaturedGame() const;
    Action thenRefresh(Action open);

    // The view owns the screen; the screen only points at it.
    CoverScreen* _screen = nullptr;
    std::weak_ptr<CoverScreen> _document;
    // Shared with pending requests, which may complete after the screen is gone.
    std::shared_ptr<GameIcon::Ptr> _gameIcon = std::make_shared<GameIcon::Ptr>();
    // On the catalogue, which outlives every cover.
    rt::ListenerId _syncListener = 0;
};

} // namespace velmora
