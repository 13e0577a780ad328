/*
 * Shows a blocking SDL information box, unless SDL_VIDEODRIVER names a driver without a screen;
 * that case and an SDL failure both return false, but only the failure is traced.
 */
#include "runtime/sdl/SdlMessageBox.h"

#include "runtime/Trace.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace velmora::rt {

bool SdlMessageBox::show(const std::string& title, const std::string& text) {
    // A headless run has no one to close the box.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    Trace::warning("platform", "no message box: ", SDL_GetError());
    return false;
}

} // namespace velmora::rt
