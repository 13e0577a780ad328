#pragma once
#include "runtime/Trace.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::rt {

// Collects the trace lines written while it lives instead of letting them reach stderr. Captures
// nest: the innermost takes the lines, and the one before it listens again when it ends.
class TraceCapture {
  public:
    struct Line {
        Trace::Level level;
        std::string channel;
        std::string message;
    };

    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    // The lines as stderr would have shown them, each with its newline.
    std::string text() const;
    // The messages alone, each with its newline, for checks that span consecutive lines.
    std::string messages() const;
    // Lines whose message holds `part`.
    std::size_t count(std::string_view part) const;
    bool contains(std::string_view part) const { return count(part) > 0; }
    void clear() { _lines.clear(); }

  private:
    friend class Trace;

    TraceCapture* _previous = nullptr;
    std::vector<Line> _lines;
};

} // namespace velmora::rt
