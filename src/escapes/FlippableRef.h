#pragma once
#include "export/IFlippable.h"
#include "runtime/DisplayObject.h"

#include <memory>

namespace velmora {

// How a made callback keeps a flippable: scene objects weakly (their bindings would hold each other
// alive), script flags strongly (the callback may be all that keeps them).
class FlippableRef {
  public:
    FlippableRef() = default;
    explicit FlippableRef(const std::shared_ptr<IFlippable>& f) {
        if (std::dynamic_pointer_cast<rt::DisplayObject>(f))
            _weak = f;
        else
            _strong = f;
    }
    std::shared_ptr<IFlippable> get() const { return _strong ? _strong : _weak.lock(); }

  private:
    std::shared_ptr<IFlippable> _strong;
    std::weak_ptr<IFlippable> _weak;
};

} // namespace velmora
