/*
 * Animates numeric properties of display objects over time. Starting a tween records start and end
 * values in a shared list, update writes the values for the given time, and stop or a newer tween
 * of the same property takes properties out early. Entries are first marked done and erased later
 * by update or stop, so code that reads the list has to skip done ones. Those two collect
 * completions and run them only after the list has been cleaned, because a completion may start or
 * stop tweens itself.
 */
#include "runtime/Tweens.h"

#include "runtime/Timers.h"

#include <algorithm>
#include <cmath>

namespace velmora::rt {

namespace {
struct Prop {
    std::string name;
    double start;
    double end;
};

struct Tween {
    TweenId id;
    std::weak_ptr<DisplayObject> target;
    // Used only to compare identity, never dereferenced; the weak pointer above is what reaches
    // the object.
    const DisplayObject* raw;
    std::vector<Prop> props;
    double startMs;
    double durationMs;
    TweenOptions opt;
    bool done = false;
};

std::vector<Tween> gTweens;
TweenId gNextTween = 0;

// Splits the elapsed time into legs. With a duration of 1000 ms, repeat 1 and reflect, 1500 ms
// falls halfway into leg 1, where the default ease gives 0.96875; that leg runs backwards, so the
// result lies 0.03125 of the way from start to end.
double valueAt(const Tween& t, const Prop& p, double elapsedMs, bool& finished) {
    int legs = std::max(0, t.opt.repeat) + 1;
    double total = t.durationMs * legs;
    finished = elapsedMs >= total;
    double e = std::min(elapsedMs, total);
    // At the exact end the division gives the number of legs, one past the last index, hence the
    // clamp.
    int leg = std::min(legs - 1, static_cast<int>(e / t.durationMs));
    double pr = (e - leg * t.durationMs) / t.durationMs;
    if (finished) pr = 1;
    bool backwards = t.opt.reflect && (leg % 2 == 1);
    double eased = t.opt.linear ? pr : Tweens::easeOutExpo(pr);
    double k = backwards ? 1 - eased : eased;
    return p.start + (p.end - p.start) * k;
}

// Must agree with what valueAt returns once finished: with reflect and repeat 1, the second leg
// ends back at start.
double finalValue(const Tween& t, const Prop& p) {
    int legs = std::max(0, t.opt.repeat) + 1;
    bool backwards = t.opt.reflect && ((legs - 1) % 2 == 1);
    return backwards ? p.start : p.end;
}

void dropProperties(const DisplayObject* target, const std::vector<std::string>& names) {
    for (auto& t : gTweens) {
        if (t.done || t.raw != target) continue;
        std::erase_if(t.props, [&](const Prop& p) {
            return std::find(names.begin(), names.end(), p.name) != names.end();
        });
        if (t.props.empty()) t.done = true; // replaced: its completion does not run
    }
}
} // namespace

double Tweens::easeOutExpo(double p) {
    if (p >= 1) return 1;
    if (p <= 0) return 0;
    return 1 - std::pow(2.0, -10 * p);
}

TweenId Tweens::to(const std::shared_ptr<DisplayObject>& target, double seconds,
                   const PropertyList& properties, TweenOptions options) {
    if (!target) return 0;
    std::vector<std::string> names;
    for (auto& [n, v] : properties)
        names.push_back(n);
    dropProperties(target.get(), names);
    // Written as a negation so that NaN also takes this path; past it the duration is above 0,
    // which valueAt needs because it divides by it.
    if (!(seconds > 0)) {
        for (auto& [n, v] : properties)
            target->setProperty(n, v);
        if (options.onComplete) options.onComplete();
        return 0;
    }
    if (scopeCancelled(options.owner)) return 0;
    Tween t;
    t.id = ++gNextTween;
    t.target = target;
    t.raw = target.get();
    for (auto& [n, v] : properties) {
        double s = 0;
        target->getProperty(n, s);
        t.props.push_back({n, s, v});
    }
    t.startMs = now();
    t.durationMs = seconds * 1000.0;
    t.opt = std::move(options);
    gTweens.push_back(std::move(t));
    return gTweens.back().id;
}

void Tweens::stop(const DisplayObject* target, const std::vector<std::string>& properties, bool complete) {
    std::vector<std::pair<ScopeId, std::function<void()>>> completions;
    for (auto& t : gTweens) {
        if (t.done || t.raw != target) continue;
        auto obj = t.target.lock();
        if (properties.empty()) {
            if (complete && obj)
                for (auto& p : t.props)
                    obj->setProperty(p.name, finalValue(t, p));
            t.done = true;
            if (complete && t.opt.onComplete) completions.emplace_back(t.opt.owner, t.opt.onComplete);
        } else {
            std::erase_if(t.props, [&](const Prop& p) {
                bool hit = std::find(properties.begin(), properties.end(), p.name) != properties.end();
                if (hit && complete && obj) obj->setProperty(p.name, finalValue(t, p));
                return hit;
            });
            // A tween that still has other properties runs on; its completion is due here only
            // when none remain.
            if (t.props.empty()) {
                t.done = true;
                if (complete && t.opt.onComplete) completions.emplace_back(t.opt.owner, t.opt.onComplete);
            }
        }
    }
    std::erase_if(gTweens, [](const Tween& t) { return t.done; });
    for (auto& [owner, fn] : completions) {
        // Checked for each one, since an earlier completion may have cancelled this owner.
        if (scopeCancelled(owner)) continue;
        ScopeGuard g(owner);
        fn();
    }
}

bool Tweens::isTweening(const DisplayObject* target) {
    return std::any_of(gTweens.begin(), gTweens.end(),
                       [&](const Tween& t) { return !t.done && t.raw == target; });
}

// Leaves the properties where they stand and runs no completions; the marked entries go at the
// next update or stop.
void Tweens::cancelScope(ScopeId owner) {
    for (auto& t : gTweens)
        if (t.opt.owner == owner) t.done = true;
}

void Tweens::clearAll() {
    for (auto& t : gTweens)
        t.done = true;
}

std::size_t Tweens::running() {
    return std::count_if(gTweens.begin(), gTweens.end(), [](const Tween& t) { return !t.done; });
}

void Tweens::update(double nowMs) {
    std::vector<std::pair<ScopeId, std::function<void()>>> completions;
    std::size_t count = gTweens.size(); // tweens started by completions wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = gTweens[i];
        if (t.done) continue;
        auto obj = t.target.lock();
        if (!obj) {
            t.done = true;
            continue;
        }
        bool finished = false;
        for (auto& p : t.props)
            obj->setProperty(p.name, valueAt(t, p, nowMs - t.startMs, finished));
        // A tween started with an empty property list never enters the loop above, so it completes
        // on its first update whatever its duration.
        if (t.props.empty()) finished = true;
        if (finished) {
            t.done = true;
            if (t.opt.onComplete) completions.emplace_back(t.opt.owner, t.opt.onComplete);
        }
    }
    std::erase_if(gTweens, [](const Tween& t) { return t.done; });
    for (auto& [owner, fn] : completions) {
        if (scopeCancelled(owner)) continue;
        ScopeGuard g(owner);
        fn();
    }
}

} // namespace velmora::rt
