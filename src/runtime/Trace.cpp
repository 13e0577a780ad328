/*
 * Turns trace calls that passed the threshold into text lines, and sends each either to the active
 * capture or to stderr.
 */
#include "runtime/Trace.h"

#include "runtime/TraceCapture.h"

#include <cstdio>

namespace velmora::rt {

std::string_view Trace::levelName(Level level) {
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    return "?";
}

std::string Trace::format(Level level, std::string_view channel, std::string_view message) {
    std::string line;
    // The 12 covers five characters of punctuation and spaces plus the longest level name,
    // warning, with seven.
    line.reserve(channel.size() + message.size() + 12);
    line += '[';
    line += channel;
    line += "] ";
    line += levelName(level);
    line += ": ";
    line += message;
    return line;
}

void Trace::emit(Level level, std::string_view channel, std::string_view message) {
    if (_capture) {
        // Copies the views, since the caller's message string ends with the write call.
        _capture->_lines.push_back({level, std::string(channel), std::string(message)});
        return;
    }
    const std::string line = format(level, channel, message) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace velmora::rt
