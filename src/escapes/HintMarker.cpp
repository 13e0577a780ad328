/*
 * Keeps a marker that takes no mouse input centred over a target it holds only weakly; creating it
 * and each change of its enabled state place it anew.
 */
#include "escapes/HintMarker.h"

namespace velmora {

HintMarker::HintMarker(const rt::DisplayObjectPtr& target) : _target(target) {
    setName("#marker");
    setEnabledStartState(false);
    setMouseEnabled(false);
    setMouseChildren(false);
}

std::shared_ptr<HintMarker> HintMarker::create(const rt::DisplayObjectPtr& target) {
    auto marker = std::make_shared<HintMarker>(target);
    marker->place();
    return marker;
}

void HintMarker::setEnabled(bool value) {
    changeEnabledState(value, true);
    place();
}

void HintMarker::place() {
    auto target = _target.lock();
    if (!target) return;
    rt::DisplayObject* area = target->hitArea() ? target->hitArea() : target.get();
    rt::Sprite* holder = area->parent();
    if (!holder) {
        if (parent()) parent()->removeChild(this);
        return;
    }
    setX(area->x() + area->width() / 2);
    setY(area->y() + area->height() / 2);
    // Held across the move, since the old parent may own the last reference to the marker.
    auto self = shared_from_this();
    if (parent()) parent()->removeChild(this);
    holder->addChild(self);
}

} // namespace velmora
