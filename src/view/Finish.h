#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class FinishScreen;

// The end-of-game screen after the last level or the secret room.
class Finish : public ViewManager {
  public:
    explicit Finish(Menu& menu);
    FinishScreen* screen() const { return _screen; }

  private:
    // The view owns the screen; the screen only points at it.
    FinishScreen* _screen = nullptr;
};

} // namespace velmora
