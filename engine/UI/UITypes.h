#pragma once

#include "engine/Core/Vector.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine::UI {

/// A rectangle from its bottom-left corner, y up: canvas units in an element's space, pixels on
/// screen (from the bottom-left corner of the output, like taps and the camera's screen points).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// Edges included, so a point on the border of two rectangles hits both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    /// The overlap; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Space inside a layout group's edges, canvas units.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    static constexpr Padding All(float v) { return {v, v, v, v}; }
};

/// Where content sits in a box: text in a label, children in a layout group.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The alignment as fractions of the box from its bottom-left: x 0, 0.5 or 1; y 1 (upper), 0.5 or 0.
constexpr Vector2 AlignmentFraction(Alignment a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

/// A 2D affine map (rotation, scale, translation): an element's space to the screen.
///   | a c tx |
///   | b d ty |
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr Affine Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Translation, then rotation (degrees, counter-clockwise), then scale, then `-origin`.
    static Affine Compose(Vector2 translation, float degrees, Vector2 scale, Vector2 origin) {
        float cs = 1, sn = 0;
        if (degrees != 0) {
            const float r = degrees * 3.14159265358979f / 180.0f;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        const Affine m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
        return m * Translation({-origin.x, -origin.y});
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    /// The inverse; a map that flattens the plane (zero determinant) inverts to all zeros.
    constexpr Affine Inverse() const {
        const float det = Determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float i = 1.0f / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    /// Keeps axes axis-aligned (no rotation or shear), mirrored or not.
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }
    /// The mean of the two axes' stretch: how many screen pixels a local unit spans.
    float GetUniformScale() const { return std::sqrt(std::abs(Determinant())); }
    /// The screen bounding box of the local rectangle `r`.
    Rect Bounds(const Rect& r) const {
        const Vector2 p[4] = {Apply({r.x, r.y}), Apply({r.XMax(), r.y}), Apply({r.XMax(), r.YMax()}),
                              Apply({r.x, r.YMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace Mirefold::Engine::UI
