#pragma once

#include "engine/Art/Sketch.h"

#include <initializer_list>
#include <span>
#include <string>

namespace Mirefold::Engine {

class SvgElement;

/// The vector twin of `Sketch`: the same calls, in the same design units and with the same
/// outlines, written as SVG elements instead of painted pixels, so that one recipe gives both a
/// bitmap and a scalable picture. Coordinates are those of a `sizePx` × `sizePx` picture.
class SvgSketch {
public:
    /// Design point (0, 0) lands on `originPx` (pixels from the top-left); one design unit is
    /// `pixelsPerUnit` pixels.
    SvgSketch(int sizePx, Vector2 originPx, float pixelsPerUnit);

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

    Vector2 ToPixel(Vector2 design) const;

    /// The whole document so far, from `<svg>` to `</svg>`.
    std::string GetDocument() const;

private:
    /// A fresh id for a gradient.
    std::string NextId();
    /// The paint of `fill` for a fill or stroke attribute: its colour, or a gradient defined on the
    /// spot.
    std::string Paint(const Fill& fill);
    /// Writes the shape `geometry` (an element with its position and size), its outline first when
    /// one is set. `lineWidth` is 0 for an area shape, else the width of the stroke it is drawn as.
    void Emit(const SvgElement& geometry, float lineWidth, const Fill& fill);

    int _size;
    Vector2 _origin;
    float _scale;
    float _outlineWidth = 0;
    Color _outlineColor = Color::Black();
    int _nextId = 0;
    std::string _body;
};

}  // namespace Mirefold::Engine
