#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class DiamondTeaseScreen;

// The diamond count without a door to open.
class DiamondsTease : public ViewManager {
public:
    explicit DiamondsTease(Menu& menu);
    const std::shared_ptr<DiamondTeaseScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<DiamondTeaseScreen> _screen;
};

} // namespace velmora
