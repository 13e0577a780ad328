/*
 * Draws named pictures onto cairo image surfaces. `render` creates the surface, `draw` looks the
 * picture up in `_scope`, fits it to the wanted size and has each op resolved into a `Step`, and
 * `paint` puts that step on the canvas; a prop step leads back into `draw` one level deeper. Steps
 * land in order, so later ones cover earlier ones, and a blur step softens what is already there.
 * Within a shape the shadow comes first, then the glow, then fill and outline as one layer.
 * Cairo's current matrix carries position and scale through all levels, and layout mistakes found
 * here are thrown as `LayoutError` with their file and line.
 */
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

// Box blur of a premultiplied ARGB32 or A8 image, three passes: close to a Gaussian.
void boxBlur(cairo_surface_t* surface, int radius) {
    // A radius that rounds to 0 leaves the image untouched. Averaging premultiplied values keeps
    // invisible pixels from bleeding their colour into visible ones.
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<int> line(std::max(w, h) * channels);
    const int window = 2 * radius + 1;
    // Blurs `count` lines of `length` pixels in place; `at` maps line, position and channel to a
    // byte, so the same code serves rows and columns.
    auto pass = [&](int count, int length, auto at) {
        for (int n = 0; n < count; ++n) {
            for (int c = 0; c < channels; ++c) {
                int sum = 0;
                // The first window hangs over the start of the line, where the edge pixel is
                // repeated.
                for (int i = -radius; i <= radius; ++i)
                    sum += *at(n, std::clamp(i, 0, length - 1), c);
                for (int i = 0; i < length; ++i) {
                    line[i * channels + c] = sum / window;
                    sum +=
                        *at(n, std::min(i + radius + 1, length - 1), c) - *at(n, std::max(i - radius, 0), c);
                }
            }
            for (int i = 0; i < length; ++i)
                for (int c = 0; c < channels; ++c)
                    *at(n, i, c) = static_cast<unsigned char>(line[i * channels + c]);
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(h, w, [&](int y, int x, int c) { return data + y * stride + x * channels + c; });
        pass(w, h, [&](int x, int y, int c) { return data + y * stride + x * channels + c; });
    }
    cairo_surface_mark_dirty(surface);
}

cairo_operator_t cairoOperator(StepOperator op) {
    switch (op) {
    case StepOperator::Add:
        return CAIRO_OPERATOR_ADD;
    case StepOperator::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case StepOperator::Screen:
        return CAIRO_OPERATOR_SCREEN;
    case StepOperator::Over:
        break;
    }
    return CAIRO_OPERATOR_OVER;
}

// The step's outline in the current user space.
void tracePath(cairo_t* c, const Step& step) {
    // Adds to the current path without clearing it. The indices are not checked here, so a step
    // must arrive with all the numbers its kind reads.
    const std::vector<double>& n = step.numbers;
    switch (step.kind) {
    case Step::Kind::Rect: {
        double x = n[0], y = n[1], w = n[2], h = n[3], r = n[4];
        if (r <= 0) {
            cairo_rectangle(c, x, y, w, h);
            return;
        }
        // Four quarter circles run clockwise from the top right corner, and cairo joins them with
        // the straight sides. With w 100, h 40 and r 10 the first is centred at (x + 90, y + 10).
        // The new sub-path stops cairo from drawing a line from an earlier point.
        cairo_new_sub_path(c);
        cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(c, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(c);
        return;
    }
    case Step::Kind::Circle:
    case Step::Kind::Ellipse:
        // A unit circle is stretched to the two radii; a circle needs both numbers as well. The
        // path outlives `cairo_restore` while the scaling does not, so the outline later keeps an
        // even width.
        cairo_save(c);
        cairo_translate(c, n[0], n[1]);
        cairo_scale(c, n[2], n[3]);
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(c);
        cairo_restore(c);
        return;
    case Step::Kind::Poly: {
        // Points are flat x, y pairs: the count must be even, with at least one pair.
        const std::vector<double>& pts = step.points;
        cairo_move_to(c, pts[0], pts[1]);
        for (size_t k = 2; k < pts.size(); k += 2)
            cairo_line_to(c, pts[k], pts[k + 1]);
        cairo_close_path(c);
        return;
    }
    case Step::Kind::Path: {
        // The end of the last segment is remembered because a quadratic curve needs its start
        // point. Coordinates are absolute, and a command letter not listed below adds nothing.
        double lx = 0, ly = 0;
        for (const PathSegment& s : step.path) {
            const std::vector<double>& v = s.values;
            switch (s.command) {
            case 'M':
                cairo_move_to(c, v[0], v[1]);
                lx = v[0];
                ly = v[1];
                break;
            case 'L':
                cairo_line_to(c, v[0], v[1]);
                lx = v[0];
                ly = v[1];
                break;
            case 'C':
                cairo_curve_to(c, v[0], v[1], v[2], v[3], v[4], v[5]);
                lx = v[4];
                ly = v[5];
                break;
            case 'Q':
                // Cairo has only cubic curves, so each control point is set two thirds of the way
                // from an end to the quadratic's control point. From (0, 0) with control (30, 60)
                // and end (60, 0), they are (20, 40) and (40, 40).
                cairo_curve_to(c, lx + 2.0 / 3 * (v[0] - lx), ly + 2.0 / 3 * (v[1] - ly),
                               v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2], v[3]);
                lx = v[2];
                ly = v[3];
                break;
            case 'Z':
                cairo_close_path(c);
                break;
            }
        }
        return;
    }
    case Step::Kind::Line:
        cairo_move_to(c, n[0], n[1]);
        cairo_line_to(c, n[2], n[3]);
        return;
    case Step::Kind::Arc:
        cairo_new_sub_path(c);
        // Angles are in degrees and grow clockwise on screen, as y points down. An end below the
        // start is taken a full turn further: 270 to 90 sweeps half a turn through 0.
        cairo_arc(c, n[0], n[1], n[2], n[3] * M_PI / 180, n[4] * M_PI / 180);
        return;
    case Step::Kind::Glyph: {
        cairo_set_font_size(c, n[2]);
        cairo_text_extents_t e;
        cairo_text_extents(c, step.text.c_str(), &e);
        // Centres the visible ink, not the advance width, on the given point. At x 50, with
        // bearing 2 and width 20, the text starts at 38 and its ink spans 40 to 60. The font face
        // must already be selected, or the measurements would belong to another font.
        cairo_move_to(c, n[0] - e.x_bearing - e.width / 2, n[1] - e.y_bearing - e.height / 2);
        cairo_text_path(c, step.text.c_str());
        return;
    }
    case Step::Kind::Prop:
    // `paint` deals with these two kinds itself before it asks for an outline.
    case Step::Kind::Blur:
        return;
    }
}

} // namespace

Painter::Painter(const Content& content, const Document* document) : _scope(content, document) {}

Surface Painter::render(const std::string& picture, const std::map<std::string, std::string>& args, int width,
                        int height, const Where& usedAt) const {
    // Each side is at least one pixel, even when a zero or negative size is asked for.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    try {
        draw(cr, picture, args, width, height, usedAt);
    } catch (...) {
        // A layout error can come from any depth, so the context is released here before the error
        // travels on.
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    // Finishes pending drawing, so callers may read the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

void Painter::draw(cairo_t* cr, const std::string& name, const std::map<std::string, std::string>& args,
                   double width, double height, const Where& usedAt, int depth) const {
    // Each prop inside a prop adds one to `depth`. Depth 12 still draws and 13 throws, which turns
    // a picture that contains itself into an error with a location rather than endless recursion.
    if (depth > 12) fail(usedAt, "pictures nest too deep (does `" + name + "` use itself?)");
    const Picture& picture = _scope.find(name, usedAt);
    const std::map<std::string, std::string> values = _scope.values(picture, args, usedAt);
    cairo_save(cr);
    // The axes scale separately: a 200 x 100 picture drawn at 100 x 100 is scaled by 0.5 and 1. A
    // picture without a size of its own keeps the caller's units.
    if (picture.width > 0) cairo_scale(cr, width / picture.width, height / picture.height);
    for (const Op& op : picture.ops)
        paint(cr, *_scope.step(op, values), depth);
    cairo_restore(cr);
}

void Painter::paint(cairo_t* cr, const Step& step, int depth) const {
    const Where& where = step.where;
    const StepStyle& s = step.style;
    if (step.kind == Step::Kind::Blur) {
        // Blurs the whole target, including what outer pictures have drawn so far, and ignores the
        // step's style. The size is converted to pixels and halved to give the radius: 10 at a
        // scale of 2 is 20 pixels, so radius 10.
        double dx = step.numbers[0], dy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        boxBlur(cairo_get_target(cr), static_cast<int>(std::lround(std::hypot(dx, dy) / 2)));
        return;
    }

    cairo_save(cr);
    // Cairo applies these to points in reverse: scale, then turn, then move, all about the
    // picture's origin and not the shape's centre. With scale 2 and moveX 10 and no turn, x 5
    // lands at 20.
    cairo_translate(cr, s.moveX, s.moveY);
    cairo_rotate(cr, s.rot * M_PI / 180);
    cairo_scale(cr, s.scale, s.scale);

    if (step.kind == Step::Kind::Prop) {
        const Picture& p = _scope.find(step.text, where);
        // A size given at the place of use wins over the prop's own. Of the style, only the move,
        // turn and scale above reach a prop; its inner steps bring their own colours and effects.
        double w = step.propSized ? step.propWidth : p.width, h = step.propSized ? step.propHeight : p.height;
        if (w <= 0) fail(where, "prop `" + step.text + "` has no size of its own: give W H");
        cairo_translate(cr, step.numbers[0], step.numbers[1]);
        draw(cr, step.text, step.propArgs, w, h, where, depth + 1);
        cairo_restore(cr);
        return;
    }
    const bool closed = step.closed;
    const FillSpec& fill = s.fill;
    const Rgba base = fill.kind == FillSpec::Kind::None ? Rgba{} : _scope.color(fill.from, where);
    // Without a second colour, linear and radial fills run to a darker shade of the first.
    const Rgba to = fill.hasTo ? _scope.color(fill.to, where) : darker(base, 0.3);
    if (step.kind == Step::Kind::Glyph)
        cairo_select_font_face(cr, s.serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);

    cairo_set_line_width(cr, s.width);
    cairo_set_line_join(cr, s.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    // Open lines get round ends in any case; `round` decides for closed shapes and for the corners
    // of both.
    cairo_set_line_cap(cr, s.round || !closed ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    // Cairo is told to read two lengths, so a dash that is not empty needs both.
    if (!s.dash.empty()) cairo_set_dash(cr, s.dash.data(), 2, 0);

    cairo_new_path(cr);
    tracePath(cr, step);
    // The outline is used again for the shadow, the glow and the shape itself, so it is copied
    // once, in user coordinates. It must be appended under the same matrix to land in the same
    // place.
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    // The box, also in user coordinates, positions the gradients below, which therefore turn and
    // scale along with the shape.
    if (closed)
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    else
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);

    cairo_surface_t* target = cairo_get_target(cr);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);

    // A soft copy of the shape's silhouette: shadows and glows.
    auto silhouette = [&](Rgba c, double size, double offX, double offY, cairo_operator_t mode) {
        // The mask is as large as the target and uses the same matrix, so its pixels line up with
        // the canvas one to one. A closed shape is filled solid here even if its own fill is
        // `None`; an open one is stroked half as wide again.
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, tw, th);
        cairo_t* m = cairo_create(mask);
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_set_matrix(m, &matrix);
        cairo_append_path(m, path);
        cairo_set_line_width(m, s.width * 1.5);
        cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
        if (closed)
            cairo_fill(m);
        else
            cairo_stroke(m);
        cairo_destroy(m);
        double dr = size, dz = 0;
        cairo_user_to_device_distance(cr, &dr, &dz);
        boxBlur(mask, static_cast<int>(std::lround(std::hypot(dr, dz) / 2)));
        double ox = offX, oy = offY;
        // Size and offset follow the shape's scale and turn. The mask is already in pixels, so it
        // is laid down under the identity matrix; keeping the current one would transform it
        // twice. A shadow of size 10 at scale 1 gets blur radius 5 and offset (3.5, 6).
        cairo_user_to_device_distance(cr, &ox, &oy);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, mode);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * s.alpha);
        cairo_mask_surface(cr, mask, ox, oy);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    };
    if (s.shadow)
        silhouette({0, 0, 0, 0.3}, s.shadowSize, s.shadowSize * 0.35, s.shadowSize * 0.6,
                   CAIRO_OPERATOR_OVER);
    if (s.glow) silhouette(_scope.color(*s.glow, where), s.glowSize, 0, 0, CAIRO_OPERATOR_ADD);

    // Fill and outline are drawn into a group so that opacity and operator apply once to the
    // finished shape. Applied one by one, a half-transparent outline would let the fill show
    // through its inner half.
    cairo_push_group(cr);
    cairo_append_path(cr, path);
    if (closed && fill.kind != FillSpec::Kind::None) {
        cairo_pattern_t* pattern = nullptr;
        switch (fill.kind) {
        case FillSpec::Kind::Flat:
            cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
            break;
        case FillSpec::Kind::Auto:
        case FillSpec::Kind::Linear: {
            // Light from above: the automatic fill runs a little lighter to a little darker.
            Rgba a = fill.kind == FillSpec::Kind::Auto ? lighter(base, 0.16) : base;
            Rgba b = fill.kind == FillSpec::Kind::Auto ? darker(base, 0.12) : to;
            pattern = cairo_pattern_create_linear(0, y1, 0, y2);
            cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
            break;
        }
        case FillSpec::Kind::Radial: {
            // The longer side sets the radius: for a box 100 wide and 60 high, r is 50, the bright
            // spot sits 12.5 left of and above the centre, and the outer circle has radius 52.5.
            // Beyond that circle the end colour continues.
            double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = std::max(x2 - x1, y2 - y1) / 2;
            // The bright spot sits towards the upper left.
            pattern = cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.25, 0, cx, cy, r * 1.05);
            cairo_pattern_add_color_stop_rgba(pattern, 0, base.r, base.g, base.b, base.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, to.r, to.g, to.b, to.a);
            break;
        }
        case FillSpec::Kind::None:
            break;
        }
        if (pattern) {
            cairo_set_source(cr, pattern);
            // The context holds its own reference, so ours can go before the fill is painted.
            cairo_pattern_destroy(pattern);
        }
        cairo_fill_preserve(cr);
    }
    // `strokeNone` overrides everything. Otherwise a filled closed shape gets an outline even if
    // none is named, while an open line or unfilled shape without a stroke colour draws nothing
    // here. The automatic colour is a darker shade of the fill, taken from the end colour for a
    // linear one.
    bool stroke = !s.strokeNone && (s.stroke || (closed && fill.kind != FillSpec::Kind::None));
    if (stroke) {
        Rgba c = s.stroke ? _scope.color(*s.stroke, where)
                          : darker(fill.kind == FillSpec::Kind::Linear ? to : base, 0.38);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    const cairo_operator_t mode = cairoOperator(s.op);
    if (s.soft > 0) {
        // Soft shapes (light pools, haze): blur the drawn group before it lands.
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
        cairo_t* l = cairo_create(layer);
        cairo_set_source(l, group);
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        // The popped group carries a matrix suited to `cr`. The layer's context is in plain
        // pixels, so the matrix is reset to copy the group pixel for pixel.
        cairo_pattern_set_matrix(group, &identity);
        cairo_paint(l);
        cairo_destroy(l);
        double dr = s.soft, dz = 0;
        cairo_user_to_device_distance(cr, &dr, &dz);
        boxBlur(layer, static_cast<int>(std::lround(std::hypot(dr, dz) / 2)));
        cairo_save(cr);
        // The layer already contains the shape's position and scale, so it is painted without
        // them. Shadow and glow have landed earlier and are not softened again.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_set_operator(cr, mode);
        cairo_paint_with_alpha(cr, s.alpha);
        cairo_restore(cr);
        cairo_surface_destroy(layer);
    } else {
        // Here the group's own matrix is kept: it cancels the current transform, so the shape
        // lands where it was drawn.
        cairo_set_source(cr, group);
        cairo_set_operator(cr, mode);
        cairo_paint_with_alpha(cr, s.alpha);
    }
    cairo_pattern_destroy(group);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

} // namespace scenegen
