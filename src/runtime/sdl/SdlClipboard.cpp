/*
 * Copies plain text to and from the system clipboard through SDL, reporting failure while SDL's
 * video subsystem, which owns the clipboard, is not running.
 */
#include "runtime/Clipboard.h"

#include <SDL.h>

namespace velmora::rt::detail {

bool platformSetClipboard(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

bool platformGetClipboard(std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    char* got = SDL_GetClipboardText();
    if (!got) return false;
    text = got;
    SDL_free(got);
    return true;
}

} // namespace velmora::rt::detail
