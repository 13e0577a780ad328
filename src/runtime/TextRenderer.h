#pragma once
#include "runtime/Image.h"
#include "runtime/TextEffects.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font;               // family name; empty: the default sans font
    double size = 12;               // em height in pixels
    std::uint32_t color = 0x000000; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;       // break lines to fit the box width (needs a box width)
    bool verticalCenter = false; // centre the lines in the box height (else they start at the top)
    double shrinkToSize = 0;     // > 0: a text taller than its box is set smaller, down to this size, to fit
    double leading = 0;          // extra pixels between lines
    double letterSpacing = 0;    // extra pixels between characters
    double padding = 2;          // gap between the field's edge and its text
    std::vector<TextEffect> effects;
};

struct TextMetrics {
    double width = 0; // the field: the box, or the text plus padding where the box gives no size
    double height = 0;
    double textWidth = 0;  // the widest line
    double textHeight = 0; // all lines with their leading
    int lines = 0;
};

// `originX`, `originY`: where the field's top-left corner lies in `image`, which may be larger than
// the field to hold overhanging glyphs and effects. Draw the image at (fieldX - originX, fieldY - originY).
struct RenderedText {
    Image image;
    double originX = 0;
    double originY = 0;
    TextMetrics metrics;
};

// Lays out UTF-8 text. A box width <= 0 makes the field as wide as its text (lines break only at
// "\n"); a box height <= 0 makes it as tall as its text. In a box, text outside the box is cut off.
// Characters the font lacks (CJK in a Latin font) are drawn with a fallback font.
TextMetrics measureText(const TextFormat& format, const std::string& utf8, double boxWidth = 0,
                        double boxHeight = 0);
// The text of each line as `measureText` lays it out, spaces at the line ends left off. Lines break
// where the text's language allows it: Japanese between phrases, Chinese between characters, Korean
// and the alphabets at spaces and hyphens; a word wider than the box breaks between characters.
std::vector<std::string> layoutLines(const TextFormat& format, const std::string& utf8, double boxWidth = 0);
// The glyphs alone, in the format's colour.
RenderedText renderGlyphs(const TextFormat& format, const std::string& utf8, double boxWidth = 0,
                          double boxHeight = 0);
// The glyphs with the format's effects.
RenderedText renderText(const TextFormat& format, const std::string& utf8, double boxWidth = 0,
                        double boxHeight = 0);

// The largest whole size, at most format.size and at least minSize, whose field fits maxWidth
// (and maxHeight when > 0). With word wrap the text is wrapped in maxWidth and only the height
// decides. Answers minSize when nothing fits.
int fitFontSize(const TextFormat& format, const std::string& utf8, double maxWidth, double maxHeight = 0,
                int minSize = 1);

} // namespace velmora::rt
