#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class DiamondTeaseScreen;

// The diamond count without a door to open.
class DiamondsTease : public ViewManager {
  public:
    explicit DiamondsTease(Menu& menu);
    DiamondTeaseScreen* screen() const { return _screen; }

  private:
    // The view owns the screen; the screen only points at it.
    DiamondTeaseScreen* _screen = nullptr;
};

} // namespace velmora
