/*
 * Opens a URL through SDL and traces a warning when SDL reports failure.
 */
#include "runtime/Links.h"
#include "runtime/Trace.h"

#include <SDL.h>

namespace velmora::rt::detail {

bool platformOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Trace::warning("links", SDL_GetError());
    return false;
}

} // namespace velmora::rt::detail
