#pragma once
#include "export/objects/InteractiveSprite.h"

#include <memory>

namespace velmora {

// Marks an object for the player; the skin hook "#marker" gives it its picture and pulse.
class HintMarker : public InteractiveSprite {
  public:
    explicit HintMarker(const rt::DisplayObjectPtr& target);
    // Made and placed at once (placing needs the marker's own shared pointer).
    static std::shared_ptr<HintMarker> create(const rt::DisplayObjectPtr& target);

    void setEnabled(bool value) override;
    // Onto the middle of the target's hit area (or the target), as the last child of its parent.
    void place();

  private:
    std::weak_ptr<rt::DisplayObject> _target;
};

using HintMarkerPtr = std::shared_ptr<HintMarker>;

} // namespace velmora
