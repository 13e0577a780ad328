#pragma once
#include "menu/ViewManager.h"
#include "util/packageFormats/IPackage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class LevelButton;
class LevelSelectScreen;
class Room;

// The level select screen, and the road from a menu into a room and from room to room.
class LevelSelect : public ViewManager {
  public:
    using ReplayData = std::vector<std::uint8_t>;

    explicit LevelSelect(Menu& menu, int page = -1);
    ~LevelSelect() override;

    int page() const { return _page; }
    const std::array<std::shared_ptr<LevelButton>, 3>& levelButtons() const { return _levelButtons; }
    LevelSelectScreen* screen() const { return _screen; }

    void moveToPage(int page);
    void moveToPageTransition(int page);

    // The continue-or-reset dialog when the level has a stored replay, else the level at once.
    static void startLevel(const std::shared_ptr<ViewManager>& viewManager, int level);
    static void showRoom(const std::shared_ptr<ViewManager>& viewManager, int level,
                         std::optional<ReplayData> save = std::nullopt);
    static const std::shared_ptr<Room>& currentRoom();
    // Disposes and forgets the current room (a fresh run, as in tests).
    static void clearCurrentRoom();

  private:
    void actionLevelButtonClick(LevelButton& button);
    void setButtonState(LevelButton& button);
    void syncArrows();
    void setArrowsTakeTaps(bool take);

    // The view owns the screen; the screen only points at it.
    LevelSelectScreen* _screen = nullptr;
    std::array<std::shared_ptr<LevelButton>, 3> _levelButtons;
    int _page = 1;
};

} // namespace velmora
