/*
 * Draws shapes by measuring the signed distance from each pixel centre to the shape and turning it
 * into coverage. The shape methods work out a bounding box and a distance function and hand both
 * to FillDistance, which clips to the image and blends. Strokes take the absolute distance to an
 * edge and subtract half the thickness. Clear and the vertical gradients skip distances and write
 * whole pixels.
 */
#include "engine/Art/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Mirefold::Engine {
namespace {

// Projects p onto the line through a and b, clamped to the ends. With a = (0, 0), b = (10, 0) and
// p = (13, 4), t is 1.3, clamped to 1, and the result is 5. When a equals b, t stays 0, which
// avoids a division by zero and gives the distance to a.
float SegmentDistance(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = Vector2::Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

Painter::Shader Flat(Color c) {
    return [c](Vector2) { return c; };
}

}  // namespace

void Painter::Clear(Color color) {
    for (int y = 0; y < _image.GetHeight(); ++y)
        for (int x = 0; x < _image.GetWidth(); ++x) _image.SetPixel(x, y, color);
}

void Painter::FillVerticalGradient(Color top, Color bottom) {
    FillVerticalGradient(0, 0, static_cast<float>(_image.GetWidth()), static_cast<float>(_image.GetHeight()),
                         top, bottom);
}

void Painter::FillVerticalGradient(float x, float y, float width, float height, Color top, Color bottom) {
    const int x0 = std::max(0, static_cast<int>(x)),
              x1 = std::min(_image.GetWidth(), static_cast<int>(x + width));
    const int y0 = std::max(0, static_cast<int>(y)),
              y1 = std::min(_image.GetHeight(), static_cast<int>(y + height));
    for (int py = y0; py < y1; ++py) {
        // Samples at the row's centre: with y = 0 and height = 4 the rows get 0.125, 0.375, 0.625
        // and 0.875.
        const Color c = Color::Lerp(top, bottom, height > 1 ? (py + 0.5f - y) / height : 0.0f);
        for (int px = x0; px < x1; ++px) _image.BlendPixel(px, py, c);
    }
}

void Painter::FillDistance(float minX, float minY, float maxX, float maxY,
                           const std::function<float(Vector2)>& distance, const Shader& shader) {
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond the shape.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - 1)));
    const int x1 = std::min(_image.GetWidth(), static_cast<int>(std::ceil(maxX + 1)));
    const int y1 = std::min(_image.GetHeight(), static_cast<int>(std::ceil(maxY + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // Fades over one pixel across the edge: a distance of -0.5 gives full coverage, 0
            // gives half and 0.5 gives none. This holds only for distances in pixels.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage > 0) _image.BlendPixel(x, y, shader(p), coverage);
        }
}

float Painter::PolygonDistance(std::span<const Vector2> points, Vector2 p) {
    if (points.size() < 3) return 1e9f;
    float best = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[j], b = points[i];
        best = std::min(best, SegmentDistance(a, b, p));
        // Even-odd test: each edge crossed by a ray running right from p flips the side. An edge
        // counts only if its ends lie on different sides of p.y, so a horizontal edge never
        // reaches the division by a.y - b.y.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

float Painter::EllipseDistance(Vector2 center, Vector2 radii, Vector2 p) {
    // First-order distance: exact for circles, good enough at the sizes recipes use.
    const Vector2 d = p - center;
    const float rx = std::max(radii.x, 1e-3f), ry = std::max(radii.y, 1e-3f);
    const float k0 = Vector2{d.x / rx, d.y / ry}.Length();
    const float k1 = Vector2{d.x / (rx * rx), d.y / (ry * ry)}.Length();
    // Near the centre k1 goes to zero and the quotient below breaks down, so the shorter radius
    // gives the depth.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    // For a circle of radius 10 and a point 12 from its centre, k0 = 1.2 and k1 = 0.12, so the
    // result is 1.2 * 0.2 / 0.12 = 2.
    return k0 * (k0 - 1.0f) / k1;
}

float Painter::CapsuleDistance(Vector2 a, Vector2 b, float radius, Vector2 p) {
    return SegmentDistance(a, b, p) - radius;
}

float Painter::RoundedRectDistance(float x, float y, float width, float height, float radius, Vector2 p) {
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(width, height));
    const Vector2 half{width * 0.5f, height * 0.5f};
    const Vector2 c{x + half.x, y + half.y};
    // Folds p into one quadrant and measures from the rectangle shrunk by the radius; subtracting
    // the radius at the end grows it back with round corners. For a 10 by 10 square at the origin
    // with radius 2 and p = (12, 5), q is (4, -3) and the result is 4 - 2 = 2.
    const Vector2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

void Painter::FillPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    std::vector<Vector2> copy(points.begin(), points.end());
    FillDistance(
        minX, minY, maxX, maxY, [&](Vector2 p) { return PolygonDistance(copy, p); }, Flat(color));
}

void Painter::StrokePolygon(std::span<const Vector2> points, float thickness, Color color) {
    if (points.size() < 2) return;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    std::vector<Vector2> copy(points.begin(), points.end());
    const float h = thickness * 0.5f;
    FillDistance(
        minX - h, minY - h, maxX + h, maxY + h,
        [&](Vector2 p) { return std::abs(PolygonDistance(copy, p)) - h; }, Flat(color));
}

void Painter::FillEllipse(Vector2 center, Vector2 radii, Color color) {
    FillDistance(
        center.x - radii.x, center.y - radii.y, center.x + radii.x, center.y + radii.y,
        [&](Vector2 p) { return EllipseDistance(center, radii, p); }, Flat(color));
}

void Painter::StrokeCircle(Vector2 center, float radius, float thickness, Color color) {
    // Reaches past the ring's outer edge at radius + thickness / 2, so the box does not cut it.
    const float r = radius + thickness;
    FillDistance(
        center.x - r, center.y - r, center.x + r, center.y + r,
        [&](Vector2 p) { return std::abs((p - center).Length() - radius) - thickness * 0.5f; }, Flat(color));
}

void Painter::FillCapsule(Vector2 a, Vector2 b, float radius, Color color) {
    FillDistance(
        std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
        std::max(a.y, b.y) + radius, [&](Vector2 p) { return CapsuleDistance(a, b, radius, p); },
        Flat(color));
}

void Painter::FillRoundedRect(float x, float y, float width, float height, float radius, Color color) {
    FillDistance(
        x, y, x + width, y + height,
        [&](Vector2 p) { return RoundedRectDistance(x, y, width, height, radius, p); }, Flat(color));
}

void Painter::StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness,
                                Color color) {
    const float h = thickness * 0.5f;
    FillDistance(
        x - h, y - h, x + width + h, y + height + h,
        [&](Vector2 p) { return std::abs(RoundedRectDistance(x, y, width, height, radius, p)) - h; },
        Flat(color));
}

}  // namespace Mirefold::Engine
