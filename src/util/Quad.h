#pragma once
#include "runtime/DisplayObject.h"

#include <cstdint>

namespace velmora {

// A rectangle filled with one colour at full opacity; set the quad's alpha to make it translucent.
// Takes no taps of its own: like any drawing, it gives its shape to its parent.
class Quad : public rt::Sprite {
  public:
    Quad(double width, double height, std::uint32_t color);

    void resize(double x, double y, double w, double h);
    std::uint32_t color() const { return _color; }

  private:
    std::uint32_t _color;
};

} // namespace velmora
