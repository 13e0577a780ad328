#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora::rt {

class TraceCapture;

// Where every trace of the game goes: one line with a level and a channel (a short subsystem name),
// written to stderr as "[channel] level: message", or to the innermost TraceCapture while one lives.
// One game thread; callable from anywhere in it, static set-up and tear-down included.
class Trace {
  public:
    enum class Level { Debug, Info, Warning, Error };

    // Lines below the threshold are dropped before their message is put together.
    static Level threshold() { return _threshold; }
    static void setThreshold(Level level) { _threshold = level; }
    static bool enabled(Level level) { return level >= _threshold; }

    // The message is the parts one after the other: text, single characters and numbers.
    template <class... Parts> static void debug(std::string_view channel, const Parts&... parts) {
        write(Level::Debug, channel, parts...);
    }
    template <class... Parts> static void info(std::string_view channel, const Parts&... parts) {
        write(Level::Info, channel, parts...);
    }
    template <class... Parts> static void warning(std::string_view channel, const Parts&... parts) {
        write(Level::Warning, channel, parts...);
    }
    template <class... Parts> static void error(std::string_view channel, const Parts&... parts) {
        write(Level::Error, channel, parts...);
    }
    template <class... Parts>
    static void write(Level level, std::string_view channel, const Parts&... parts) {
        if (!enabled(level)) return;
        try {
            std::string message;
            (append(message, parts), ...);
            emit(level, channel, message);
        } catch (...) {
            // A trace never takes down what it reports on.
        }
    }

    static std::string_view levelName(Level level);
    // The stderr line, without its newline.
    static std::string format(Level level, std::string_view channel, std::string_view message);

  private:
    friend class TraceCapture;

    static void emit(Level level, std::string_view channel, std::string_view message);
    static void append(std::string& out, std::string_view part) { out += part; }
    static void append(std::string& out, char c) { out += c; }
    template <class Number>
    requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool> &&
             !std::is_same_v<Number, char>) static void append(std::string& out, Number n) {
        out += std::to_string(n);
    }

    static inline Level _threshold = Level::Debug;
    static inline TraceCapture* _capture = nullptr;
};

} // namespace velmora::rt
