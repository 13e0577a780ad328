#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::rt {

struct FontFace;

// A run of glyphs as coverage, one byte per pixel, rows top to bottom. The top row lies at the font's
// ascent above the baseline; the first column at the pen, or at the first glyph's left edge when that
// overhangs the pen.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// One font file opened at one pixel size (em height) by the text backend: kerned, lightly hinted,
// emboldened or slanted as its face asks.
class Font {
  public:
    virtual ~Font() = default;

    virtual bool hasGlyph(char32_t c) const = 0;
    virtual int ascent() const = 0;  // pixels above the baseline
    virtual int descent() const = 0; // pixels below the baseline, as a positive number
    // The glyph's left edge from the pen; negative when it overhangs.
    virtual int leftEdge(char32_t c) const = 0;
    // The advance of a UTF-8 run.
    virtual int width(const std::string& utf8) const = 0;
    // Empty when the backend cannot draw the run.
    virtual GlyphCoverage render(const std::string& utf8) const = 0;
};

namespace detail {
// nullptr, with a trace, when the file cannot be opened.
std::unique_ptr<Font> platformOpenFont(const FontFace& face, int pixelSize); // SDL_ttf
} // namespace detail

} // namespace velmora::rt
