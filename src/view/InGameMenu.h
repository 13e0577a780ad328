#pragma once
#include "menu/ViewManager.h"
#include "runtime/Timers.h"

#include <array>

namespace velmora {

class OverlayView;

// The strip of controls over a running room: help, menu, more games and the diamond counter.
class InGameMenu : public ViewManager {
  public:
    InGameMenu(Menu& menu, int level);
    ~InGameMenu() override;

    OverlayView* overlay() const { return _overlay; }
    void syncDiamonds();
    // The fly-in from a point in stage coordinates to the counter.
    void diamondAnimation(double originX, double originY);

  private:
    void stopSync();

    // The view owns the screen; the screen only points at it.
    OverlayView* _overlay = nullptr;
    int _level;
    std::array<rt::Point, 3> _shinePositions{};
    rt::TimerId _syncTimer = 0;
};

} // namespace velmora
