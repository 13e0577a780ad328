#pragma once
#include "runtime/DisplayObject.h"

#include <memory>

namespace velmora {

class Menu;

// The entry object: once on the display it fixes the store build, installs the store build's
// services and creates the root view.
class Main : public rt::Sprite {
  public:
    static constexpr const char* STORE_BUILD = "GooglePlay";

    Main();
    // Starts the game on the stage: what the program's entry point calls once the window is open.
    static std::shared_ptr<Main> start(rt::Stage& stage);

    Menu* menu() const { return _menu.get(); }

  private:
    void onAddedToStage();

    std::shared_ptr<Menu> _menu;
    rt::ListenerId _addedListener = 0;
};

} // namespace velmora
