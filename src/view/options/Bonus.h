#pragma once
#include "menu/ViewManager.h"

#include <memory>
#include <vector>

namespace velmora {

class BonusScreen;

// The bonus screen: the two bonus packs, the way to the secret room, walkthroughs, more games, rating.
class Bonus : public ViewManager {
  public:
    explicit Bonus(Menu& menu);
    // None once the view is gone.
    std::shared_ptr<BonusScreen> screen() const { return _screen.lock(); }

  private:
    // A button hidden for want of a link leaves no gap: the row's shown buttons close up, centred.
    static void closeUpBottomRow(std::vector<rt::DisplayObject*> row);
    // Leaves whatever led here, room included: the cover with the level select at the page above it.
    void moveToLevelSelectScreen(int page);

    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<BonusScreen> _screen;
};

} // namespace velmora
