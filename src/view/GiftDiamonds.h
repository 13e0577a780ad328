#pragma once
#include "menu/ViewManager.h"

namespace velmora {

class GiftDiamondsScreen;

// Offers the missing diamonds and grants them all at once.
class GiftDiamonds : public ViewManager {
  public:
    static constexpr const char* DIAMONDS_TAKEN = "diamondsTaken";
    explicit GiftDiamonds(Menu& menu);
    GiftDiamondsScreen* screen() const { return _screen; }

  private:
    // The view owns the screen; the screen only points at it.
    GiftDiamondsScreen* _screen = nullptr;
};

} // namespace velmora
