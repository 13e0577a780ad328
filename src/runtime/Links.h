#pragma once
#include <functional>
#include <string>

namespace velmora::rt {

// Opens web links in the user's browser. Only http and https are let through.
class Links {
  public:
    using Opener = std::function<bool(const std::string& url)>;

    // False (with a trace) when the URL is refused or the platform cannot open it.
    static bool openLink(const std::string& url);
    static bool isAllowed(const std::string& url);
    // Replaces the call that really opens the URL; an empty opener restores the platform's.
    static void setOpener(Opener opener);
};

namespace detail {
bool platformOpenUrl(const std::string& url); // SDL_OpenURL
} // namespace detail

} // namespace velmora::rt
