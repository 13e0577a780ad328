/*
 * Turns a tree of display objects into flat lists of vertices, indices and batches, and works out
 * which parts of the picture differ between two such lists. buildDrawList() starts a Walker, which
 * carries matrix, alpha, blend and clip down the tree in a State and appends to the last batch
 * while its settings match. Objects that must be composited as a group go into a list of their
 * own, nested as a layer. Batches follow drawing order, and their indices count from the batch's
 * first vertex. changedAreas() relies on both when it pairs the batches of two frames.
 */
#include "runtime/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmora::rt {

// LayerEntry holds a DrawList and DrawList owns its layers through unique_ptr, so these are
// defined where both types are complete.
DrawList::DrawList() = default;
DrawList::~DrawList() = default;
DrawList::DrawList(DrawList&&) noexcept = default;
DrawList& DrawList::operator=(DrawList&&) noexcept = default;

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    layers.clear();
}

ColorMatrix combineFilters(const std::vector<ColorMatrix>& filters) {
    ColorMatrix m;
    for (const auto& f : filters)
        m = f * m;
    return m;
}

// Turns premultiplied pixels into straight alpha before the filter, if any, sees them. Half of a
// is added for rounding: 64 at a = 128 gives (16320 + 64) / 128 = 128. min() holds a colour above
// its alpha at 255, and a fully clear pixel is set to black, which avoids a division by zero.
void finishLayerPixels(Image& image, const ColorMatrix* filter) {
    std::uint8_t* p = image.pixels.data();
    std::uint8_t* end = p + image.pixels.size();
    for (; p < end; p += 4) {
        unsigned a = p[3];
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
        } else if (a < 255) {
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>(std::min(255u, (p[i] * 255u + a / 2) / a));
        }
        if (filter) filter->applyTo(p);
    }
}

// ---- triangulation

namespace {

// Twice the signed area of o, a, b: its sign tells which way the corner turns, and 0 means the
// three lie on one line.
double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool insideTriangle(const Point& p, const Point& a, const Point& b, const Point& c, double sign) {
    return cross(a, b, p) * sign > 0 && cross(b, c, p) * sign > 0 && cross(c, a, p) * sign > 0;
}

} // namespace

// Appends index triples into pts; out is not cleared, and fewer than three points add nothing.
// Convex outlines become a fan from point 0, so a square gives 0,1,2 and 0,2,3. Others lose one
// ear at a time. Either way n points give n - 2 triangles.
void triangulatePolygon(const std::vector<Point>& pts, std::vector<int>& out) {
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    double area = 0;
    for (int i = 0, j = n - 1; i < n; j = i++)
        area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    // The sign lets the tests below serve outlines of either winding.
    const double sign = area < 0 ? -1 : 1;

    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        convex = cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) * sign >= 0;
    if (convex || area == 0) {
        for (int i = 1; i + 1 < n; ++i)
            out.insert(out.end(), {0, i, i + 1});
        return;
    }

    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    while (v.size() > 3) {
        const int m = static_cast<int>(v.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ip = v[(i + m - 1) % m], ic = v[i], in = v[(i + 1) % m];
            const Point &a = pts[ip], &b = pts[ic], &c = pts[in];
            if (cross(a, b, c) * sign <= 0) continue;
            bool ear = true;
            for (int k = 0; k < m && ear; ++k) {
                int q = v[k];
                if (q == ip || q == ic || q == in) continue;
                ear = !insideTriangle(pts[q], a, b, c, sign);
            }
            if (!ear) continue;
            out.insert(out.end(), {ip, ic, in});
            v.erase(v.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting or degenerate: fan what is left
    }
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        out.insert(out.end(), {v[0], v[i], v[i + 1]});
}

// ---- the walk

namespace {

// What a parent passes on to its children, already combined. clip stays unrounded so that nested
// clips do not add up rounding errors.
struct State {
    Matrix m;
    double alpha = 1;
    DrawBlend blend = DrawBlend::Normal;
    bool clipped = false;
    Rect clip;      // target pixels
    ClipRect iclip; // the same, rounded
};

// Rounds the edges, not the size, so neighbours that share an edge still meet: x = 10.4 and width
// 10.2 give 10 to 21, a width of 11.
ClipRect roundClip(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.right())), y1 = static_cast<int>(std::lround(r.bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Clamps, then rounds: 0.5 becomes 127.5 and so 128. Anything below about 0.002 becomes 0, which
// the callers treat as nothing to draw.
std::uint8_t alphaByte(double a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
}

// Appends to a list it does not own and keeps the options by reference, so both must outlive it.
// _pts and _tris are scratch buffers, reused from shape to shape to save allocations.
class Walker {
  public:
    Walker(DrawList& out, const DrawOptions& opt) : _out(out), _opt(opt) {
        _hasViewport = opt.viewportWidth > 0 && opt.viewportHeight > 0;
        _viewport = {0, 0, opt.viewportWidth, opt.viewportHeight};
    }

    // Combines the parent's state with the object's own and drops the whole subtree when it is
    // hidden, has no alpha (or NaN), has a matrix that is not finite, or is clipped to nothing.
    void object(const DisplayObject& o, const State& parent) {
        if (!o.visible()) return;
        State s;
        s.alpha = parent.alpha * o.alpha();
        if (!(s.alpha > 0)) return;
        s.m = parent.m * o.localMatrix();
        if (!finite(s.m)) return;
        s.clipped = parent.clipped;
        s.clip = parent.clip;
        s.iclip = parent.iclip;
        // The rectangle is in the object's own space; it is moved to target pixels and cut with
        // the inherited clip, so a clip can only shrink on the way down.
        if (const auto& sr = o.scrollRect()) {
            if (sr->isEmpty()) return;
            Rect r = s.m.transformRect(*sr);
            s.clip = s.clipped ? s.clip.intersected(r) : r;
            s.clipped = true;
            s.iclip = roundClip(s.clip);
            if (s.iclip.w <= 0 || s.iclip.h <= 0) return;
        }
        BlendMode bm = o.blendMode();
        // Any mode but Add and Multiply takes over the parent's blend, so a child of an Add object
        // is added too, unless a layer lies between.
        s.blend = bm == BlendMode::Add        ? DrawBlend::Add
                  : bm == BlendMode::Multiply ? DrawBlend::Multiply
                                              : parent.blend;
        if (bm == BlendMode::Layer || !o.filters().empty()) {
            layer(o, s);
            return;
        }
        content(o, s);
    }

    // An object's own shapes come before its children and so lie under them. The cast relies on
    // isContainer() being true for Sprite objects only.
    void content(const DisplayObject& o, const State& s) {
        if (o.isContainer()) {
            const auto& sp = static_cast<const Sprite&>(o);
            if (!sp.graphics().empty()) fills(sp.graphics(), s);
            for (const auto& child : sp.children())
                object(*child, s);
        } else if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
            bitmap(*b, s);
        }
    }

  private:
    // Extends the last batch when texture, blend, smoothing and clip all agree, or else opens a
    // new one. Looking at the last alone keeps the drawing order, and a layer's batch is never
    // extended. The reference holds until the next batch is added.
    Batch& batchFor(const TexturePtr* texture, bool smoothing, const State& s) {
        const Texture* t = texture ? texture->get() : nullptr;
        // Fixed to true where there is no texture, so that smoothing cannot split a run of plain
        // shapes.
        if (!t) smoothing = true;
        if (!_out.batches.empty()) {
            Batch& last = _out.batches.back();
            if (last.layer < 0 && last.texture.get() == t && last.blend == s.blend &&
                last.smoothing == smoothing && last.clipped == s.clipped &&
                (!s.clipped || last.clip == s.iclip))
                return last;
        }
        Batch& b = _out.batches.emplace_back();
        if (t) {
            b.texture = *texture;
            // Lets changedAreas() notice new pixels in the same texture object.
            b.textureVersion = t->version();
        }
        b.blend = s.blend;
        b.smoothing = smoothing;
        b.clipped = s.clipped;
        if (s.clipped) b.clip = s.iclip;
        b.firstVertex = static_cast<std::uint32_t>(_out.vertices.size());
        b.firstIndex = static_cast<std::uint32_t>(_out.indices.size());
        return b;
    }

    // False when the box lies wholly outside what can be seen.
    bool visibleBox(double l, double t, double r, double b, const State& s) const {
        if (s.clipped) {
            const ClipRect& c = s.iclip;
            if (r <= c.x || b <= c.y || l >= c.x + c.w || t >= c.y + c.h) return false;
        }
        if (_hasViewport && (r <= 0 || b <= 0 || l >= _viewport.width || t >= _viewport.height)) return false;
        return true;
    }

    // The four corners are transformed one by one, so a turned or skewed picture keeps its shape;
    // the upright box around them serves only for culling.
    void bitmap(const Bitmap& bm, const State& s) {
        const TexturePtr& tex = bm.texture();
        if (!tex || tex->disposed() || tex->empty()) return;
        std::uint8_t a = alphaByte(s.alpha);
        if (a == 0) return;
        const Matrix& m = s.m;
        double x0 = bm.textureOffset().x, y0 = bm.textureOffset().y;
        double x1 = x0 + tex->width(), y1 = y0 + tex->height();
        Point p[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
        double l = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), r = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        double t = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), b = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        if (!visibleBox(l, t, r, b, s)) return;
        Batch& batch = batchFor(&tex, bm.smoothing(), s);
        // Must be read before the vertices are added: the second bitmap in a batch has base 4 and
        // gets the indices 4,5,6,4,6,7.
        int base = static_cast<int>(_out.vertices.size() - batch.firstVertex);
        static const float U[4] = {0, 1, 1, 0}, V[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            _out.vertices.push_back({float(p[i].x), float(p[i].y), 255, 255, 255, a, U[i], V[i]});
        _out.indices.insert(_out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        batch.vertexCount += 4;
        batch.indexCount += 6;
    }

    // Triangulates in target pixels, after the transform. Shapes of different colours can share a
    // batch, since colour and alpha sit in the vertices.
    void fills(const Graphics& g, const State& s) {
        for (const auto& shape : g.shapes()) {
            std::uint8_t a = alphaByte(s.alpha * shape.alpha);
            if (a == 0 || shape.points.size() < 3) continue;
            _pts.clear();
            double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
            for (const Point& q : shape.points) {
                Point p = s.m.apply(q);
                _pts.push_back(p);
                l = std::min(l, p.x);
                r = std::max(r, p.x);
                t = std::min(t, p.y);
                b = std::max(b, p.y);
            }
            if (!visibleBox(l, t, r, b, s)) continue;
            _tris.clear();
            triangulatePolygon(_pts, _tris);
            if (_tris.empty()) continue;
            Batch& batch = batchFor(nullptr, true, s);
            int base = static_cast<int>(_out.vertices.size() - batch.firstVertex);
            auto cr = static_cast<std::uint8_t>(shape.color >> 16),
                 cg = static_cast<std::uint8_t>(shape.color >> 8),
                 cb = static_cast<std::uint8_t>(shape.color);
            // Coordinates across the shape's box let a backend fill through a one-pixel texture.
            double iw = r > l ? 1 / (r - l) : 0, ih = b > t ? 1 / (b - t) : 0;
            for (const Point& p : _pts)
                _out.vertices.push_back(
                    {float(p.x), float(p.y), cr, cg, cb, a, float((p.x - l) * iw), float((p.y - t) * ih)});
            for (int i : _tris)
                _out.indices.push_back(base + i);
            batch.vertexCount += static_cast<std::uint32_t>(_pts.size());
            batch.indexCount += static_cast<std::uint32_t>(_tris.size());
        }
    }

    // Moves a finished layer list from target pixels to the layer's own corner. Nested layers
    // change position only, since their contents already count from their own corner. dx and dy
    // must be whole numbers, as clips and layers take them cast to int.
    static void translate(DrawList& list, float dx, float dy) {
        for (auto& v : list.vertices) {
            v.x += dx;
            v.y += dy;
        }
        int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        for (auto& b : list.batches) {
            b.clip.x += ix;
            b.clip.y += iy;
        }
        for (auto& l : list.layers) {
            l->x += ix;
            l->y += iy;
        }
    }

    // Builds the object's content as a list of its own, still in target pixels so that culling and
    // clips work as elsewhere, then crops it, shifts it to the origin and adds one quad that draws
    // the result. The returns before the push leave the outer list untouched.
    void layer(const DisplayObject& o, const State& s) {
        auto entry = std::make_unique<LayerEntry>();
        entry->key = &o;
        State inner = s;
        // Alpha and blend are left to the quad; kept here as well they would count twice, and an
        // alpha of 0.5 would end as 0.25.
        inner.alpha = 1;
        inner.blend = DrawBlend::Normal;
        Walker sub(entry->content, _opt);
        sub.content(o, inner);
        DrawList& c = entry->content;
        if (c.empty()) return;

        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
        for (const Vertex& v : c.vertices) {
            l = std::min(l, double(v.x));
            r = std::max(r, double(v.x));
            t = std::min(t, double(v.y));
            b = std::max(b, double(v.y));
        }
        Rect box{l, t, r - l, b - t};
        if (s.clipped)
            box =
                box.intersected({double(s.iclip.x), double(s.iclip.y), double(s.iclip.w), double(s.iclip.h)});
        if (_hasViewport) box = box.intersected(_viewport);
        if (box.isEmpty()) return;
        // Without a viewport nothing else bounds it; keep targets within what a backend can allocate.
        constexpr double kMaxLayer = 8192;
        // Rounded outward to whole pixels: 10.3 to 20.6 becomes 10 to 21, w = 11.
        int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
        int x1 = static_cast<int>(std::ceil(std::min(box.right(), box.x + kMaxLayer)));
        int y1 = static_cast<int>(std::ceil(std::min(box.bottom(), box.y + kMaxLayer)));
        entry->x = x0;
        entry->y = y0;
        entry->w = x1 - x0;
        entry->h = y1 - y0;
        if (entry->w <= 0 || entry->h <= 0) return;
        translate(c, float(-x0), float(-y0));
        if (!o.filters().empty()) {
            entry->filter = combineFilters(o.filters());
            entry->filtered = !entry->filter.isIdentity();
        }

        std::uint8_t a = alphaByte(s.alpha);
        if (a == 0) return;
        int index = static_cast<int>(_out.layers.size());
        _out.layers.push_back(std::move(entry));
        Batch& batch = _out.batches.emplace_back();
        batch.layer = index;
        batch.blend = s.blend;
        batch.clipped = s.clipped;
        if (s.clipped) batch.clip = s.iclip;
        batch.firstVertex = static_cast<std::uint32_t>(_out.vertices.size());
        batch.firstIndex = static_cast<std::uint32_t>(_out.indices.size());
        float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
        _out.vertices.push_back({fx0, fy0, 255, 255, 255, a, 0, 0});
        _out.vertices.push_back({fx1, fy0, 255, 255, 255, a, 1, 0});
        _out.vertices.push_back({fx1, fy1, 255, 255, 255, a, 1, 1});
        _out.vertices.push_back({fx0, fy1, 255, 255, 255, a, 0, 1});
        _out.indices.insert(_out.indices.end(), {0, 1, 2, 0, 2, 3});
        batch.vertexCount = 4;
        batch.indexCount = 6;
    }

    DrawList& _out;
    const DrawOptions& _opt;
    bool _hasViewport = false;
    Rect _viewport;
    std::vector<Point> _pts;
    std::vector<int> _tris;
};

} // namespace

// With contentOnly the root's own visibility, alpha, matrix, clip, blend and filters are all
// passed over, and rootMatrix alone places the content. Otherwise rootMatrix acts as the matrix of
// a parent. Earlier contents of out are lost.
void buildDrawList(const DisplayObject& root, const Matrix& rootMatrix, DrawList& out,
                   const DrawOptions& options) {
    out.clear();
    Walker w(out, options);
    State s;
    s.m = rootMatrix;
    if (options.contentOnly) {
        if (finite(rootMatrix)) w.content(root, s);
    } else {
        w.object(root, s);
    }
}

// ---- what changed between two frames

namespace {

bool sameLayer(const LayerEntry& a, const LayerEntry& b);

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u &&
           a.v == b.v;
}

// Same state and the same triangles, though their vertices may differ.
bool sameShape(const Batch& a, const Batch& b, const DrawList& la, const DrawList& lb) {
    // Vertex values are left out so that changedAreas() can compare them triangle by triangle.
    // Equal counts are checked before the indices, which keeps std::equal inside both lists.
    if (a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend ||
        a.smoothing != b.smoothing || a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)) ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || (a.layer < 0) != (b.layer < 0))
        return false;
    if (a.layer >= 0 && !sameLayer(*la.layers[a.layer], *lb.layers[b.layer])) return false;
    return std::equal(la.indices.begin() + a.firstIndex, la.indices.begin() + a.firstIndex + a.indexCount,
                      lb.indices.begin() + b.firstIndex);
}

// Unlike sameShape() this includes the vertices, so one moved point inside a layer marks the whole
// layer as changed.
bool sameList(const DrawList& a, const DrawList& b) {
    if (a.batches.size() != b.batches.size() || a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.batches.size(); ++i)
        if (!sameShape(a.batches[i], b.batches[i], a, b)) return false;
    return std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), sameVertex);
}

bool sameLayer(const LayerEntry& a, const LayerEntry& b) {
    if (a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h || a.filtered != b.filtered) return false;
    if (a.filtered && !std::equal(std::begin(a.filter.m), std::end(a.filter.m), std::begin(b.filter.m)))
        return false;
    return sameList(a.content, b.content);
}

// Pixels a set of vertices can touch, with a pixel to spare for rounding.
class Box {
  public:
    void add(const Vertex& v) {
        _l = std::min(_l, v.x);
        _t = std::min(_t, v.y);
        _r = std::max(_r, v.x);
        _b = std::max(_b, v.y);
    }
    bool empty() const { return _r < _l; }
    // Widened by a pixel on each side, then cut to the target and the batch's clip: x from 10.2 to
    // 20.7 covers 9 to 22, a width of 13. A box wholly outside gets a width or height of 0, which
    // addArea() drops.
    ClipRect pixels(int width, int height, const Batch& batch) const {
        int l = std::max(0, static_cast<int>(std::floor(_l)) - 1);
        int t = std::max(0, static_cast<int>(std::floor(_t)) - 1);
        int r = std::min(width, static_cast<int>(std::ceil(_r)) + 1);
        int b = std::min(height, static_cast<int>(std::ceil(_b)) + 1);
        if (batch.clipped) {
            l = std::max(l, batch.clip.x);
            t = std::max(t, batch.clip.y);
            r = std::min(r, batch.clip.x + batch.clip.w);
            b = std::min(b, batch.clip.y + batch.clip.h);
        }
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }

  private:
    float _l = 1e30f, _t = 1e30f, _r = -1e30f, _b = -1e30f;
};

bool overlapOrTouch(const ClipRect& a, const ClipRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

ClipRect unite(const ClipRect& a, const ClipRect& b) {
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    int r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, bt - t};
}

// Adds a rectangle, merging whatever it meets; past a few rectangles everything becomes one.
void addArea(std::vector<ClipRect>& areas, ClipRect r) {
    constexpr std::size_t kMaxAreas = 4;
    if (r.w <= 0 || r.h <= 0) return;
    // The grown rectangle may now meet ones already passed, so the search starts over after each
    // merge. erase() invalidates the iterator, hence the break. Each merge removes an entry, so
    // the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = areas.begin(); it != areas.end(); ++it)
            if (overlapOrTouch(*it, r)) {
                r = unite(*it, r);
                areas.erase(it);
                merged = true;
                break;
            }
    }
    areas.push_back(r);
    // A fifth separate area folds them all into their common bounds.
    if (areas.size() > kMaxAreas) {
        for (std::size_t i = 1; i < areas.size(); ++i)
            areas[0] = unite(areas[0], areas[i]);
        areas.resize(1);
    }
}

} // namespace

// Returns rectangles in target pixels that cover the differences; none means nothing within the
// target changed. Batches are paired by position, so a different number of them gives up at once
// and returns the whole target.
std::vector<ClipRect> changedAreas(const DrawList& before, const DrawList& after, int width, int height) {
    std::vector<ClipRect> areas;
    const ClipRect whole{0, 0, width, height};
    if (before.batches.size() != after.batches.size()) return {whole};
    for (std::size_t i = 0; i < after.batches.size(); ++i) {
        const Batch &a = before.batches[i], &b = after.batches[i];
        const Vertex* va = before.vertices.data() + a.firstVertex;
        const Vertex* vb = after.vertices.data() + b.firstVertex;
        // Old and new places both count: the old to wipe what was there, the new to draw.
        if (!sameShape(a, b, before, after)) {
            // Whatever either drew there.
            Box box;
            for (std::uint32_t k = 0; k < a.vertexCount; ++k)
                box.add(va[k]);
            addArea(areas, box.pixels(width, height, a));
            Box box2;
            for (std::uint32_t k = 0; k < b.vertexCount; ++k)
                box2.add(vb[k]);
            addArea(areas, box2.pixels(width, height, b));
            continue;
        }
        // The same triangles: those with a vertex moved or recoloured, where they were and are.
        const int* idx = after.indices.data() + b.firstIndex;
        // Equal shape means equal indices and clip, so one index list and b's clip serve both
        // frames.
        for (std::uint32_t k = 0; k + 2 < b.indexCount; k += 3) {
            const int i0 = idx[k], i1 = idx[k + 1], i2 = idx[k + 2];
            if (sameVertex(va[i0], vb[i0]) && sameVertex(va[i1], vb[i1]) && sameVertex(va[i2], vb[i2]))
                continue;
            Box box;
            for (int j : {i0, i1, i2}) {
                box.add(va[j]);
                box.add(vb[j]);
            }
            addArea(areas, box.pixels(width, height, b));
        }
    }
    return areas;
}

} // namespace velmora::rt
