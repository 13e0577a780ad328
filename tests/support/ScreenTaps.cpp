/*
 * Turns a step into a point on the screen and clicks there only if the stage's hit test agrees
 * that the point belongs to the wanted object. Failures come back as text, with an empty string
 * for success, so a caller can report what covered the object. Finding the target, computing its
 * centre and testing for a cover are separate stages, and a click happens only after all of them
 * pass.
 */
#include "support/ScreenTaps.h"

#include "runtime/App.h"
#include "support/ReplayHarness.h"

#include <cmath>

namespace velmora::test {

namespace {
// An object counts as within itself, and a null object, as from a hit test that found nothing, is
// within nothing.
bool within(const rt::DisplayObject* object, const rt::DisplayObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}
// The middle of what the player sees of a target, or why it has none.
std::optional<rt::Point> centreOf(const rt::DisplayObject& target, const std::string& what,
                                  std::string& why) {
    const rt::Rect b = target.getBounds(nullptr);
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(b.width > 0 && b.height > 0)) {
        why = what + " has no extent on the screen";
        return std::nullopt;
    }
    return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
}
// Rounded for messages only; the click itself uses the exact point.
std::string at(rt::Point p) {
    return "(" + std::to_string(int(std::lround(p.x))) + ", " + std::to_string(int(std::lround(p.y))) + ")";
}
} // namespace

rt::DisplayObject* ScreenTaps::targetOf(Room& room, const std::string& step) {
    if (step == "#back") return &room.backButton();
    if (step == "#actor") return room.actor() ? &room.actor()->background() : nullptr;
    auto object = ReplayHarness::find(room, step);
    if (!object) return nullptr;
    return object->hitArea() ? object->hitArea() : object.get();
}

std::optional<rt::Point> ScreenTaps::pointOf(Room& room, const std::string& step, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<rt::Point> {
        if (why) *why = reason;
        return std::nullopt;
    };
    rt::DisplayObject* target = targetOf(room, step);
    if (!target) return fail(step == "#actor" ? "the room has no actor" : "the room has no object " + step);
    if (!target->stage()) return fail(step + " is not on the stage");
    std::string reason;
    const auto point = centreOf(*target, step, reason);
    if (!point) return fail(reason);
    return point;
}

std::string ScreenTaps::pathOf(const rt::DisplayObject* object) {
    if (!object) return "nothing";
    std::string path;
    // Names are put in front while climbing, and the topmost object, which has no parent, is left
    // out. The stage itself therefore gives an empty path.
    for (; object && object->parent(); object = object->parent())
        path = "." + object->name() + path;
    return path.empty() ? "the stage" : path;
}

std::string ScreenTaps::coverAt(Room& room, const std::string& step, rt::Point point) {
    rt::DisplayObject* hit = rt::hitTest(&rt::App::instance().stage(), point);
    rt::DisplayObject* reached = step == "#back" || step == "#actor" ? targetOf(room, step) : nullptr;
    // For an object step the whole object is accepted, not just the hit area that supplied the
    // point, so a hit on the object or on any descendant counts.
    if (!reached)
        if (auto object = ReplayHarness::find(room, step)) reached = object.get();
    if (reached && within(hit, reached)) return "";
    return pathOf(hit);
}

std::string ScreenTaps::tap(Room& room, const std::string& step) {
    std::string why;
    const auto point = pointOf(room, step, &why);
    if (!point) return why;
    if (std::string cover = coverAt(room, step, *point); !cover.empty())
        return "the tap at " + at(*point) + " lands on " + cover + ", not on " + step;
    // A tap that acts adds to the room's replay, so an unchanged size after the click means that
    // the object was reached but did nothing.
    const auto before = room.replay().size();
    _platform.click(point->x, point->y);
    if (room.replay().size() == before)
        return "the tap at " + at(*point) + " on " + step + " records nothing";
    return "";
}

std::string ScreenTaps::tapOn(const rt::DisplayObject* object, const std::string& what) {
    if (!object) return "there is no " + what;
    if (!object->stage()) return what + " is not on the stage";
    std::string why;
    const auto centre = centreOf(object->hitArea() ? *object->hitArea() : *object, what, why);
    if (!centre) return why;
    const rt::Point point = *centre;
    rt::DisplayObject* hit = rt::hitTest(&rt::App::instance().stage(), point);
    // No replay is checked here, as there may be no room: success means that the click was sent to
    // the object, not that it had an effect.
    if (!within(hit, object))
        return "the tap at " + at(point) + " lands on " + pathOf(hit) + ", not on " + what;
    _platform.click(point.x, point.y);
    return "";
}

} // namespace velmora::test
