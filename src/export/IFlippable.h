#pragma once

namespace velmora {

// Anything with a shown state: scene objects and the room's invisible flags.
class IFlippable {
  public:
    virtual ~IFlippable() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
};

} // namespace velmora
