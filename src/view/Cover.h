#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class CoverScreen;

// The title screen.
class Cover : public ViewManager {
public:
    explicit Cover(Menu& menu);
    CoverScreen* screen() const { return _screen; }
    // Whether the next cover is the first of the program's life.
    static inline bool _first = true;

private:
    void refreshFeaturedGame();
    Action thenRefresh(Action open);

    // The view owns the screen; the screen only points at it.
    CoverScreen* _screen = nullptr;
};

} // namespace velmora
