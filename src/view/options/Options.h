#pragma once
#include "menu/ViewManager.h"

#include <memory>

namespace velmora {

class OptionsScreen;

// The options screen shared by both variants: the three switches, the screens it leads to and the
// store-build buttons. A variant finishes the bottom row.
class Options : public ViewManager {
  public:
    explicit Options(Menu& menu);
    // None once the view is gone.
    std::shared_ptr<OptionsScreen> screen() const { return _screen.lock(); }

  protected:
    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<OptionsScreen> _screen;

  private:
    void switchSounds();
    void switchMusic();
    void switchAnimation();
    void syncChecks();
};

} // namespace velmora
