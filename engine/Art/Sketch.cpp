/*
 * Maps shapes from a rotated, scaled, y-up design space onto an image. The shape methods give
 * Shape a box and a distance function in design units; Shape turns the box into pixels, and for
 * each pixel goes back through ToDesign to measure the distance and pick the fill colour. The
 * outline settings are shared state that applies to shapes drawn after they are set. Glow takes
 * its own path, straight to the image and without an outline.
 */
#include "engine/Art/Sketch.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

Color Fill::At(Vector2 p) const {
    if (!gradient) return from;
    const Vector2 d = end - start;
    const float len2 = Vector2::Dot(d, d);
    // Projects p onto the gradient line: from (0, 0) to (0, 10), the point (5, 2.5) gives 25 / 100
    // = 0.25. Points beyond the ends keep the end colours, and equal ends give `from`.
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - start, d) / len2, 0.0f, 1.0f) : 0.0f;
    return Color::Lerp(from, to, t);
}

Sketch::Sketch(Image& image, Vector2 originPx, float pixelsPerUnit, float rotationDegrees)
    : _image(image), _painter(image), _origin(originPx), _scale(pixelsPerUnit) {
    const float r = rotationDegrees * 3.14159265358979f / 180.0f;
    _cos = std::cos(r);
    _sin = std::sin(r);
}

Vector2 Sketch::ToPixel(Vector2 d) const {
    // Turns first, then scales and flips y. At 90 degrees, scale 10 and origin (50, 50), the
    // design point (1, 0) turns to (0, 1) and lands on pixel (50, 40).
    const Vector2 r{_cos * d.x - _sin * d.y, _sin * d.x + _cos * d.y};
    return {_origin.x + r.x * _scale, _origin.y - r.y * _scale};
}

Vector2 Sketch::ToDesign(Vector2 p) const {
    // Undoes ToPixel in reverse order, turning back by the opposite angle; the scale must not be
    // zero.
    const Vector2 r{(p.x - _origin.x) / _scale, (_origin.y - p.y) / _scale};
    return {_cos * r.x + _sin * r.y, -_sin * r.x + _cos * r.y};
}

template <typename Distance>
void Sketch::Shape(Vector2 designMin, Vector2 designMax, Distance distance, const Fill& fill) {
    // Bounding box of the rotated design box, grown by the outline.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 c :
         {designMin, Vector2{designMax.x, designMin.y}, designMax, Vector2{designMin.x, designMax.y}}) {
        const Vector2 p = ToPixel(c);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    const float grow = _outlineWidth + 1;
    // Rotation and even scaling keep the shape's proportions, so multiplying by the scale is
    // enough to give FillDistance the pixels it expects.
    auto pixelDistance = [&](Vector2 p) { return distance(ToDesign(p)) * _scale; };
    if (_outlineWidth > 0) {
        const Color outline = _outlineColor;
        // Lowering the distance by the outline width, in pixels whatever the scale, widens the
        // whole shape. This pass also covers the inside, so it must come before the fill, and a
        // translucent fill shows the outline colour through it.
        _painter.FillDistance(
            minX - grow, minY - grow, maxX + grow, maxY + grow,
            [&](Vector2 p) { return pixelDistance(p) - _outlineWidth; },
            [outline](Vector2) { return outline; });
    }
    _painter.FillDistance(minX, minY, maxX, maxY, pixelDistance,
                          [&](Vector2 p) { return fill.At(ToDesign(p)); });
}

void Sketch::Polygon(std::span<const Vector2> points, const Fill& fill) {
    if (points.size() < 3) return;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<Vector2> copy(points.begin(), points.end());
    Shape(
        lo, hi, [&](Vector2 p) { return Painter::PolygonDistance(copy, p); }, fill);
}

void Sketch::Ellipse(Vector2 c, Vector2 r, const Fill& fill) {
    Shape(
        c - r, c + r, [&](Vector2 p) { return Painter::EllipseDistance(c, r, p); }, fill);
}

void Sketch::Capsule(Vector2 a, Vector2 b, float radius, const Fill& fill) {
    const Vector2 lo{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius};
    const Vector2 hi{std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
    Shape(
        lo, hi, [&](Vector2 p) { return Painter::CapsuleDistance(a, b, radius, p); }, fill);
}

void Sketch::RoundRect(Vector2 min, Vector2 max, float radius, const Fill& fill) {
    Shape(
        min, max,
        [&](Vector2 p) {
            return Painter::RoundedRectDistance(min.x, min.y, max.x - min.x, max.y - min.y, radius, p);
        },
        fill);
}

void Sketch::Ring(Vector2 c, float radius, float thickness, const Fill& fill) {
    const Vector2 r{radius + thickness, radius + thickness};
    Shape(
        c - r, c + r, [&](Vector2 p) { return std::abs((p - c).Length() - radius) - thickness * 0.5f; },
        fill);
}

void Sketch::Glow(Vector2 center, float radius, Color color) {
    const Vector2 a = ToPixel(center);
    const float rp = radius * _scale;
    for (int y = std::max(0, int(a.y - rp)); y < std::min(_image.GetHeight(), int(a.y + rp) + 1); ++y)
        for (int x = std::max(0, int(a.x - rp)); x < std::min(_image.GetWidth(), int(a.x + rp) + 1); ++x) {
            const float d = (Vector2{x + 0.5f, y + 0.5f} - a).Length() / rp;
            // Squared falloff: halfway to the radius the weight is 0.5 * 0.5 = 0.25.
            if (d < 1) _image.BlendPixel(x, y, color, (1 - d) * (1 - d));
        }
}

}  // namespace Mirefold::Engine
