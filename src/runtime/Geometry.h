/*
 * Plain value types for 2D geometry and colour, computed in doubles. Rectangles are a corner plus
 * a size, matrices carry points and boxes between coordinate spaces, and a colour matrix maps RGBA
 * bytes. Both matrix products apply the right-hand operand first.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::rt {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        // The right and bottom edges are outside, so a point on the border of two adjoining
        // rectangles belongs to just one: from x 0 with width 10, 0 is inside and 10 is not.
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Union that treats an empty rectangle as nothing.
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that are apart or only touch give size zero, never a negative one.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        // Moving by 10 after scaling by 2 gives a = 2 and tx = 10, so x = 3 lands on 16.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A matrix that flattens the plane has no inverse; the all-zero result sends every point
        // to the origin.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is the negated old offset passed through the inverted linear part: scale 2
        // with tx 10 gives scale 0.5 with tx -5, which takes 16 back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect transformRect(const Rect& r) const {
        // Under rotation or mirroring any corner can become the outermost, so all four are mapped
        // and the box around them is returned.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// A 4x5 colour matrix on the 0..255 scale, rows for R, G, B, A; the fifth column is an offset.
struct ColorMatrix {
    double m[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrix& o) const { return std::equal(m, m + 20, o.m); }
    bool isIdentity() const { return *this == ColorMatrix{}; }
    // Applies to straight RGBA bytes in place.
    void applyTo(unsigned char* rgba) const {
        // Every row reads all four channels, so the inputs are copied before the first one is
        // overwritten.
        double in[4] = {double(rgba[0]), double(rgba[1]), double(rgba[2]), double(rgba[3])};
        for (int r = 0; r < 4; ++r) {
            double v = m[r * 5] * in[0] + m[r * 5 + 1] * in[1] + m[r * 5 + 2] * in[2] + m[r * 5 + 3] * in[3] +
                       m[r * 5 + 4];
            rgba[r] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    ColorMatrix operator*(const ColorMatrix& o) const; // this after o
};

inline ColorMatrix ColorMatrix::operator*(const ColorMatrix& o) const {
    ColorMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += m[i * 5 + k] * o.m[k * 5 + j];
            // An offset in o passes through this matrix's factors before its own offset is added:
            // gain 2 and offset 10 after offset 5 gives 2 * 5 + 10 = 20. Nothing is clamped
            // between the two steps, unlike two calls of applyTo.
            if (j == 4) v += m[i * 5 + 4];
            r.m[i * 5 + j] = v;
        }
    }
    return r;
}

} // namespace velmora::rt
