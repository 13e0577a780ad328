#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"
#include "runtime/Image.h"
#include "runtime/Texture.h"

namespace velmora::rt {

// Draws an object's subtree into a transparent width x height picture. `matrix` maps the object's
// own coordinates to the picture's pixels; the object's own position, scale, rotation, alpha,
// visibility, blend mode and filters are left out, its children draw as they are. A colour
// transform, when given, applies to every pixel of the result. Works without a window.
Image drawToImage(const DisplayObject& object, int width, int height, const Matrix& matrix = {},
                  const ColorMatrix* colorTransform = nullptr);

// The same picture as a texture for a new Bitmap.
TexturePtr drawToTexture(const DisplayObject& object, int width, int height, const Matrix& matrix = {},
                         const ColorMatrix* colorTransform = nullptr);

} // namespace velmora::rt
