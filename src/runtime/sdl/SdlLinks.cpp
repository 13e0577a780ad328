#include "runtime/Links.h"

#include <SDL.h>

#include <cstdio>

namespace velmora::rt::detail {

bool platformOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    std::fprintf(stderr, "Links: %s\n", SDL_GetError());
    return false;
}

} // namespace velmora::rt::detail
