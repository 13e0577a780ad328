#include "scenegen/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace scenegen {

namespace {

[[noreturn]] void fail(const Where& where, const std::string& message) {
    throw LayoutError(where.file, where.line, message);
}

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba mix(Rgba c, Rgba with, double t) {
    return {c.r + (with.r - c.r) * t, c.g + (with.g - c.g) * t, c.b + (with.b - c.b) * t, c.a};
}
Rgba lighter(Rgba c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darker(Rgba c, double t) { return mix(c, {0, 0, 0, c.a}, t); }

bool parseHex(const std::string& hex, Rgba& out) {
    auto nibbles = hex.size();
    if (nibbles != 3 && nibbles != 6 && nibbles != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) { return std::strtol(hex.substr(i, 2).c_str(), nullptr, 16) / 255.0; };
    if (nibbles == 3) {
        auto n = [&](size_t i) { return std::strtol(hex.substr(i, 1).c_str(), nullptr, 16) * 17 / 255.0; };
        out = {n(0), n(1), n(2), 1};
    } else {
        out = {byte(0), byte(2), byte(4), nibbles == 8 ? byte(6) : 1};
    }
    return true;
}

double toNumber(const std::string& t, const Where& where, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') fail(where, "expected a number for " + what + ", got `" + t + "`");
    return v;
}

// Box blur of a premultiplied ARGB32 or A8 image, three passes: close to a Gaussian.
void boxBlur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<int> line(std::max(w, h) * channels);
    const int window = 2 * radius + 1;
    auto pass = [&](int count, int length, auto at) {
        for (int n = 0; n < count; ++n) {
            for (int c = 0; c < channels; ++c) {
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += *at(n, std::clamp(i, 0, length - 1), c);
                for (int i = 0; i < length; ++i) {
                    line[i * channels + c] = sum / window;
                    sum += *at(n, std::min(i + radius + 1, length - 1), c) - *at(n, std::max(i - radius, 0), c);
                }
            }
            for (int i = 0; i < length; ++i)
                for (int c = 0; c < channels; ++c) *at(n, i, c) = static_cast<unsigned char>(line[i * channels + c]);
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(h, w, [&](int y, int x, int c) { return data + y * stride + x * channels + c; });
        pass(w, h, [&](int x, int y, int c) { return data + y * stride + x * channels + c; });
    }
    cairo_surface_mark_dirty(surface);
}

const std::set<std::string>& styleWords() {
    static const std::set<std::string> words = {"fill", "stroke", "width", "shadow", "glow", "alpha", "move",
                                                "rot", "scale", "round", "op", "soft", "bold", "dash"};
    return words;
}

struct Style {
    enum class FillKind { Auto, Flat, Linear, Radial, None } fill = FillKind::None;
    Rgba fillA, fillB;
    bool strokeAuto = true;
    bool strokeNone = false;
    Rgba strokeColor;
    bool hasStrokeColor = false;
    double width = 2;
    bool shadow = false;
    double shadowSize = 6;
    bool glow = false;
    Rgba glowColor;
    double glowSize = 8;
    double alpha = 1;
    double moveX = 0, moveY = 0, rot = 0, scale = 1;
    bool round = false;
    double soft = 0;
    bool bold = false;
    std::vector<double> dash;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
};

} // namespace

Painter::Painter(const Content& content, const Document* document) : _content(content), _document(document) {}

const Picture& Painter::find(const std::string& name, const Where& usedAt) const {
    if (_document) {
        auto local = _document->pictures.find(name);
        if (local != _document->pictures.end()) return local->second;
    }
    auto prop = _content.props.find(name);
    if (prop == _content.props.end()) fail(usedAt, "no picture or prop named `" + name + "`");
    return prop->second;
}

Surface Painter::render(const std::string& picture, const std::map<std::string, std::string>& args, int width,
                        int height, const Where& usedAt) const {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    try {
        draw(cr, picture, args, width, height, usedAt);
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

void Painter::draw(cairo_t* cr, const std::string& name, const std::map<std::string, std::string>& args, double width,
                   double height, const Where& usedAt, int depth) const {
    if (depth > 12) fail(usedAt, "pictures nest too deep (does `" + name + "` use itself?)");
    const Picture& picture = find(name, usedAt);
    std::map<std::string, std::string> values = picture.defaults;
    for (auto& [k, v] : args) {
        if (!picture.defaults.count(k)) fail(usedAt, "picture `" + name + "` has no parameter `" + k + "`");
        values[k] = v;
    }
    cairo_save(cr);
    if (picture.width > 0) cairo_scale(cr, width / picture.width, height / picture.height);
    for (const Op& step : picture.ops) op(cr, step, values, depth);
    cairo_restore(cr);
}

void Painter::op(cairo_t* cr, const Op& step, const std::map<std::string, std::string>& values, int depth) const {
    const Where& where = step.where;
    // Parameters: "$name" anywhere in a token.
    std::vector<std::string> t;
    for (std::string token : step.tokens) {
        for (size_t at = token.find('$'); at != std::string::npos; at = token.find('$', at)) {
            size_t end = at + 1;
            while (end < token.size() && (std::isalnum(static_cast<unsigned char>(token[end])) || token[end] == '_')) ++end;
            std::string key = token.substr(at + 1, end - at - 1);
            auto v = values.find(key);
            if (v == values.end()) fail(where, "unknown parameter `$" + key + "`");
            token.replace(at, end - at, v->second);
            at += v->second.size();
        }
        t.push_back(token);
    }
    auto color = [&](const std::string& text) {
        std::string base = text;
        double alpha = -1, shade = 0;
        if (auto slash = base.find('/'); slash != std::string::npos) {
            alpha = toNumber(base.substr(slash + 1), where, "a colour's alpha percent") / 100.0;
            base = base.substr(0, slash);
        }
        if (auto sign = base.find_last_of("+-"); sign != std::string::npos && sign > 0) {
            shade = toNumber(base.substr(sign + 1), where, "a colour's shade percent") / 100.0;
            if (base[sign] == '-') shade = -shade;
            base = base.substr(0, sign);
        }
        Rgba c;
        std::set<std::string> seen;
        while (!base.empty() && base[0] != '#') {
            if (!seen.insert(base).second) fail(where, "colour `" + base + "` refers to itself");
            const std::string* next = nullptr;
            if (_document && _document->palette.count(base)) next = &_document->palette.at(base);
            else if (_content.palette.count(base)) next = &_content.palette.at(base);
            else if (base == "black") { static const std::string s = "#16130f"; next = &s; }
            else if (base == "white") { static const std::string s = "#f5f1e8"; next = &s; }
            if (!next) fail(where, "unknown colour `" + base + "`");
            base = *next;
        }
        if (base.empty() || !parseHex(base.substr(1), c)) fail(where, "colour `" + text + "` is not #rgb, #rrggbb or #rrggbbaa");
        if (shade > 0) c = lighter(c, shade);
        if (shade < 0) c = darker(c, -shade);
        if (alpha >= 0) c.a = alpha;
        return c;
    };
    if (t.empty()) return;
    const std::string what = t[0];
    size_t i = 1;
    auto num = [&](const std::string& name) {
        if (i >= t.size()) fail(where, "`" + what + "` needs " + name);
        return toNumber(t[i++], where, name + " of `" + what + "`");
    };

    if (what == "blur") {
        double r = num("a radius");
        cairo_surface_t* target = cairo_get_target(cr);
        double dx = r, dy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        boxBlur(target, static_cast<int>(std::lround(std::hypot(dx, dy) / 2)));
        return;
    }

    // Geometry first, then style words.
    std::function<void(cairo_t*)> shape;
    bool closed = true;
    std::string glyphText;
    std::string propName;
    std::map<std::string, std::string> propArgs;
    double propW = 0, propH = 0;
    if (what == "rect") {
        double x = num("x"), y = num("y"), w = num("a width"), h = num("a height"), r = 0;
        if (i < t.size() && t[i] == "radius") {
            ++i;
            r = std::min(num("a radius"), std::min(w, h) / 2);
        }
        shape = [=](cairo_t* c) {
            if (r <= 0) {
                cairo_rectangle(c, x, y, w, h);
                return;
            }
            cairo_new_sub_path(c);
            cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(c, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(c);
        };
    } else if (what == "circle" || what == "ellipse") {
        double cx = num("a centre x"), cy = num("a centre y"), rx = num("a radius"), ry = what == "circle" ? rx : num("a y radius");
        if (rx <= 0 || ry <= 0) fail(where, "a radius must be positive");
        shape = [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, cx, cy);
            cairo_scale(c, rx, ry);
            cairo_new_sub_path(c);
            cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(c);
            cairo_restore(c);
        };
    } else if (what == "poly") {
        std::vector<double> pts;
        while (i < t.size() && t[i].find(',') != std::string::npos) {
            auto comma = t[i].find(',');
            pts.push_back(toNumber(t[i].substr(0, comma), where, "a point"));
            pts.push_back(toNumber(t[i].substr(comma + 1), where, "a point"));
            ++i;
        }
        if (pts.size() < 6) fail(where, "`poly` needs at least three points written as x,y");
        shape = [=](cairo_t* c) {
            cairo_move_to(c, pts[0], pts[1]);
            for (size_t k = 2; k < pts.size(); k += 2) cairo_line_to(c, pts[k], pts[k + 1]);
            cairo_close_path(c);
        };
    } else if (what == "path") {
        struct Seg {
            char cmd;
            std::vector<double> v;
        };
        std::vector<Seg> segs;
        while (i < t.size() && !styleWords().count(t[i])) {
            const std::string& c = t[i++];
            if (c.size() != 1 || !std::strchr("MLCQZ", c[0])) fail(where, "`path` takes M, L, C, Q and Z, got `" + c + "`");
            int n = c[0] == 'M' || c[0] == 'L' ? 2 : c[0] == 'Q' ? 4 : c[0] == 'C' ? 6 : 0;
            Seg s{c[0], {}};
            for (int k = 0; k < n; ++k) s.v.push_back(num("coordinates"));
            segs.push_back(s);
        }
        if (segs.empty() || segs[0].cmd != 'M') fail(where, "`path` starts with M x y");
        closed = segs.back().cmd == 'Z';
        shape = [=](cairo_t* c) {
            double lx = 0, ly = 0;
            for (const Seg& s : segs) {
                switch (s.cmd) {
                case 'M': cairo_move_to(c, s.v[0], s.v[1]); lx = s.v[0]; ly = s.v[1]; break;
                case 'L': cairo_line_to(c, s.v[0], s.v[1]); lx = s.v[0]; ly = s.v[1]; break;
                case 'C': cairo_curve_to(c, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]); lx = s.v[4]; ly = s.v[5]; break;
                case 'Q':
                    cairo_curve_to(c, lx + 2.0 / 3 * (s.v[0] - lx), ly + 2.0 / 3 * (s.v[1] - ly),
                                   s.v[2] + 2.0 / 3 * (s.v[0] - s.v[2]), s.v[3] + 2.0 / 3 * (s.v[1] - s.v[3]), s.v[2], s.v[3]);
                    lx = s.v[2]; ly = s.v[3];
                    break;
                case 'Z': cairo_close_path(c); break;
                }
            }
        };
    } else if (what == "line") {
        double x1 = num("x1"), y1 = num("y1"), x2 = num("x2"), y2 = num("y2");
        closed = false;
        shape = [=](cairo_t* c) {
            cairo_move_to(c, x1, y1);
            cairo_line_to(c, x2, y2);
        };
    } else if (what == "arc") {
        double cx = num("a centre x"), cy = num("a centre y"), r = num("a radius"), a1 = num("a start angle"),
               a2 = num("an end angle");
        closed = false;
        shape = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, cx, cy, r, a1 * M_PI / 180, a2 * M_PI / 180);
        };
    } else if (what == "glyph") {
        if (i >= t.size() || t[i].size() < 3 || t[i].front() != '"') fail(where, "`glyph` needs a quoted text: glyph \"7\" CX CY SIZE");
        glyphText = t[i].substr(1, t[i].size() - 2);
        ++i;
        double gx = num("a centre x"), gy = num("a centre y"), gs = num("a size");
        std::string text = glyphText;
        shape = [text, gx, gy, gs](cairo_t* c) {
            cairo_set_font_size(c, gs);
            cairo_text_extents_t e;
            cairo_text_extents(c, text.c_str(), &e);
            cairo_move_to(c, gx - e.x_bearing - e.width / 2, gy - e.y_bearing - e.height / 2);
            cairo_text_path(c, text.c_str());
        };
    } else if (what == "prop") {
        if (i >= t.size()) fail(where, "`prop` needs a name: prop NAME X Y [W H] [k=v ...]");
        propName = t[i++];
        double x = num("x"), y = num("y");
        const Picture& p = find(propName, where);
        propW = p.width;
        propH = p.height;
        if (i + 1 < t.size() && !styleWords().count(t[i]) && t[i].find('=') == std::string::npos) {
            propW = num("a width");
            propH = num("a height");
        }
        if (propW <= 0) fail(where, "prop `" + propName + "` has no size of its own: give W H");
        while (i < t.size() && t[i].find('=') != std::string::npos) {
            auto eq = t[i].find('=');
            propArgs[t[i].substr(0, eq)] = t[i].substr(eq + 1);
            ++i;
        }
        shape = [x, y](cairo_t* c) { cairo_translate(c, x, y); };
    } else {
        fail(where, "unknown drawing step `" + what + "`");
    }

    Style s;
    bool fillGiven = false;
    while (i < t.size()) {
        const std::string key = t[i++];
        if (key == "fill") {
            fillGiven = true;
            if (i >= t.size()) fail(where, "`fill` needs a colour");
            std::string v = t[i++];
            if (v == "none") {
                s.fill = Style::FillKind::None;
            } else if (v == "flat" || v == "radial") {
                if (i >= t.size()) fail(where, "`fill " + v + "` needs a colour");
                std::string c = t[i++];
                auto dots = c.find("..");
                s.fillA = color(dots == std::string::npos ? c : c.substr(0, dots));
                s.fillB = dots == std::string::npos ? darker(s.fillA, 0.3) : color(c.substr(dots + 2));
                s.fill = v == "flat" ? Style::FillKind::Flat : Style::FillKind::Radial;
            } else if (auto dots = v.find(".."); dots != std::string::npos) {
                s.fillA = color(v.substr(0, dots));
                s.fillB = color(v.substr(dots + 2));
                s.fill = Style::FillKind::Linear;
            } else {
                s.fillA = color(v);
                s.fill = Style::FillKind::Auto;
            }
        } else if (key == "stroke") {
            if (i >= t.size()) fail(where, "`stroke` needs a colour or none");
            std::string v = t[i++];
            if (v == "none") {
                s.strokeNone = true;
            } else {
                s.strokeColor = color(v);
                s.hasStrokeColor = true;
                s.strokeAuto = false;
                if (i < t.size() && !styleWords().count(t[i])) s.width = num("a stroke width");
            }
        } else if (key == "width") {
            s.width = num("a width");
        } else if (key == "shadow") {
            s.shadow = true;
            if (i < t.size() && !styleWords().count(t[i])) s.shadowSize = num("a shadow size");
        } else if (key == "glow") {
            if (i >= t.size()) fail(where, "`glow` needs a colour");
            s.glow = true;
            s.glowColor = color(t[i++]);
            if (i < t.size() && !styleWords().count(t[i])) s.glowSize = num("a glow size");
        } else if (key == "alpha") {
            s.alpha = num("an alpha from 0 to 1");
        } else if (key == "move") {
            s.moveX = num("x");
            s.moveY = num("y");
        } else if (key == "rot") {
            s.rot = num("an angle in degrees");
        } else if (key == "scale") {
            s.scale = num("a scale");
        } else if (key == "round") {
            s.round = true;
        } else if (key == "bold") {
            s.bold = true;
        } else if (key == "soft") {
            s.soft = num("a blur radius");
        } else if (key == "dash") {
            s.dash = {num("a dash length"), 0};
            s.dash[1] = num("a gap length");
        } else if (key == "op") {
            if (i >= t.size()) fail(where, "`op` needs add, multiply, screen or over");
            std::string v = t[i++];
            if (v == "add") s.op = CAIRO_OPERATOR_ADD;
            else if (v == "multiply") s.op = CAIRO_OPERATOR_MULTIPLY;
            else if (v == "screen") s.op = CAIRO_OPERATOR_SCREEN;
            else if (v == "over") s.op = CAIRO_OPERATOR_OVER;
            else fail(where, "`op` is add, multiply, screen or over");
        } else {
            fail(where, "unknown word `" + key + "` in `" + what + "`");
        }
    }
    if (!closed && !s.hasStrokeColor && !s.strokeNone && what != "prop")
        fail(where, "`" + what + "` is a line: give it `stroke COLOUR [WIDTH]`");
    if (closed && !fillGiven && what != "prop" && !s.hasStrokeColor)
        fail(where, "`" + what + "` needs `fill COLOUR` (or `fill none` with a stroke)");

    cairo_save(cr);
    cairo_translate(cr, s.moveX, s.moveY);
    cairo_rotate(cr, s.rot * M_PI / 180);
    cairo_scale(cr, s.scale, s.scale);

    if (what == "prop") {
        if (s.alpha != 1 || s.op != CAIRO_OPERATOR_OVER || s.shadow || s.glow || s.soft > 0 || fillGiven)
            fail(where, "a prop takes only move, rot and scale; its own steps carry their style");
        shape(cr);
        draw(cr, propName, propArgs, propW, propH, where, depth + 1);
        cairo_restore(cr);
        return;
    }
    if (!glyphText.empty())
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);

    cairo_set_line_width(cr, s.width);
    cairo_set_line_join(cr, s.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, s.round || !closed ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    if (!s.dash.empty()) cairo_set_dash(cr, s.dash.data(), 2, 0);

    cairo_new_path(cr);
    shape(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    if (closed) cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    else cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);

    cairo_surface_t* target = cairo_get_target(cr);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);

    // A soft copy of the shape's silhouette: shadows and glows.
    auto silhouette = [&](Rgba c, double size, double offX, double offY, cairo_operator_t mode) {
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, tw, th);
        cairo_t* m = cairo_create(mask);
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_set_matrix(m, &matrix);
        cairo_append_path(m, path);
        cairo_set_line_width(m, s.width * 1.5);
        cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
        if (closed) cairo_fill(m);
        else cairo_stroke(m);
        cairo_destroy(m);
        double dr = size, dz = 0;
        cairo_user_to_device_distance(cr, &dr, &dz);
        boxBlur(mask, static_cast<int>(std::lround(std::hypot(dr, dz) / 2)));
        double ox = offX, oy = offY;
        cairo_user_to_device_distance(cr, &ox, &oy);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, mode);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * s.alpha);
        cairo_mask_surface(cr, mask, ox, oy);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    };
    if (s.shadow) silhouette({0, 0, 0, 0.3}, s.shadowSize, s.shadowSize * 0.35, s.shadowSize * 0.6, CAIRO_OPERATOR_OVER);
    if (s.glow) silhouette(s.glowColor, s.glowSize, 0, 0, CAIRO_OPERATOR_ADD);

    cairo_push_group(cr);
    cairo_append_path(cr, path);
    Rgba base = s.fillA;
    if (closed && s.fill != Style::FillKind::None) {
        cairo_pattern_t* pattern = nullptr;
        switch (s.fill) {
        case Style::FillKind::Flat:
            cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
            break;
        case Style::FillKind::Auto:
        case Style::FillKind::Linear: {
            // Light from above: the automatic fill runs a little lighter to a little darker.
            Rgba a = s.fill == Style::FillKind::Auto ? lighter(base, 0.16) : s.fillA;
            Rgba b = s.fill == Style::FillKind::Auto ? darker(base, 0.12) : s.fillB;
            pattern = cairo_pattern_create_linear(0, y1, 0, y2);
            cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
            break;
        }
        case Style::FillKind::Radial: {
            double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = std::max(x2 - x1, y2 - y1) / 2;
            // The bright spot sits towards the upper left.
            pattern = cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.25, 0, cx, cy, r * 1.05);
            cairo_pattern_add_color_stop_rgba(pattern, 0, s.fillA.r, s.fillA.g, s.fillA.b, s.fillA.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, s.fillB.r, s.fillB.g, s.fillB.b, s.fillB.a);
            break;
        }
        case Style::FillKind::None: break;
        }
        if (pattern) {
            cairo_set_source(cr, pattern);
            cairo_pattern_destroy(pattern);
        }
        cairo_fill_preserve(cr);
    }
    bool stroke = !s.strokeNone && (s.hasStrokeColor || (closed && s.fill != Style::FillKind::None && s.strokeAuto));
    if (stroke) {
        Rgba c = s.hasStrokeColor ? s.strokeColor : darker(s.fill == Style::FillKind::Linear ? s.fillB : base, 0.38);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    if (s.soft > 0) {
        // Soft shapes (light pools, haze): blur the drawn group before it lands.
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
        cairo_t* l = cairo_create(layer);
        cairo_set_source(l, group);
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        cairo_pattern_set_matrix(group, &identity);
        cairo_paint(l);
        cairo_destroy(l);
        double dr = s.soft, dz = 0;
        cairo_user_to_device_distance(cr, &dr, &dz);
        boxBlur(layer, static_cast<int>(std::lround(std::hypot(dr, dz) / 2)));
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_set_operator(cr, s.op);
        cairo_paint_with_alpha(cr, s.alpha);
        cairo_restore(cr);
        cairo_surface_destroy(layer);
    } else {
        cairo_set_source(cr, group);
        cairo_set_operator(cr, s.op);
        cairo_paint_with_alpha(cr, s.alpha);
    }
    cairo_pattern_destroy(group);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

} // namespace scenegen
