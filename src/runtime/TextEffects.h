#pragma once
#include "runtime/Image.h"

#include <cstdint>
#include <vector>

namespace velmora::rt {

// One colour of a bevel gradient. `ratio` runs from 0 (the shadow side) through 128 (the flat face)
// to 255 (the side that faces the light).
struct GradientStop {
    std::uint32_t color = 0xFFFFFF; // 0xRRGGBB
    double alpha = 1;
    double ratio = 0;
};

// Where an effect is painted: around the glyphs (beneath them), on the glyphs (clipped to them), or both.
enum class EffectSide { Outer, Inner, Full };

// An image effect on rendered text. Blurs are box blurs of blurX × blurY pixels repeated `quality`
// times (3 looks Gaussian; blurs are capped at 128 and quality at 5); `strength` multiplies the blurred
// coverage before it is clamped to 1. Angles are in degrees, 0 pointing right and 90 pointing down.
struct TextEffect {
    enum class Kind { Bevel, Glow, DropShadow };

    Kind kind = Kind::Glow;
    double distance = 0;
    double angle = 45;
    std::uint32_t color = 0x000000; // glow and drop shadow
    double alpha = 1;
    // Bevel: the gradient across the edge; empty means shadowColor/shadowAlpha on the shadow side and
    // highlightColor/highlightAlpha on the lit side, nothing on the flat face.
    std::vector<GradientStop> gradient;
    std::uint32_t highlightColor = 0xFFFFFF;
    double highlightAlpha = 1;
    std::uint32_t shadowColor = 0x000000;
    double shadowAlpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    EffectSide side = EffectSide::Outer;

    static TextEffect glow(std::uint32_t color, double alpha, double blurX, double blurY, double strength,
                           int quality, bool inner = false);
    static TextEffect dropShadow(double distance, double angle, std::uint32_t color, double alpha,
                                 double blurX, double blurY, double strength, int quality,
                                 bool inner = false);
    static TextEffect bevel(double distance, double angle, std::uint32_t highlightColor,
                            double highlightAlpha, std::uint32_t shadowColor, double shadowAlpha,
                            double blurX, double blurY, double strength, int quality,
                            EffectSide side = EffectSide::Inner);
    static TextEffect gradientBevel(double distance, double angle, std::vector<GradientStop> stops,
                                    double blurX, double blurY, double strength, int quality,
                                    EffectSide side = EffectSide::Inner);
};

// How far (in pixels) the chain can paint outside the picture's ink.
int effectMargin(const std::vector<TextEffect>& effects);

// Applies the effects in order, each to the result of the ones before. The image grows by
// effectMargin(effects) on every side; the answer is that margin.
int applyEffects(Image& image, const std::vector<TextEffect>& effects);

} // namespace velmora::rt
