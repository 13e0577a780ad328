#pragma once
#include "scenegen/Layout.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scenegen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

inline Rgba mix(Rgba c, Rgba with, double t) {
    return {c.r + (with.r - c.r) * t, c.g + (with.g - c.g) * t, c.b + (with.b - c.b) * t, c.a};
}
inline Rgba lighter(Rgba c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
inline Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

// A colour as written: `#rrggbb` or a colour name, then a shade (`+20`, `-30`) and an opacity (`/50`).
// Names are looked up when the step is painted, in the document's colours first.
struct ColorRef {
    std::string written;
    std::string base;
    double shade = 0;  // -1..1: darker or lighter
    double alpha = -1; // 0..1; below 0: the colour's own
};

struct FillSpec {
    enum class Kind { None, Auto, Flat, Linear, Radial } kind = Kind::None;
    ColorRef from, to;
    bool hasTo = false; // flat and radial without `..` run to a darker shade of `from`
};

enum class StepOperator { Over, Add, Multiply, Screen };

struct StepStyle {
    bool fillGiven = false;
    FillSpec fill;
    bool strokeNone = false;
    std::optional<ColorRef> stroke;
    double width = 2;
    bool shadow = false;
    double shadowSize = 6;
    std::optional<ColorRef> glow;
    double glowSize = 8;
    double alpha = 1;
    double moveX = 0, moveY = 0, rot = 0, scale = 1;
    bool round = false;
    double soft = 0;
    bool bold = false;
    bool serif = false;
    std::vector<double> dash; // on, off
    StepOperator op = StepOperator::Over;
};

struct PathSegment {
    char command = 'M'; // M, L, C, Q or Z
    std::vector<double> values;
};

// One drawing step of a picture, read and checked: geometry, then style.
struct Step {
    enum class Kind { Rect, Circle, Ellipse, Poly, Path, Line, Arc, Glyph, Prop, Blur };
    Where where;
    Kind kind = Kind::Rect;
    // rect: x y w h radius; circle and ellipse: cx cy rx ry; line: x1 y1 x2 y2; arc: cx cy r from to;
    // glyph: cx cy size; prop: x y; blur: radius
    std::vector<double> numbers;
    std::vector<double> points; // poly
    std::vector<PathSegment> path;
    bool closed = true;
    std::string text; // glyph: the text; prop: the picture's name
    bool propSized = false;
    double propWidth = 0, propHeight = 0;
    std::map<std::string, std::string> propArgs;
    StepStyle style;
};

} // namespace scenegen
