#pragma once
#include "runtime/Scope.h"

#include <cstdint>
#include <functional>
#include <map>

namespace velmora::rt {

using TimerId = std::uint64_t;

// One-shot and repeating timers on the frame loop's millisecond clock.
class Timers {
  public:
    static TimerId setTimeout(double ms, std::function<void()> fn, ScopeId owner = Scope::current());
    static TimerId setInterval(double ms, std::function<void()> fn, ScopeId owner = Scope::current());
    // Runs on the next frame.
    static TimerId callLater(std::function<void()> fn, ScopeId owner = Scope::current()) {
        return setTimeout(0, std::move(fn), owner);
    }
    static void clear(TimerId id);
    static void cancelScope(ScopeId owner);
    static void clearAll();
    // Runs every timer due at `nowMs`, in order of due time.
    static void runDue(double nowMs);
    static std::size_t pending();
};

// The frame loop's clock in milliseconds since start (a manual clock in tests).
double now();
void setNow(double ms);

} // namespace velmora::rt
