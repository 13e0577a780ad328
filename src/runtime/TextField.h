#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/TextRenderer.h"

#include <cstdint>
#include <string>

namespace velmora::rt {

// Text as a display object. The picture is rendered again, lazily, when the text, the format or the
// box changed and the field is next measured or drawn. Its content bounds are the field (the box,
// or the text's own size when auto-sized); effects and overhangs may draw outside them.
class TextField : public Bitmap {
  public:
    TextField();

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);

    // The fixed box (100 x 100 until set). Auto-size ignores it, except that a wrapping field keeps
    // the box width and grows only in height.
    double boxWidth() const { return _boxWidth; }
    double boxHeight() const { return _boxHeight; }
    void setBoxSize(double width, double height);
    bool autoSize() const { return _autoSize; }
    void setAutoSize(bool v);

    bool border() const { return _border; }
    void setBorder(bool v);
    std::uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(std::uint32_t c);
    bool background() const { return _background; }
    void setBackground(bool v);
    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t c);
    // Stored only: the game has no text selection.
    bool selectable() const { return _selectable; }
    void setSelectable(bool v) { _selectable = v; }

    // Laid-out size of the field, of the widest line and of all lines, and their number.
    double fieldWidth() const { return metrics().width; }
    double fieldHeight() const { return metrics().height; }
    double textWidth() const { return metrics().textWidth; }
    double textHeight() const { return metrics().textHeight; }
    int numLines() const { return metrics().lines; }
    const TextMetrics& metrics() const;

    const TexturePtr& texture() const override;
    Rect contentBounds() const override;
    bool containsLocal(Point local) const override;

  private:
    void invalidate() { _dirty = true; }
    void validate() const;

    std::string _text;
    TextFormat _format;
    double _boxWidth = 100, _boxHeight = 100;
    bool _autoSize = false;
    bool _border = false;
    std::uint32_t _borderColor = 0x000000;
    bool _background = false;
    std::uint32_t _backgroundColor = 0xFFFFFF;
    bool _selectable = true;

    mutable bool _dirty = true;
    mutable TextMetrics _metrics;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace velmora::rt
