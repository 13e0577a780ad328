/*
 * Animates object properties through rt::Tweens, or sets them directly when there is no time to
 * animate. The calls that take a completion run it before returning if the duration is zero,
 * negative or NaN, so callers must be ready for it at once. Otherwise it is handed on to a tween
 * or a one-shot timer.
 */
#include "util/Transition.h"

#include "runtime/Timers.h"
#include "runtime/Trace.h"
#include "util/Utility.h"

#include <algorithm>

namespace velmora {

namespace {
std::vector<std::string> names(const rt::PropertyList& properties) {
    std::vector<std::string> out;
    out.reserve(properties.size());
    for (const auto& [name, value] : properties)
        out.push_back(name);
    return out;
}

// Running tweens of these properties are stopped first, as they would write over the new values. A
// property the object lacks is traced and the others are still set.
void applyNow(rt::DisplayObject& object, const rt::PropertyList& properties) {
    rt::Tweens::stop(&object, names(properties), false);
    for (const auto& [name, value] : properties)
        if (!object.setProperty(name, value))
            rt::Trace::warning("transition", "no property \"", name, "\" on \"", object.name(), "\"");
}
} // namespace

void Transition::to(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                    const rt::PropertyList& properties, std::function<void()> onComplete) {
    if (!object) {
        // Game logic waits on the completion; let it go on as if the animation were instant.
        rt::Trace::warning("transition", "to() without an object");
        Utility::execute(onComplete);
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, also lands here.
    if (!(seconds > 0)) {
        applyNow(*object, properties);
        Utility::execute(onComplete);
        return;
    }
    rt::TweenOptions options;
    options.onComplete = std::move(onComplete);
    rt::Tweens::to(object, seconds, properties, std::move(options));
}

void Transition::delay(double seconds, std::function<void()> callback) {
    if (!(seconds > 0)) {
        Utility::execute(callback);
        return;
    }
    rt::Timers::setTimeout(seconds * 1000.0, [cb = std::move(callback)] { Utility::execute(cb); });
}

void Transition::apply(const std::shared_ptr<rt::DisplayObject>& object, const rt::PropertyList& properties) {
    if (object) applyNow(*object, properties);
}

void Transition::stop(const std::shared_ptr<rt::DisplayObject>& object) {
    if (object) rt::Tweens::stop(object.get(), {}, true);
}

void Transition::blink(const std::shared_ptr<rt::DisplayObject>& object, double seconds,
                       const rt::PropertyList& properties, int repeat, std::function<void()> onComplete) {
    if (!(seconds > 0) || !object) {
        Utility::execute(onComplete);
        return;
    }
    rt::TweenOptions options;
    options.linear = true;
    options.reflect = true;
    // The first leg is not counted in repeat: 3 blinks give 2 * 3 - 1 = 5 further legs, six in
    // all, an even number that ends at the start values. The clamp turns 0 or less into one blink
    // and keeps the product inside int.
    options.repeat = 2 * std::clamp(repeat, 1, 1 << 20) - 1;
    options.onComplete = std::move(onComplete);
    rt::Tweens::to(object, seconds, properties, std::move(options));
}

} // namespace velmora
