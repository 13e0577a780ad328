#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class LoadSaveScreen;

// The continue-or-reset dialog for a level with a stored replay.
class LoadSave : public ViewManager {
  public:
    LoadSave(Menu& menu, Action onLoad, Action onReset);
    LoadSaveScreen* screen() const { return _screen; }

  private:
    Action _onLoad;
    Action _onReset;
    // The view owns the screen; the screen only points at it.
    LoadSaveScreen* _screen = nullptr;
};

} // namespace velmora
