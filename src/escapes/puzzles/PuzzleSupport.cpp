/*
 * Small stateless helpers for the puzzle classes: they switch pointer input, replay a release as a
 * tap, and turn sprites into list positions or points into a marker's coordinates.
 */
#include "escapes/puzzles/PuzzleSupport.h"

#include "runtime/Event.h"

#include <algorithm>

namespace velmora::puzzles {

void setTappable(rt::DisplayObject& object, bool value) {
    object.setMouseEnabled(value);
    // Child input is switched only when the object is a Sprite, and tappable() reads back just the
    // object's own flag.
    if (auto* sprite = dynamic_cast<rt::Sprite*>(&object)) sprite->setMouseChildren(value);
}

bool tappable(const rt::DisplayObject& object) {
    return object.mouseEnabled();
}

void syntheticTap(rt::DisplayObject& object) {
    rt::MouseEvent tap(rt::events::MOUSE_UP, 0, 0);
    object.dispatchEvent(tap);
}

const rt::DisplayObject& tapShape(const rt::DisplayObject& object) {
    const rt::DisplayObject* area = object.hitArea();
    return area ? *area : object;
}

rt::Point toMarkerSpace(const rt::DisplayObject& from, rt::Point local, const rt::DisplayObject& marker) {
    const rt::Point global = from.localToGlobal(local);
    return marker.parent() ? marker.parent()->globalToLocal(global) : global;
}

// A null object matches the first empty entry if the list holds one, otherwise the result is -1.
int positionOf(const std::vector<InteractiveSpritePtr>& list, const rt::DisplayObject* object) {
    auto it = std::find_if(list.begin(), list.end(),
                           [object](const InteractiveSpritePtr& s) { return s.get() == object; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace velmora::puzzles
