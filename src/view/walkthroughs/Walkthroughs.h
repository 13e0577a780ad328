#pragma once
#include "menu/ViewManager.h"

#include <array>
#include <memory>

namespace velmora {

class LevelButton;
class WalkthroughsScreen;

// The walkthrough list: the levels three to a page, each opening its video once it is available,
// and the secret room's video once every diamond is found.
class Walkthroughs : public ViewManager {
  public:
    explicit Walkthroughs(Menu& menu);
    ~Walkthroughs() override;

    int page() const { return _page; }
    const std::array<std::shared_ptr<LevelButton>, 3>& walkthroughLevelButtons() const {
        return _walkthroughLevelButtons;
    }
    // None once the view is gone.
    std::shared_ptr<WalkthroughsScreen> screen() const { return _screen.lock(); }

    void moveToPage(int page);

  private:
    void showSecretRoomWalkthrough();
    void actionAddWalkthroughVideo(const LevelButton& button);

    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<WalkthroughsScreen> _screen;
    std::array<std::shared_ptr<LevelButton>, 3> _walkthroughLevelButtons;
    int _page = 1;
};

} // namespace velmora
