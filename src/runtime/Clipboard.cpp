#include "runtime/Clipboard.h"

namespace velmora::rt {

namespace {
std::string& local() {
    static std::string text;
    return text;
}
} // namespace

void Clipboard::setText(const std::string& text) {
    local() = text;
    detail::platformSetClipboard(text);
}

std::string Clipboard::getText() {
    std::string text;
    // An empty system clipboard may only mean that it refused our text.
    if (detail::platformGetClipboard(text) && !text.empty()) return text;
    return local();
}

} // namespace velmora::rt
