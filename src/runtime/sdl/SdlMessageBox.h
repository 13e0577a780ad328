#pragma once
#include <string>

namespace velmora::rt {

// A plain message box for what the player must know before the game can run.
class SdlMessageBox {
  public:
    // Shows the box and waits until it is closed; false when there is no screen to show it on
    // (headless, or no display), so the caller goes on without it.
    static bool show(const std::string& title, const std::string& text);
};

} // namespace velmora::rt
