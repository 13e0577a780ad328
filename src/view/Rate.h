#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class RateScreen;

// The rating prompt over a fresh start of level 4.
class Rate : public ViewManager {
  public:
    explicit Rate(Menu& menu);
    // The prompt only leads to the store's rating page: without that link it is not offered.
    static bool isOffered();
    RateScreen* screen() const { return _screen; }

  private:
    // The view owns the screen; the screen only points at it.
    RateScreen* _screen = nullptr;
};

} // namespace velmora
