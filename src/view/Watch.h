#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class WatchScreen;

// The walkthrough prompt the in-room help button opens.
class Watch : public ViewManager {
public:
    Watch(Menu& menu, int level);
    int level() const { return _level; }
    const std::shared_ptr<WatchScreen>& screen() const { return _screen; }

private:
    int _level;
    std::shared_ptr<WatchScreen> _screen;
};

} // namespace velmora
