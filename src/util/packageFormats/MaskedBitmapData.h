#pragma once
#include "runtime/Image.h"

namespace velmora {

// A colour picture with the red channel of a mask as its opacity.
// Without a colour picture the result is white, shaped by the mask.
class MaskedBitmapData : public rt::Image {
  public:
    MaskedBitmapData(const rt::Image* color, const rt::Image& mask);
};

} // namespace velmora
