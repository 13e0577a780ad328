#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class WatchScreen;

// The walkthrough prompt the in-room help button opens.
class Watch : public ViewManager {
  public:
    Watch(Menu& menu, int level);
    int level() const { return _level; }
    WatchScreen* screen() const { return _screen; }

  private:
    int _level;
    // The view owns the screen; the screen only points at it.
    WatchScreen* _screen = nullptr;
};

} // namespace velmora
