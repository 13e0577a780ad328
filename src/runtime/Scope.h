#pragma once
#include <cstdint>

namespace velmora::rt {

using ScopeId = std::uint64_t;

// An owner of timers, tweens and frame listeners (a room, a screen). Cancelling it drops all of
// them without running their completions. Work created while a scope is current belongs to it.
class Scope {
  public:
    Scope();
    ~Scope(); // cancels
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    ScopeId id() const { return _id; }
    void cancel();
    bool cancelled() const { return _cancelled; }

    static ScopeId current();

  private:
    ScopeId _id;
    bool _cancelled = false;
};

// Makes a scope current for the lifetime of the guard.
class ScopeGuard {
  public:
    explicit ScopeGuard(ScopeId id);
    ~ScopeGuard();
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

  private:
    ScopeId _previous;
};

bool scopeCancelled(ScopeId id);

} // namespace velmora::rt
