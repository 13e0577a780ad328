/*
 * Draws glows, drop shadows and bevels into an image, enlarging it to make room. applyEffects gets
 * the border from effectMargin, converts the picture to a premultiplied float Canvas, runs the
 * effects in order and converts back to straight 8-bit colour. An effect copies the canvas alpha
 * into a Plane, blurs it and reads it at an offset through Shifted to decide how much colour goes
 * onto or beneath the pixels. Each effect sees the result of those before it, so order matters and
 * margins add up. The TextEffect factories only store values; paramsOf limits them on use.
 */
#include "runtime/TextEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::rt {

namespace {

constexpr double kPi = 3.14159265358979323846;

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}
// NaN fails both comparisons and passes through, which is why values from outside go through
// finiteOr first.
double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

struct Params {
    double dx = 0, dy = 0, bx = 0, by = 0, strength = 1, alpha = 1, distance = 0;
    int quality = 1;
};

// Untrusted numbers (from layouts, tweens) are clamped to something that cannot blow up the image.
Params paramsOf(const TextEffect& e) {
    // The angle is in degrees, and image rows run downwards: distance 4 at angle 90 gives dx of
    // about 0 and dy of 4, which points down.
    Params p;
    p.distance = std::clamp(finiteOr(e.distance, 0), -256.0, 256.0);
    double angle = finiteOr(e.angle, 0) * kPi / 180;
    p.dx = p.distance * std::cos(angle);
    p.dy = p.distance * std::sin(angle);
    p.bx = std::clamp(finiteOr(e.blurX, 0), 0.0, 128.0);
    p.by = std::clamp(finiteOr(e.blurY, 0), 0.0, 128.0);
    p.strength = std::clamp(finiteOr(e.strength, 1), 0.0, 255.0);
    p.alpha = clamp01(finiteOr(e.alpha, 1));
    p.quality = std::clamp(e.quality, 1, 5); // more passes look the same
    return p;
}

// Pixels by which the blur can spread coverage. Each pass adds half the box width, rounded up: a
// blur of 5 with quality 2 reaches 2 * 3 = 6. The larger axis counts for both.
int blurReach(const Params& p) {
    return p.quality * static_cast<int>(std::ceil(std::max(p.bx, p.by) / 2));
}

struct Plane {
    int w = 0, h = 0;
    std::vector<float> v;
    // Reading outside gives zero coverage, so shifted and interpolated reads need no bounds checks
    // of their own.
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : v[std::size_t(y) * w + x];
    }
    // Bilinear, zero outside.
    float sample(double x, double y) const {
        // Floor rather than a plain cast keeps the fraction in 0..1 left of the origin: x = -0.25
        // gives x0 = -1 and fx = 0.75.
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = float(x - x0), fy = float(y - y0);
        float a = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
        float b = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
        return a * (1 - fy) + b * fy;
    }
};

// Box of width b + 1 around each pixel, the two outermost pixels weighted by the fraction of b / 2.
void boxLine(const float* in, float* out, int n, int stride, double b, std::vector<double>& prefix) {
    // For b = 5, r is 2.5, ri is 2 and frac is 0.5: five whole pixels plus two halves weigh 6, and
    // norm is 1/6. Running sums make the cost independent of the width. The buffers in and out
    // must differ, because the fractional edge still reads pixels to the left of x after their
    // results are written.
    double r = b / 2;
    int ri = int(std::floor(r));
    double frac = r - ri;
    double norm = 1 / (2 * r + 1);
    prefix.assign(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + in[std::size_t(i) * stride];
    // Clamping the index treats pixels beyond the ends as zero. The divisor stays the full width,
    // so coverage fades towards the border.
    auto sumTo = [&](int i) { return prefix[std::clamp(i, 0, n)]; };
    auto get = [&](int i) { return (i < 0 || i >= n) ? 0.0 : double(in[std::size_t(i) * stride]); };
    for (int x = 0; x < n; ++x) {
        double s = sumTo(x + ri + 1) - sumTo(x - ri);
        if (frac > 0) s += frac * (get(x - ri - 1) + get(x + ri + 1));
        out[std::size_t(x) * stride] = float(s * norm);
    }
}

// Same box as boxLine, down the columns, walking rows so memory is read in order.
void boxColumns(const Plane& in, Plane& out, double b, std::vector<double>& prefix) {
    double r = b / 2;
    int ri = int(std::floor(r));
    double frac = r - ri;
    double norm = 1 / (2 * r + 1);
    const std::size_t w = std::size_t(in.w);
    const int h = in.h;
    // Row y of prefix holds, for each column, the sum of the rows above y; row 0 stays zero. The
    // window sum is then one row minus another.
    prefix.assign((std::size_t(h) + 1) * w, 0);
    for (int y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            prefix[(y + 1) * w + x] = prefix[y * w + x] + in.v[y * w + x];
    for (int y = 0; y < h; ++y) {
        const double* hi = prefix.data() + std::size_t(std::clamp(y + ri + 1, 0, h)) * w;
        const double* lo = prefix.data() + std::size_t(std::clamp(y - ri, 0, h)) * w;
        // Null stands for a row outside the plane and counts as zero below.
        const float* above = y - ri - 1 >= 0 ? in.v.data() + (y - ri - 1) * w : nullptr;
        const float* below = y + ri + 1 < h ? in.v.data() + (y + ri + 1) * w : nullptr;
        float* o = out.v.data() + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            double s = hi[x] - lo[x];
            if (frac > 0) s += frac * ((above ? above[x] : 0.f) + (below ? below[x] : 0.f));
            o[x] = float(s * norm);
        }
    }
}

// Repeated box passes approach a smooth bell-shaped blur. An axis with no blur is skipped, and
// with none on either the plane comes back unchanged.
Plane blurred(const Plane& src, const Params& p) {
    Plane cur = src;
    if (p.bx <= 0 && p.by <= 0) return cur;
    // Copied for its size only: each pass overwrites it completely, and the swap then makes it the
    // current plane.
    Plane tmp = cur;
    std::vector<double> prefix;
    for (int q = 0; q < p.quality; ++q) {
        if (p.bx > 0) {
            for (int y = 0; y < cur.h; ++y)
                boxLine(cur.v.data() + std::size_t(y) * cur.w, tmp.v.data() + std::size_t(y) * cur.w, cur.w,
                        1, p.bx, prefix);
            std::swap(cur.v, tmp.v);
        }
        if (p.by > 0) {
            boxColumns(cur, tmp, p.by, prefix);
            std::swap(cur.v, tmp.v);
        }
    }
    return cur;
}

// Reads a plane shifted by (dx, dy): whole-pixel shifts without interpolation.
struct Shifted {
    // Held by reference, so the plane must outlive this reader.
    const Plane& plane;
    double dx, dy;
    bool whole;
    int ix, iy;
    // The tolerance absorbs rounding from the sine and cosine: a shift at 90 degrees has a dx near
    // 1e-16 instead of 0, and still counts as whole.
    Shifted(const Plane& p, double dx_, double dy_)
        : plane(p), dx(dx_), dy(dy_),
          whole(std::abs(dx_ - std::round(dx_)) < 1e-6 && std::abs(dy_ - std::round(dy_)) < 1e-6),
          ix(int(std::lround(dx_))), iy(int(std::lround(dy_))) {}
    float operator()(int x, int y) const {
        return whole ? plane.at(x + ix, y + iy) : plane.sample(x + dx, y + dy);
    }
};

struct Rgb {
    float r, g, b;
};
// Takes the colour as 0xRRGGBB and ignores the bits above.
Rgb rgbOf(std::uint32_t c) {
    return {float((c >> 16) & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f, float(c & 0xFF) / 255.f};
}

// Premultiplied float RGBA.
struct Canvas {
    int w = 0, h = 0;
    std::vector<float> px;
    float* at(int x, int y) { return px.data() + (std::size_t(y) * w + x) * 4; }

    Plane alphaPlane() const {
        Plane a{w, h, std::vector<float>(std::size_t(w) * h)};
        for (std::size_t i = 0; i < a.v.size(); ++i)
            a.v[i] = px[i * 4 + 3];
        return a;
    }
    // Paints colour at coverage m on the existing pixels only (their alpha is kept).
    void atop(int x, int y, Rgb c, float m) {
        // The new colour is multiplied by the pixel's alpha to stay premultiplied. Black at m =
        // 0.5 on white with alpha 0.5 takes each channel from 0.5 to 0.25.
        float* p = at(x, y);
        float a = p[3];
        p[0] = c.r * m * a + p[0] * (1 - m);
        p[1] = c.g * m * a + p[1] * (1 - m);
        p[2] = c.b * m * a + p[2] * (1 - m);
    }
    // Paints colour at coverage l beneath the existing pixels.
    void behind(int x, int y, Rgb c, float l) {
        float* p = at(x, y);
        // Only the part that the pixel leaves uncovered takes colour: alpha 0.75 and l = 0.5 give
        // k = 0.125 and a new alpha of 0.875. Opaque pixels do not change.
        float k = l * (1 - p[3]);
        p[0] += c.r * k;
        p[1] += c.g * k;
        p[2] += c.b * k;
        p[3] += k;
    }
};

void glowOrShadow(Canvas& cv, const TextEffect& e, const Params& p) {
    // A copy taken before painting, so that colour added in the loop does not feed back into the
    // coverage.
    Plane a = cv.alphaPlane();
    Plane b = blurred(a, p);
    Rgb c = rgbOf(e.color);
    bool inner = e.side == EffectSide::Inner;
    bool outer = e.side != EffectSide::Inner;
    // Reading at minus the offset moves the shadow by plus the offset.
    Shifted shadow(b, -p.dx, -p.dy);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            float s = shadow(x, y);
            // Inside, the effect is strongest where the blurred coverage is missing, hence 1 - s.
            // Strength applies before the clamp and alpha after it, so a high strength hardens the
            // edge without exceeding the chosen alpha.
            if (inner && a.v[std::size_t(y) * cv.w + x] > 0)
                cv.atop(x, y, c, float(clamp01((1 - s) * p.strength) * p.alpha));
            if (outer) cv.behind(x, y, c, float(clamp01(s * p.strength) * p.alpha));
        }
}

std::array<std::array<float, 4>, 256> gradientTable(const TextEffect& e) {
    std::vector<GradientStop> stops = e.gradient;
    // The default runs from the shadow colour through full transparency at 128 to the highlight,
    // so flat areas of a bevel stay unpainted.
    if (stops.empty())
        stops = {{e.shadowColor, e.shadowAlpha, 0},
                 {e.shadowColor, 0, 128},
                 {e.highlightColor, 0, 128},
                 {e.highlightColor, e.highlightAlpha, 255}};
    // Stops with equal ratios keep their given order, which the default pair at 128 relies on:
    // shadow fades out before it, highlight fades in after it.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& l, const GradientStop& r) { return l.ratio < r.ratio; });
    std::array<std::array<float, 4>, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // Finds the last stop at or below i. Before the first stop t clamps to 0, and after the
        // last one s1 equals s0, so both ends hold a constant colour. In the default gradient
        // entry 64 lies halfway to 128 and gets half the shadow alpha.
        std::size_t k = 0;
        while (k + 1 < stops.size() && stops[k + 1].ratio <= i)
            ++k;
        const GradientStop& s0 = stops[k];
        const GradientStop& s1 = k + 1 < stops.size() ? stops[k + 1] : s0;
        double span = s1.ratio - s0.ratio;
        float t = span > 0 ? float(clamp01((i - s0.ratio) / span)) : 0.f;
        Rgb c0 = rgbOf(s0.color), c1 = rgbOf(s1.color);
        table[i] = {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
                    float(clamp01(finiteOr(s0.alpha + (s1.alpha - s0.alpha) * t, 0)))};
    }
    return table;
}

// The blurred coverage is compared on either side of each pixel along the angle: more coverage
// towards the angle means an edge facing the light (ratio 255), less means the shadow side (0).
void bevel(Canvas& cv, const TextEffect& e, const Params& p) {
    Plane a = cv.alphaPlane();
    Plane b = blurred(a, p);
    auto table = gradientTable(e);
    // A side that is neither Inner nor Outer paints both here, whereas glowOrShadow paints such a
    // side outside only.
    bool inner = e.side != EffectSide::Outer;
    bool outer = e.side != EffectSide::Inner;
    Shifted towards(b, p.dx, p.dy), away(b, -p.dx, -p.dy);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            float ahead = towards(x, y);
            float behind = away(x, y);
            double v = (ahead - behind) * p.strength;
            // Maps -1..1 to 0..255: no difference gives 128, 0.5 gives 191. Larger differences,
            // possible with a strength above 1, are cut off at the ends.
            int t = std::clamp(int(std::lround((v + 1) * 127.5)), 0, 255);
            const auto& g = table[t];
            Rgb c{g[0], g[1], g[2]};
            if (inner && a.v[std::size_t(y) * cv.w + x] > 0) cv.atop(x, y, c, g[3]);
            if (outer) {
                // Limits outside paint to the neighbourhood of the shape. Without it, a gradient
                // that is visible at 128 would fill the entire canvas.
                float reach = float(clamp01(std::max(ahead, behind) * p.strength));
                cv.behind(x, y, c, g[3] * reach);
            }
        }
}

} // namespace

TextEffect TextEffect::glow(std::uint32_t color, double alpha, double blurX, double blurY, double strength,
                            int quality, bool inner) {
    TextEffect e;
    e.kind = Kind::Glow;
    e.color = color;
    e.alpha = alpha;
    e.blurX = blurX;
    e.blurY = blurY;
    e.strength = strength;
    e.quality = quality;
    e.side = inner ? EffectSide::Inner : EffectSide::Outer;
    return e;
}

TextEffect TextEffect::dropShadow(double distance, double angle, std::uint32_t color, double alpha,
                                  double blurX, double blurY, double strength, int quality, bool inner) {
    // A shadow is a glow with an offset; both are drawn by glowOrShadow.
    TextEffect e = glow(color, alpha, blurX, blurY, strength, quality, inner);
    e.kind = Kind::DropShadow;
    e.distance = distance;
    e.angle = angle;
    return e;
}

TextEffect TextEffect::bevel(double distance, double angle, std::uint32_t highlightColor,
                             double highlightAlpha, std::uint32_t shadowColor, double shadowAlpha,
                             double blurX, double blurY, double strength, int quality, EffectSide side) {
    TextEffect e;
    e.kind = Kind::Bevel;
    e.distance = distance;
    e.angle = angle;
    e.highlightColor = highlightColor;
    e.highlightAlpha = highlightAlpha;
    e.shadowColor = shadowColor;
    e.shadowAlpha = shadowAlpha;
    e.blurX = blurX;
    e.blurY = blurY;
    e.strength = strength;
    e.quality = quality;
    e.side = side;
    return e;
}

TextEffect TextEffect::gradientBevel(double distance, double angle, std::vector<GradientStop> stops,
                                     double blurX, double blurY, double strength, int quality,
                                     EffectSide side) {
    // White and black matter only when stops is empty, because gradientTable then builds its
    // default from them.
    TextEffect e = bevel(distance, angle, 0xFFFFFF, 1, 0x000000, 1, blurX, blurY, strength, quality, side);
    e.gradient = std::move(stops);
    return e;
}

int effectMargin(const std::vector<TextEffect>& effects) {
    int margin = 0;
    for (const auto& e : effects) {
        // Inner effects paint only where there is already coverage and need no room.
        if (e.side == EffectSide::Inner) continue;
        Params p = paramsOf(e);
        int reach = blurReach(p);
        if (e.kind != TextEffect::Kind::Glow) reach += int(std::ceil(std::abs(p.distance)));
        // Summed rather than maximised, since a later effect spreads from what earlier ones
        // painted. A glow reaching 4 followed by a shadow reaching 6 needs 10.
        margin += reach;
    }
    return margin;
}

int applyEffects(Image& image, const std::vector<TextEffect>& effects) {
    if (effects.empty() || image.empty()) return 0;
    // The border is added on all four sides. It is also returned, so the caller can draw the image
    // that much further left and up to keep the text in place.
    int m = effectMargin(effects);
    Canvas cv;
    cv.w = image.width + 2 * m;
    cv.h = image.height + 2 * m;
    cv.px.assign(std::size_t(cv.w) * cv.h * 4, 0.f);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* s = image.at(x, y);
            float a = s[3] / 255.f;
            float* d = cv.at(x + m, y + m);
            // Premultiplied so that atop and behind can blend by plain addition.
            d[0] = s[0] / 255.f * a;
            d[1] = s[1] / 255.f * a;
            d[2] = s[2] / 255.f * a;
            d[3] = a;
        }

    for (const auto& e : effects) {
        Params p = paramsOf(e);
        if (e.kind == TextEffect::Kind::Bevel)
            bevel(cv, e, p);
        else
            glowOrShadow(cv, e, p);
    }

    // A separate image, because the old pixels are still read below for colours under transparent
    // areas.
    Image out(cv.w, cv.h);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const float* s = cv.at(x, y);
            std::uint8_t* d = out.at(x, y);
            float a = std::clamp(s[3], 0.f, 1.f);
            if (a <= 0) {
                // Keep the old colour under transparent pixels so filtering at the edges stays clean.
                int ox = x - m, oy = y - m;
                // Border pixels have no counterpart in the old image.
                if (ox >= 0 && oy >= 0 && ox < image.width && oy < image.height)
                    std::copy(image.at(ox, oy), image.at(ox, oy) + 3, d);
                continue;
            }
            float inv = 1 / a;
            // Divides the alpha back out; the minimum catches results that rounding pushed
            // slightly above 1, and adding 0.5 rounds to the nearest byte.
            for (int k = 0; k < 3; ++k)
                d[k] = std::uint8_t(std::min(s[k] * inv, 1.f) * 255 + 0.5f);
            d[3] = std::uint8_t(a * 255 + 0.5f);
        }
    image = std::move(out);
    return m;
}

} // namespace velmora::rt
