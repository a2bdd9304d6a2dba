#pragma once

#include "engine/Art/Painter.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace Mirefold::Engine {

/// A fill for a `Sketch` shape: flat, or a linear gradient between two design points.
struct Fill {
    Color from;
    Color to;
    Vector2 start;
    Vector2 end;
    bool gradient = false;

    Fill(Color c) : from(c), to(c) {}
    static Fill Linear(Color from, Color to, Vector2 start, Vector2 end) {
        Fill f(from);
        f.to = to;
        f.start = start;
        f.end = end;
        f.gradient = true;
        return f;
    }
    Color At(Vector2 p) const;
};

/// Paints recipes in their own design units (y up, any origin, rotated and scaled onto the
/// picture), with an optional outline around every shape: the sticker look of item and icon art.
/// Borrows the picture for its lifetime.
class Sketch {
public:
    /// Design point (0, 0) lands on `originPx` (pixels from the top-left); one design unit is
    /// `pixelsPerUnit` pixels; the design is turned by `rotationDegrees` counter-clockwise.
    Sketch(Image& image, Vector2 originPx, float pixelsPerUnit, float rotationDegrees = 0.0f);

    /// Every following shape gets an outline `widthPx` wide; 0 turns it off.
    void SetOutline(float widthPx, Color color) {
        _outlineWidth = widthPx;
        _outlineColor = color;
    }

    void Polygon(std::span<const Vector2> points, const Fill& fill);
    void Polygon(std::initializer_list<Vector2> points, const Fill& fill) {
        Polygon(std::span<const Vector2>(points.begin(), points.size()), fill);
    }
    void Ellipse(Vector2 center, Vector2 radii, const Fill& fill);
    void Circle(Vector2 center, float radius, const Fill& fill) { Ellipse(center, {radius, radius}, fill); }
    void Capsule(Vector2 a, Vector2 b, float radius, const Fill& fill);
    void RoundRect(Vector2 min, Vector2 max, float radius, const Fill& fill);
    void Ring(Vector2 center, float radius, float thickness, const Fill& fill);
    /// A soft radial glow: `color` at the centre fading to clear at `radius`.
    void Glow(Vector2 center, float radius, Color color);

    /// Design → pixel, and back.
    Vector2 ToPixel(Vector2 design) const;
    Vector2 ToDesign(Vector2 pixel) const;

private:
    /// Paints a shape given by its design-unit distance, outline first.
    template <typename Distance>
    void Shape(Vector2 designMin, Vector2 designMax, Distance distance, const Fill& fill);

    Image& _image;
    Painter _painter;
    Vector2 _origin;
    float _scale;
    float _cos, _sin;
    float _outlineWidth = 0;
    Color _outlineColor = Color::Black();
};

/// The outline colour of the drawn icons and items, and the shading they share.
inline constexpr Color Ink = Color(0.07f, 0.07f, 0.10f, 1.0f);
inline Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Color Tint(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace Mirefold::Engine
