/*
 * Decides whether a web address may be opened, then hands accepted ones to a replaceable opener
 * or, when none is set, to the platform. The check comes first, so a refused address reaches
 * neither.
 */
#include "runtime/Links.h"

#include "runtime/Trace.h"

#include <cctype>

namespace velmora::rt {

namespace {

Links::Opener& opener() {
    static Links::Opener o;
    return o;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool Links::isAllowed(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false; // no host
    // Spaces, control characters and DEL are refused; unsigned keeps UTF-8 bytes above 0x7F from
    // comparing as negative.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Links::openLink(const std::string& url) {
    if (!isAllowed(url)) {
        Trace::warning("links", "refused to open \"", url, "\"");
        return false;
    }
    const bool ok = opener() ? opener()(url) : detail::platformOpenUrl(url);
    if (!ok) Trace::warning("links", "could not open \"", url, "\"");
    return ok;
}

void Links::setOpener(Opener o) {
    opener() = std::move(o);
}

} // namespace velmora::rt
