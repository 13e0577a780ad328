#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Scope.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::rt {

using TweenId = std::uint64_t;
using PropertyList = std::vector<std::pair<std::string, double>>;

struct TweenOptions {
    bool linear = false;  // default: exponential ease-out
    int repeat = 0;       // extra legs after the first
    bool reflect = false; // every other leg runs backwards
    std::function<void()> onComplete = {};
    ScopeId owner = Scope::current();
};

// Property tweens on display objects. No tween ever touches `visible`: callers own visibility.
class Tweens {
  public:
    // Starting a tween stops, where they stand, the running tweens of the same object's same properties.
    // A duration of 0 or less applies the end values and completes before returning.
    static TweenId to(const std::shared_ptr<DisplayObject>& target, double seconds,
                      const PropertyList& properties, TweenOptions options = {});
    // Stops the object's tweens (of `properties`, or all when empty). With `complete`, properties jump to
    // where the tween would finish and completions run; otherwise they stay where they stand, silently.
    static void stop(const DisplayObject* target, const std::vector<std::string>& properties = {},
                     bool complete = false);
    static bool isTweening(const DisplayObject* target);
    static void cancelScope(ScopeId owner);
    static void clearAll();
    static void update(double nowMs);
    static std::size_t running();

    // Ease-out used by default: 1 - 2^(-10p), exactly 1 at p = 1.
    static double easeOutExpo(double p);
};

} // namespace velmora::rt
