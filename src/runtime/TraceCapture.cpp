/*
 * Links captures into a stack headed by Trace's capture pointer, and answers questions about the
 * lines they collected.
 */
#include "runtime/TraceCapture.h"

namespace velmora::rt {

TraceCapture::TraceCapture() : _previous(Trace::_capture) {
    Trace::_capture = this;
}

// Walking by pointer to link lets the head and a middle entry be unlinked alike: with captures 3,
// 2, 1 from the top, destroying 2 makes 3 point to 1.
TraceCapture::~TraceCapture() {
    // Normally the innermost; should one outlive a later capture, it is unlinked where it stands.
    for (TraceCapture** at = &Trace::_capture; *at; at = &(*at)->_previous) {
        if (*at == this) {
            *at = _previous;
            break;
        }
    }
}

std::string TraceCapture::text() const {
    std::string all;
    for (const Line& l : _lines)
        all += Trace::format(l.level, l.channel, l.message) + '\n';
    return all;
}

std::string TraceCapture::messages() const {
    std::string all;
    for (const Line& l : _lines)
        all += l.message + '\n';
    return all;
}

std::size_t TraceCapture::count(std::string_view part) const {
    std::size_t n = 0;
    for (const Line& l : _lines)
        if (l.message.find(part) != std::string::npos) ++n;
    return n;
}

} // namespace velmora::rt
