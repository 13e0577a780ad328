/*
 * Setters only mark the picture stale. The next read of metrics or texture runs validate, which
 * draws the text, paints background and border, applies the effects and stores metrics, texture
 * and offset together. Size queries and hit tests go through metrics(), so they can trigger a
 * render too. That work runs inside const methods, through mutable members and one const_cast.
 */
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

namespace velmora::rt {

namespace {

// Source-over of straight RGBA `top` onto a solid colour.
void overBackground(Image& image, std::uint32_t color) {
    std::uint8_t bg[3] = {std::uint8_t((color >> 16) & 0xFF), std::uint8_t((color >> 8) & 0xFF),
                          std::uint8_t(color & 0xFF)};
    // Adding 127 before the division rounds to nearest: white at alpha 128 over black gives (255 *
    // 128 + 127) / 255 = 128.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        std::uint8_t* p = image.pixels.data() + i;
        int a = p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = std::uint8_t((p[k] * a + bg[k] * (255 - a) + 127) / 255);
        p[3] = 255;
    }
}

void drawBorder(Image& image, std::uint32_t color) {
    auto put = [&](int x, int y) {
        std::uint8_t* p = image.at(x, y);
        p[0] = (color >> 16) & 0xFF;
        p[1] = (color >> 8) & 0xFF;
        p[2] = color & 0xFF;
        p[3] = 255;
    };
    // Needs an image of at least 1 x 1, which validate checks before calling.
    for (int x = 0; x < image.width; ++x) {
        put(x, 0);
        put(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
        put(0, y);
        put(image.width - 1, y);
    }
}

} // namespace

TextField::TextField() {
    _smoothing = true;
}

void TextField::setText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    _format = format;
    invalidate();
}

void TextField::setBoxSize(double width, double height) {
    _boxWidth = std::isfinite(width) ? std::max(0.0, width) : 0;
    _boxHeight = std::isfinite(height) ? std::max(0.0, height) : 0;
    invalidate();
}

void TextField::setAutoSize(bool v) {
    if (v != _autoSize) invalidate();
    _autoSize = v;
}
void TextField::setBorder(bool v) {
    if (v != _border) invalidate();
    _border = v;
}
void TextField::setBorderColor(std::uint32_t c) {
    if (c != _borderColor) invalidate();
    _borderColor = c;
}
void TextField::setBackground(bool v) {
    if (v != _background) invalidate();
    _background = v;
}
void TextField::setBackgroundColor(std::uint32_t c) {
    if (c != _backgroundColor) invalidate();
    _backgroundColor = c;
}

const TextMetrics& TextField::metrics() const {
    validate();
    return _metrics;
}

void TextField::validate() const {
    if (!_dirty) return;
    _dirty = false;
    double w = _boxWidth, h = _boxHeight;
    // A side of 0 tells the layout to take that size from the text. With h at 0 the shrinking
    // below is skipped, so an auto-sized field keeps its font size.
    if (_autoSize) {
        w = _format.wordWrap ? _boxWidth : 0;
        h = 0;
    }
    // Shrinking changes this copy only, so the next render starts again from the full size.
    TextFormat format = _format;
    if (format.shrinkToSize > 0 && w > 0 && h > 0 && measureText(format, _text, w, 0).height > h)
        format.size = fitFontSize(format, _text, w, h, static_cast<int>(std::ceil(format.shrinkToSize)));
    RenderedText r = renderGlyphs(format, _text, w, h);
    // A box of zero width or height still has its metrics; it just draws nothing.
    if (!r.image.empty()) {
        if (_background) overBackground(r.image, _backgroundColor);
        if (_border) drawBorder(r.image, _borderColor);
    }
    // Effects come after the fills, so with a background a glow or shadow follows the box, not the
    // letters.
    int m = applyEffects(r.image, _format.effects);
    _metrics = r.metrics;
    const_cast<TextField*>(this)->_textureOffset = {-(r.originX + m), -(r.originY + m)};
    // A live texture keeps its identity and gets new pixels, so pointers handed out earlier show
    // the new text.
    if (_texture && !_texture->disposed())
        _texture->mutableImage() = std::move(r.image);
    else
        _texture = std::make_shared<Texture>(std::move(r.image));
}

const TexturePtr& TextField::texture() const {
    validate();
    return _texture;
}

Rect TextField::contentBounds() const {
    const TextMetrics& m = metrics();
    return {0, 0, m.width, m.height};
}

bool TextField::containsLocal(Point local) const {
    return contentBounds().contains(local.x, local.y);
}

} // namespace velmora::rt
