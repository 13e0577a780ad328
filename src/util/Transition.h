#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Tweens.h"

#include <functional>
#include <memory>

namespace velmora {

// The one tween layer of the engine. Its tweens never change `visible`: callers own visibility.
class Transition {
  public:
    // Read only by the Duration getters; off while a replay plays.
    static inline bool enabled = true;

    // Exponential ease-out to the end values. A duration of 0 or less (or NaN) applies them and
    // runs onComplete before returning.
    static void to(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                   const rt::PropertyList& properties, std::function<void()> onComplete = {});
    // Duration 0 or less: calls back at once; otherwise after a one-shot timer.
    static void delay(double seconds, std::function<void()> callback);
    // Stops the tweens of these properties where they stand and sets the values at once.
    static void apply(const std::shared_ptr<rt::DisplayObject>& object, const rt::PropertyList& properties);
    // Ends every tween of the object at its end values and runs its completion.
    static void stop(const std::shared_ptr<rt::DisplayObject>& object);
    // Linear there and back, `repeat` times, ending as it began. Duration 0 or less: only calls back.
    static void blink(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                      const rt::PropertyList& properties, int repeat = 1,
                      std::function<void()> onComplete = {});
};

} // namespace velmora
