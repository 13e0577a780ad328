/*
 * Renders a display subtree into an image off screen: the subtree becomes a draw list, the
 * platform renders that list, and the colour transform then runs over the finished pixels. The
 * texture variant wraps the same image.
 */
#include "runtime/DrawToImage.h"

#include "runtime/Renderer.h"
#include "runtime/Trace.h"

namespace velmora::rt {

namespace {

constexpr int kMaxSide = 8192;

} // namespace

Image drawToImage(const DisplayObject& object, int width, int height, const Matrix& matrix,
                  const ColorMatrix* colorTransform) {
    // Sides from 1 to 8192 are accepted. Other sizes give a warning and an empty image, which
    // drawToTexture still wraps, so its result is never null.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Trace::warning("renderer", "drawToImage: unusable size ", width, " x ", height);
        return {};
    }
    DrawList list;
    DrawOptions opt;
    opt.viewportWidth = width;
    opt.viewportHeight = height;
    opt.contentOnly = true;
    buildDrawList(object, matrix, list, opt);
    Image img = detail::platformRenderToImage(list, width, height);
    if (colorTransform && !colorTransform->isIdentity())
        for (std::size_t i = 0; i < img.pixels.size(); i += 4)
            colorTransform->applyTo(img.pixels.data() + i);
    return img;
}

TexturePtr drawToTexture(const DisplayObject& object, int width, int height, const Matrix& matrix,
                         const ColorMatrix* colorTransform) {
    return std::make_shared<Texture>(drawToImage(object, width, height, matrix, colorTransform));
}

} // namespace velmora::rt
