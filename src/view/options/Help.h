#pragma once
#include "menu/ViewManager.h"

#include <memory>

namespace velmora {

class HelpScreen;

// How to play: the instructions and the way on to the walkthrough list.
class Help : public ViewManager {
  public:
    explicit Help(Menu& menu);
    // None once the view is gone.
    std::shared_ptr<HelpScreen> screen() const { return _screen.lock(); }

  private:
    // The view holds this controller; a strong hold back would keep both alive forever.
    std::weak_ptr<HelpScreen> _screen;
};

} // namespace velmora
