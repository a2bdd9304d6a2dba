#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Render/Image.h"

#include <functional>
#include <span>

namespace Mirefold::Engine {

/// Paints anti-aliased shapes into an `Image`, in pixel coordinates from its top-left corner
/// (y down). Every shape is drawn from its signed distance, so edges are smooth at any size and
/// outlines are a band around the same shape. Borrows the image for its own lifetime.
class Painter {
public:
    /// A colour by pixel position (gradients).
    using Shader = std::function<Color(Vector2)>;

    explicit Painter(Image& image) : _image(image) {}

    void Clear(Color color);
    /// A vertical gradient over the rectangle (whole image by default).
    void FillVerticalGradient(Color top, Color bottom);
    void FillVerticalGradient(float x, float y, float width, float height, Color top, Color bottom);

    void FillPolygon(std::span<const Vector2> points, Color color);
    void FillEllipse(Vector2 center, Vector2 radii, Color color);
    void FillCircle(Vector2 center, float radius, Color color) {
        FillEllipse(center, {radius, radius}, color);
    }
    void FillCapsule(Vector2 a, Vector2 b, float radius, Color color);
    void FillRoundedRect(float x, float y, float width, float height, float radius, Color color);
    /// A ring (`thickness` wide, centred on `radius`).
    void StrokeCircle(Vector2 center, float radius, float thickness, Color color);
    /// An outline `thickness` wide along the polygon's edges.
    void StrokePolygon(std::span<const Vector2> points, float thickness, Color color);
    void StrokeRoundedRect(float x, float y, float width, float height, float radius, float thickness,
                           Color color);

    /// The general form: fills where `distance` (pixels, negative inside) is below zero within the
    /// bounding box, coloured by `shader`.
    void FillDistance(float minX, float minY, float maxX, float maxY,
                      const std::function<float(Vector2)>& distance, const Shader& shader);

    /// Signed distances of the basic shapes (negative inside), for `FillDistance`.
    static float PolygonDistance(std::span<const Vector2> points, Vector2 p);
    static float EllipseDistance(Vector2 center, Vector2 radii, Vector2 p);
    static float CapsuleDistance(Vector2 a, Vector2 b, float radius, Vector2 p);
    static float RoundedRectDistance(float x, float y, float width, float height, float radius, Vector2 p);

private:
    Image& _image;
};

}  // namespace Mirefold::Engine
