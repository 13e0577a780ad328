#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class GiftDiamondsScreen;

// Offers the missing diamonds and grants them all at once.
class GiftDiamonds : public ViewManager {
public:
    static constexpr const char* DIAMONDS_TAKEN = "diamondsTaken";
    explicit GiftDiamonds(Menu& menu);
    const std::shared_ptr<GiftDiamondsScreen>& screen() const { return _screen; }

private:
    std::shared_ptr<GiftDiamondsScreen> _screen;
};

} // namespace velmora
