#pragma once
#include <string>

namespace velmora::rt {

// The system clipboard; without a video subsystem the text is kept in the process.
class Clipboard {
  public:
    static void setText(const std::string& text);
    static std::string getText();
};

namespace detail {
// Both answer false when the system clipboard is not available.
bool platformSetClipboard(const std::string& text);
bool platformGetClipboard(std::string& text);
} // namespace detail

} // namespace velmora::rt
