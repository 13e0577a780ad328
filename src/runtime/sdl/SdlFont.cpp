/*
 * Opens TrueType fonts with SDL_ttf and wraps each in a Font that answers metric queries and turns
 * text into an alpha coverage map. platformOpenFont starts the library on first use, applies the
 * face's synthetic styles and hands the open handle to SdlFont, which closes it. Sizes are in
 * pixels throughout.
 */
#include "runtime/Font.h"
#include "runtime/FontResolver.h"
#include "runtime/Trace.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace velmora::rt {

namespace {

class SdlFont : public Font {
  public:
    explicit SdlFont(TTF_Font* font) : _font(font) {}
    ~SdlFont() override {
        // Once SDL_ttf has been shut down its handles can no longer be closed, so a font that
        // outlives the library skips the call.
        if (TTF_WasInit()) TTF_CloseFont(_font);
    }

    bool hasGlyph(char32_t c) const override { return TTF_GlyphIsProvided32(_font, c); }
    int ascent() const override { return TTF_FontAscent(_font); }
    // SDL_ttf gives the descent as a negative offset from the baseline; the sign is turned, so -5
    // becomes 5.
    int descent() const override { return -TTF_FontDescent(_font); }

    int leftEdge(char32_t c) const override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(_font, c, &minx, &maxx, &miny, &maxy, &advance);
        return minx;
    }

    int width(const std::string& utf8) const override {
        int w = 0, h = 0;
        TTF_SizeUTF8(_font, utf8.c_str(), &w, &h);
        return w;
    }

    GlyphCoverage render(const std::string& utf8) const override {
        GlyphCoverage out;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surf = TTF_RenderUTF8_Blended(_font, utf8.c_str(), white);
        // Text that cannot be rendered gives an empty coverage map, not an error.
        if (!surf) return out;
        out.width = surf->w;
        out.height = surf->h;
        out.alpha.resize(std::size_t(surf->w) * surf->h);
        if (SDL_MUSTLOCK(surf)) SDL_LockSurface(surf);
        for (int y = 0; y < surf->h; ++y) {
            // Rows are stepped by pitch, which may be larger than four bytes times the width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surf->pixels) + std::size_t(y) * surf->pitch);
            // The text is rendered in white as 32-bit ARGB, so coverage is the top byte:
            // 0x80FFFFFF gives 128.
            for (int x = 0; x < surf->w; ++x)
                out.alpha[std::size_t(y) * surf->w + x] = std::uint8_t(row[x] >> 24);
        }
        if (SDL_MUSTLOCK(surf)) SDL_UnlockSurface(surf);
        SDL_FreeSurface(surf);
        return out;
    }

  private:
    TTF_Font* _font;
};

} // namespace

std::unique_ptr<Font> detail::platformOpenFont(const FontFace& face, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Trace::error("text", "TTF_Init failed: ", TTF_GetError());
        return nullptr;
    }
    // At 72 dpi SDL_ttf's point size is the em height in pixels.
    TTF_Font* f = TTF_OpenFontIndexDPI(face.path.c_str(), pixelSize, face.index, 72, 72);
    if (!f) {
        Trace::warning("text", "cannot open font ", face.path, ": ", TTF_GetError());
        return nullptr;
    }
    int style = TTF_STYLE_NORMAL;
    if (face.syntheticBold) style |= TTF_STYLE_BOLD;
    if (face.syntheticItalic) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(f, style);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT_SUBPIXEL);
    TTF_SetFontKerning(f, 1);
    return std::make_unique<SdlFont>(f);
}

} // namespace velmora::rt
