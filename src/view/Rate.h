#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class RateScreen;

// The rating prompt over a fresh start of level 4.
class Rate : public ViewManager {
public:
    explicit Rate(Menu& menu);
    const std::shared_ptr<RateScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<RateScreen> _screen;
};

} // namespace velmora
