/*
 * Turns UTF-8 text and a format into measured lines and a straight-alpha RGBA picture. The layout
 * function does the shared work: it decodes the text, picks a font for each character, splits and
 * wraps paragraphs and fills in the metrics. Measuring, listing lines and rendering each run it
 * afresh, so equal arguments give the same line breaks in all three. Lines are index ranges into
 * the decoded characters, which become UTF-8 again only for a font or a caller. Effects are added
 * on top by renderText, and fitFontSize repeats the measuring at different sizes.
 */
#include "runtime/TextRenderer.h"

#include "runtime/FontResolver.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace velmora::rt {

namespace {

// Never fails: a bad byte becomes U+FFFD and decoding resumes at the very next byte, so the
// overlong pair C0 80 yields two replacements. A good sequence gathers six bits per continuation
// byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range values are as bad as broken bytes.
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Expects a code point no higher than 0x10FFFF, which decodeUtf8 guarantees for the text in a
// Layout.
void appendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

// Line breaks are not spaces here, because layout splits paragraphs at them. The no-break space is
// left out too, so it is neither trimmed nor skipped at a line end.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
bool isKana(char32_t c) {
    return c >= 0x3040 && c <= 0x30FF;
}
bool isHiragana(char32_t c) {
    return c >= 0x3041 && c <= 0x309F;
}
bool noBreakBefore(char32_t c) {
    static const std::u32string closing =
        U",.!?:;)]}%'\"\u2019\u201D\u2026\u2025\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D"
        U"\u300F\u3011\u3015\u3009\u300B\u3017\u3019\u301B\uFF5D\uFF3D\u30FC\u30FB\u3005\u303B"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
    return closing.find(c) != std::u32string::npos;
}
bool noBreakAfter(char32_t c) {
    static const std::u32string opening =
        U"([{\u2018\u201C\uFF08\u300C\u300E\u3010\u3014\u3008\u300A\u3016\u3018\u301A\uFF5B\uFF3B";
    return opening.find(c) != std::u32string::npos;
}

// Japanese breaks between phrases; Chinese (and anything else) by the default Unicode rules.
const char* const kJapanese = "ja@lw=phrase";
// A single kana anywhere in the range puts the whole paragraph under the Japanese rules.
const char* breakLocale(const std::vector<char32_t>& t, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i)
        if (isKana(t[i])) return kJapanese;
    return "zh";
}

// One iterator per locale for the life of the process: making one loads rules and dictionaries.
icu::BreakIterator* lineBreaker(const char* locale) {
    static std::map<std::string, std::unique_ptr<icu::BreakIterator>> made;
    auto& slot = made[locale];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

// The positions in [b, e) where a line may start.
std::vector<std::size_t> breakOpportunities(const std::vector<char32_t>& t, std::size_t b, std::size_t e) {
    std::vector<std::size_t> stops;
    const char* locale = breakLocale(t, b, e);
    // Comparing addresses is enough, since breakLocale returns this very pointer for Japanese.
    const bool japanese = locale == kJapanese;
    icu::BreakIterator* it = lineBreaker(locale);
    if (!it) return stops;
    icu::UnicodeString text;
    std::vector<std::size_t> indexAt; // UTF-16 offset -> index in t
    for (std::size_t i = b; i < e; ++i) {
        text.append(static_cast<UChar32>(t[i]));
        // A character outside the BMP takes two UTF-16 units, and both entries get its index. For
        // such a character followed by "a", with b = 0, the table is 0, 0, 1, and the e added
        // below makes the end offset valid as well.
        indexAt.resize(std::size_t(text.length()), i);
    }
    indexAt.push_back(e);
    // The iterator reads this string in place, so it has to stay alive and unchanged until the
    // loop ends.
    it->setText(text);
    for (std::int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) {
        std::size_t i = indexAt[std::size_t(p)];
        // The paragraph's start and end are not reported; wrapParagraph adds the end itself.
        if (i <= b || i >= e) continue;
        char32_t before = t[i - 1], after = t[i];
        // Korean keeps its words whole and breaks at spaces; Japanese keeps a run of hiragana (an
        // ending with its particles) whole, where the phrase model would split it.
        if (isHangul(before) && isHangul(after)) continue;
        if (japanese && isHiragana(before) && isHiragana(after)) continue;
        // Kinsoku: closing marks, small kana and the long-vowel mark never start a line.
        if (!isSpace(before) && (noBreakBefore(after) || noBreakAfter(before))) continue;
        stops.push_back(i);
    }
    return stops;
}

// Small kana count as punctuation here, because noBreakBefore lists them. A last line holding just
// a small kana and a full stop therefore has no letters.
bool isPunctuation(char32_t c) {
    return noBreakBefore(c) || noBreakAfter(c) || isSpace(c);
}

struct Line {
    std::size_t begin = 0, end = 0; // end excludes trailing spaces
    double width = 0;
};

// The vector fontOf runs parallel to text and holds indices into fonts, where entry 0 is the
// requested font. The font pointers are borrowed from the FontResolver. When ok is false no font
// was found, and lines and metrics keep their defaults.
struct Layout {
    std::vector<char32_t> text;
    std::vector<int> fontOf;
    std::vector<Font*> fonts;
    std::vector<Line> lines;
    double ascent = 0, descent = 0, letterSpacing = 0;
    TextMetrics metrics;
    bool ok = false;

    // Measures with the font of the first character, so the range must lie within one font; runs()
    // cuts the text that way.
    double runWidth(std::size_t b, std::size_t e) const {
        std::string s;
        for (std::size_t i = b; i < e; ++i)
            appendUtf8(s, text[i]);
        return s.empty() ? 0 : fonts[fontOf[b]]->width(s);
    }
    // Calls f(begin, end, x) for each run of one font, x relative to the line start; answers the width.
    template <class F> double runs(std::size_t b, std::size_t e, F&& f) const {
        double x = 0;
        std::size_t i = b;
        while (i < e) {
            std::size_t j = i + 1;
            // With letter spacing each character is a run of its own, so the gap can be put after
            // it. No gap follows the last one: three characters of width 10 with spacing 2 measure
            // 34, not 36.
            if (letterSpacing == 0)
                while (j < e && fontOf[j] == fontOf[i])
                    ++j;
            f(i, j, x);
            x += runWidth(i, j);
            if (j < e) x += letterSpacing;
            i = j;
        }
        return x;
    }
    double width(std::size_t b, std::size_t e) const {
        return runs(b, e, [](std::size_t, std::size_t, double) {});
    }
};

std::size_t trimSpaces(const std::vector<char32_t>& t, std::size_t b, std::size_t e) {
    while (e > b && isSpace(t[e - 1]))
        --e;
    return e;
}

// Characters of a line other than spaces and punctuation.
std::size_t letters(const std::vector<char32_t>& t, std::size_t b, std::size_t e) {
    return std::size_t(std::count_if(t.begin() + std::ptrdiff_t(b), t.begin() + std::ptrdiff_t(e),
                                     [](char32_t c) { return !isPunctuation(c); }));
}

// Greedy wrapping of the non-empty range [pb, pe). Each line takes as many phrases as fit, and
// trailing spaces do not count towards the width. At 10 per character and avail 50, "aaa bb cccc"
// gives "aaa", "bb" and "cccc", since "aaa bb" would need 60.
void wrapParagraph(Layout& L, std::size_t pb, std::size_t pe, double avail) {
    std::vector<std::size_t> stops = breakOpportunities(L.text, pb, pe);
    stops.push_back(pe);
    const std::size_t first = L.lines.size();

    std::size_t pos = pb, k = 0;
    while (true) {
        // Skipping spaces or breaking inside a word can move pos past some stops. Dropping those
        // keeps stops[k] the first one ahead of pos.
        while (k < stops.size() && stops[k] <= pos)
            ++k;
        std::size_t best = pos;
        for (std::size_t s = k; s < stops.size(); ++s) {
            if (L.width(pos, trimSpaces(L.text, pos, stops[s])) > avail) break;
            best = stops[s];
        }
        if (best == pos) {
            // A word wider than the box breaks between characters, at least one per line.
            std::size_t limit = k < stops.size() ? stops[k] : pe;
            // Starting at pos + 1 ensures progress even when one character is wider than the box;
            // otherwise the loop would never end.
            best = pos + 1;
            while (best < limit && L.width(pos, best + 1) <= avail)
                ++best;
        }
        std::size_t end = trimSpaces(L.text, pos, best);
        L.lines.push_back({pos, end, L.width(pos, end)});
        if (best >= pe) break;
        pos = best;
        while (pos < pe && isSpace(L.text[pos]))
            ++pos;
        if (pos >= pe) break;
    }

    // A last line of one character and its punctuation takes the phrase before it along, or the
    // letter before it where a long word was broken.
    if (L.lines.size() - first < 2) return;
    Line& last = L.lines.back();
    Line& previous = L.lines[L.lines.size() - 2];
    if (letters(L.text, last.begin, last.end) > 1) return;
    // Default for a broken word. "abcdefg" at three letters per line first gives "abc", "def",
    // "g"; last.begin is 6, start becomes 5, and the result is "abc", "de", "fg".
    std::size_t start = last.begin - 1;
    if (std::binary_search(stops.begin(), stops.end(), last.begin)) {
        auto before = std::lower_bound(stops.begin(), stops.end(), last.begin);
        start = before == stops.begin() ? previous.begin : *std::prev(before);
    }
    // Gives up when the move would leave the previous line empty, as when that line is a single
    // phrase, or when the longer last line would not fit.
    if (start <= previous.begin || L.width(start, last.end) > avail) return;
    const std::size_t previousEnd = trimSpaces(L.text, previous.begin, start);
    previous = {previous.begin, previousEnd, L.width(previous.begin, previousEnd)};
    last = {start, last.end, L.width(start, last.end)};
}

// Rounds to whole pixels within 1 to 2048, so 13.5 becomes 14 and 0.2 becomes 1. A size that is
// not finite becomes 12.
int pixelSizeOf(double size) {
    if (!std::isfinite(size)) return 12;
    return static_cast<int>(std::clamp(std::lround(size), 1L, 2048L));
}

// A box side of 0 or less means no limit: the metrics then take that side from the text plus
// padding, and without a width nothing wraps.
Layout layout(const TextFormat& fmt, const std::string& utf8, double boxW, double boxH) {
    Layout L;
    auto& fr = FontResolver::shared();
    int px = pixelSizeOf(fmt.size);
    Font* primary = fr.font(fmt.font, px, fmt.bold, fmt.italic);
    if (!primary) return L;
    L.ok = true;
    L.fonts.push_back(primary);
    L.text = decodeUtf8(utf8);
    L.letterSpacing = std::isfinite(fmt.letterSpacing) ? fmt.letterSpacing : 0;
    double padding = std::isfinite(fmt.padding) ? std::max(0.0, fmt.padding) : 0;
    double leading = std::isfinite(fmt.leading) ? fmt.leading : 0;

    // Characters the font lacks come from a CJK face matching the text's script, then the default sans.
    bool kana = false, hangul = false;
    for (char32_t c : L.text) {
        kana = kana || isKana(c);
        hangul = hangul || isHangul(c);
    }
    // Kana wins over hangul when both occur. Han characters alone do not tell the languages apart
    // and get the SC face.
    const char* cjk = kana ? "Noto Sans CJK JP" : hangul ? "Noto Sans CJK KR" : "Noto Sans CJK SC";
    std::vector<Font*> fallbacks;
    bool fallbacksOpened = false;
    L.fontOf.assign(L.text.size(), 0);
    for (std::size_t i = 0; i < L.text.size(); ++i) {
        char32_t c = L.text[i];
        // Control characters and spaces stay with the primary font, so they never bring in a
        // fallback. A character that no font has also keeps index 0.
        if (c < 0x20 || isSpace(c) || primary->hasGlyph(c)) continue;
        if (!fallbacksOpened) {
            // Fallbacks are looked up at the first missing glyph and only once, even if none could
            // be opened.
            fallbacksOpened = true;
            for (Font* f :
                 {fr.font(cjk, px, fmt.bold, fmt.italic), fr.font(fr.defaultFace(fmt.bold, fmt.italic), px)})
                if (f && f != primary) fallbacks.push_back(f);
        }
        for (Font* f : fallbacks) {
            if (!f->hasGlyph(c)) continue;
            auto it = std::find(L.fonts.begin(), L.fonts.end(), f);
            // A fallback joins the list only when a character uses it, so unused faces do not make
            // the lines taller.
            if (it == L.fonts.end()) it = L.fonts.insert(L.fonts.end(), f);
            L.fontOf[i] = int(it - L.fonts.begin());
            break;
        }
    }
    // One ascent and descent for the whole text gives every line the same height, even where just
    // one character comes from a taller fallback.
    for (Font* f : L.fonts) {
        L.ascent = std::max<double>(L.ascent, f->ascent());
        L.descent = std::max<double>(L.descent, f->descent());
    }

    bool wrap = fmt.wordWrap && boxW > 0;
    // Padding may exceed the box: width 20 with padding 12 leaves -4, raised to 1, which puts
    // about one character on each line.
    double avail = std::max(1.0, boxW - 2 * padding);
    std::size_t n = L.text.size(), pb = 0;
    if (n > 0) {
        // Running up to i == n closes the last paragraph as if a line break followed. So "a\n"
        // gives two lines, the second empty but still taking up height, while empty text gives
        // none.
        for (std::size_t i = 0; i <= n; ++i) {
            bool cr = i < n && L.text[i] == '\r';
            if (i < n && L.text[i] != '\n' && !cr) continue;
            if (wrap && i > pb) {
                wrapParagraph(L, pb, i, avail);
            } else {
                std::size_t end = trimSpaces(L.text, pb, i);
                L.lines.push_back({pb, end, L.width(pb, end)});
            }
            // Steps over the second half of CR LF, so the pair ends one line rather than two.
            if (cr && i + 1 < n && L.text[i + 1] == '\n') ++i;
            pb = i + 1;
        }
    }

    TextMetrics& m = L.metrics;
    m.lines = int(L.lines.size());
    for (const Line& line : L.lines)
        m.textWidth = std::max(m.textWidth, line.width);
    // Leading goes between lines only: three lines of 20 with leading 5 make 70.
    if (m.lines > 0) m.textHeight = m.lines * (L.ascent + L.descent) + (m.lines - 1) * leading;
    m.width = boxW > 0 ? boxW : std::ceil(m.textWidth) + 2 * padding;
    m.height = boxH > 0 ? boxH : std::ceil(m.textHeight) + 2 * padding;
    return L;
}

// A value that is not finite turns into 0, which layout reads as no limit. Negative values pass
// through and count as no limit there too.
double sanitizeBox(double v) {
    return std::isfinite(v) ? std::min(v, 16384.0) : 0;
}

} // namespace

TextMetrics measureText(const TextFormat& format, const std::string& utf8, double boxWidth,
                        double boxHeight) {
    return layout(format, utf8, sanitizeBox(boxWidth), sanitizeBox(boxHeight)).metrics;
}

std::vector<std::string> layoutLines(const TextFormat& format, const std::string& utf8, double boxWidth) {
    Layout L = layout(format, utf8, sanitizeBox(boxWidth), 0);
    std::vector<std::string> lines;
    for (const Line& line : L.lines) {
        std::string s;
        for (std::size_t i = line.begin; i < line.end; ++i)
            appendUtf8(s, L.text[i]);
        lines.push_back(std::move(s));
    }
    return lines;
}

RenderedText renderGlyphs(const TextFormat& fmt, const std::string& utf8, double boxWidth, double boxHeight) {
    boxWidth = sanitizeBox(boxWidth);
    boxHeight = sanitizeBox(boxHeight);
    Layout L = layout(fmt, utf8, boxWidth, boxHeight);
    RenderedText out;
    out.metrics = L.metrics;
    int W = int(std::ceil(L.metrics.width)), H = int(std::ceil(L.metrics.height));
    // Without a font or an area the image stays empty, but the metrics are already set.
    if (!L.ok || W <= 0 || H <= 0) return out;
    out.image = Image(W, H);
    std::vector<std::uint8_t> coverage(std::size_t(W) * H, 0);

    double padding = std::isfinite(fmt.padding) ? std::max(0.0, fmt.padding) : 0;
    double leading = std::isfinite(fmt.leading) ? fmt.leading : 0;
    double lineH = L.ascent + L.descent;
    double inner = L.metrics.width - 2 * padding;
    double top = padding;
    if (fmt.verticalCenter && boxHeight > 0)
        top = std::max(0.0, (L.metrics.height - L.metrics.textHeight) / 2);

    for (std::size_t li = 0; li < L.lines.size(); ++li) {
        const Line& line = L.lines[li];
        double x0 = padding;
        if (fmt.align == TextAlign::Center)
            x0 = padding + (inner - line.width) / 2;
        else if (fmt.align == TextAlign::Right)
            x0 = L.metrics.width - padding - line.width;
        double baseline = top + li * (lineH + leading) + L.ascent;
        L.runs(line.begin, line.end, [&](std::size_t b, std::size_t e, double x) {
            std::string s;
            for (std::size_t i = b; i < e; ++i)
                appendUtf8(s, L.text[i]);
            const Font* font = L.fonts[L.fontOf[b]];
            GlyphCoverage glyphs = font->render(s);
            // Leaves only the lambda: a run without ink is skipped and the next one is still
            // drawn.
            if (glyphs.alpha.empty()) return;
            // The line start and run offset are added before rounding, so rounding errors do not
            // pile up from run to run.
            int sx = int(std::lround(x0 + x)) + std::min(font->leftEdge(L.text[b]), 0);
            // Uses the run's own ascent, not the layout's, so that runs in different fonts share
            // one baseline.
            int sy = int(std::lround(baseline)) - font->ascent();
            for (int y = 0; y < glyphs.height; ++y) {
                int ty = sy + y;
                if (ty < 0 || ty >= H) continue;
                const std::uint8_t* row = glyphs.alpha.data() + std::size_t(y) * glyphs.width;
                // This x counts bitmap columns and hides the run offset of the same name.
                for (int x = 0; x < glyphs.width; ++x) {
                    int tx = sx + x;
                    if (tx < 0 || tx >= W) continue;
                    std::uint8_t& c = coverage[std::size_t(ty) * W + tx];
                    // The larger value wins where glyph boxes overlap. Adding could overflow the
                    // byte, and overwriting would let an empty corner erase a neighbour's ink.
                    c = std::max(c, row[x]);
                }
            }
        });
    }

    std::uint8_t r = (fmt.color >> 16) & 0xFF, g = (fmt.color >> 8) & 0xFF, b = fmt.color & 0xFF;
    // Pixels with zero coverage get the text colour as well, so interpolating across a glyph's
    // edge does not mix in another colour.
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        std::uint8_t* p = out.image.pixels.data() + i * 4;
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = coverage[i];
    }
    return out;
}

// Effects apply to the bare glyphs here. TextField calls renderGlyphs instead, because its
// background and border must go in before the effects.
RenderedText renderText(const TextFormat& format, const std::string& utf8, double boxWidth,
                        double boxHeight) {
    RenderedText out = renderGlyphs(format, utf8, boxWidth, boxHeight);
    int m = applyEffects(out.image, format.effects);
    out.originX += m;
    out.originY += m;
    return out;
}

// Returns the largest whole size from minSize up to the format's size that fits, or the smallest
// allowed one when nothing does. The search assumes that a size fits whenever a larger one does.
// From 40 with minimum 10, where 23 is the largest that fits, it tries 25, 17, 21, 23 and 24.
int fitFontSize(const TextFormat& format, const std::string& utf8, double maxWidth, double maxHeight,
                int minSize) {
    int hi = pixelSizeOf(format.size);
    int lo = std::clamp(minSize, 1, hi);
    bool wrap = format.wordWrap && maxWidth > 0;
    auto fits = [&](int size) {
        TextFormat f = format;
        f.size = size;
        // Passing the real limits would make the metrics echo the box instead of the text. When
        // wrapping, the width shapes the lines and only the height is tested.
        TextMetrics m = measureText(f, utf8, wrap ? maxWidth : 0, 0);
        return (wrap || m.width <= maxWidth) && (maxHeight <= 0 || m.height <= maxHeight);
    };
    if (fits(hi)) return hi;
    // Invariant: lo is the answer when nothing larger fits; hi does not fit.
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace velmora::rt
