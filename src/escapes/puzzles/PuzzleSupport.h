#pragma once
#include "export/objects/InteractiveSprite.h"
#include "runtime/DisplayObject.h"

#include <functional>
#include <vector>

namespace velmora::puzzles {

using Predicate = std::function<bool()>;
using Callback = std::function<void()>;
using SpriteLists = std::vector<std::vector<InteractiveSpritePtr>>;

inline bool passes(const Predicate& predicate) {
    return !predicate || predicate();
}

// Pointer input of the object and its children; the shown state is left alone.
void setTappable(rt::DisplayObject& object, bool tappable);
bool tappable(const rt::DisplayObject& object);

// A release dispatched on the object itself, as replays and solvers do it.
void syntheticTap(rt::DisplayObject& object);

// The object's hit area when it has one, else the object.
const rt::DisplayObject& tapShape(const rt::DisplayObject& object);

// A local point of `from` in the coordinates of `marker`'s parent (global when it has none).
rt::Point toMarkerSpace(const rt::DisplayObject& from, rt::Point local, const rt::DisplayObject& marker);

int positionOf(const std::vector<InteractiveSpritePtr>& list, const rt::DisplayObject* object);

} // namespace velmora::puzzles
