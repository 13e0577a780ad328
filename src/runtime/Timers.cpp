/*
 * Keeps the current scope, the clock and the timer table. Adding a timer records its owner scope;
 * runDue advances the clock and calls what has come due, with that owner made current so that
 * timers started inside a callback inherit it by default. While a scope's id is in the cancelled
 * set, add refuses it and runDue skips its callbacks.
 */
#include "runtime/Timers.h"

#include <algorithm>
#include <set>
#include <vector>

namespace velmora::rt {

namespace {
// Ids start at 1, which leaves 0 to mean no scope; scopeCancelled never reports 0 as cancelled.
ScopeId gNextScope = 0;
ScopeId gCurrentScope = 0;
std::set<ScopeId> gCancelled;

struct TimerEntry {
    double due;
    double interval; // 0: one-shot
    std::function<void()> fn;
    ScopeId owner;
    std::uint64_t seq;
};
std::map<TimerId, TimerEntry> gTimers;
TimerId gNextTimer = 0;
std::uint64_t gSeq = 0;
double gNow = 0;
} // namespace

Scope::Scope() : _id(++gNextScope) {}
Scope::~Scope() {
    cancel();
    gCancelled.erase(_id);
}
ScopeId Scope::current() {
    return gCurrentScope;
}
bool scopeCancelled(ScopeId id) {
    return id != 0 && gCancelled.count(id) > 0;
}

void cancelScopeEverywhere(ScopeId id); // Tweens and frame listeners hook in here

void Scope::cancel() {
    if (_cancelled) return;
    _cancelled = true;
    // The id goes into the set before the hooks run, so nothing they trigger can add a timer for
    // it.
    gCancelled.insert(_id);
    cancelScopeEverywhere(_id);
}

ScopeGuard::ScopeGuard(ScopeId id) : _previous(gCurrentScope) {
    gCurrentScope = id;
}
ScopeGuard::~ScopeGuard() {
    gCurrentScope = _previous;
}

double now() {
    return gNow;
}
void setNow(double ms) {
    gNow = ms;
}

static TimerId add(double ms, double interval, std::function<void()> fn, ScopeId owner) {
    if (!fn || scopeCancelled(owner)) return 0;
    TimerId id = ++gNextTimer;
    gTimers[id] = {gNow + std::max(0.0, ms), interval, std::move(fn), owner, ++gSeq};
    return id;
}

TimerId Timers::setTimeout(double ms, std::function<void()> fn, ScopeId owner) {
    return add(ms, 0, std::move(fn), owner);
}

TimerId Timers::setInterval(double ms, std::function<void()> fn, ScopeId owner) {
    // The floor of 1 ms keeps a repeat of 0 from being stored as interval 0, which runDue treats
    // as one-shot.
    return add(ms, std::max(1.0, ms), std::move(fn), owner);
}

void Timers::clear(TimerId id) {
    gTimers.erase(id);
}

void Timers::cancelScope(ScopeId owner) {
    std::erase_if(gTimers, [&](auto& kv) { return kv.second.owner == owner; });
}

void Timers::clearAll() {
    gTimers.clear();
}

std::size_t Timers::pending() {
    return gTimers.size();
}

void Timers::runDue(double nowMs) {
    gNow = std::max(gNow, nowMs);
    // Timers added while running wait for the next frame.
    std::uint64_t limit = gSeq;
    for (;;) {
        TimerId best = 0;
        const TimerEntry* bestEntry = nullptr;
        for (auto& [id, e] : gTimers) {
            if (e.due > gNow || e.seq > limit) continue;
            if (!bestEntry || e.due < bestEntry->due || (e.due == bestEntry->due && e.seq < bestEntry->seq)) {
                best = id;
                bestEntry = &e;
            }
        }
        if (!bestEntry) return;
        // Copied out because the entry may be erased below, or cleared by the callback itself.
        std::function<void()> fn = bestEntry->fn;
        ScopeId owner = bestEntry->owner;
        if (bestEntry->interval > 0) {
            auto& e = gTimers[best];
            // With an interval of 100, due at 100 and the clock at 350, the next due is 450, not
            // 200.
            e.due += e.interval;
            if (e.due <= gNow) e.due = gNow + e.interval; // no catch-up bursts after a stall
        } else {
            gTimers.erase(best);
        }
        if (scopeCancelled(owner)) continue;
        ScopeGuard guard(owner);
        fn();
    }
}

} // namespace velmora::rt
