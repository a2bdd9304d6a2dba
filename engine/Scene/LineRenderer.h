#pragma once

#include "engine/Core/Vector.h"
#include "engine/Render/ColorGradient.h"
#include "engine/Scene/RendererComponent.h"

#include <span>
#include <vector>

namespace Mirefold::Engine {

/// A polyline through `points`: world positions with `useWorldSpace`, else points of the object's
/// local space. Its width goes from `startWidth` to `endWidth` (world units) and its colour follows
/// `colorGradient` along its length. Fewer than two points draw nothing.
class LineRenderer : public RendererComponent {
public:
    std::vector<Vector3> points;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    ColorGradient colorGradient{Color::White()};

    void SetPositions(std::span<const Vector3> positions) {
        points.assign(positions.begin(), positions.end());
    }
    /// Sets point `index`, growing the line when needed.
    void SetPosition(std::size_t index, Vector3 position);
    std::size_t GetPositionCount() const { return points.size(); }

    /// The colours at the two ends; setting them makes the gradient a blend between the two.
    Color GetStartColor() const { return colorGradient.Evaluate(0.0f); }
    Color GetEndColor() const { return colorGradient.Evaluate(1.0f); }
    void SetColors(Color start, Color end) { colorGradient = ColorGradient(start, end); }
    /// Both ends' colour (colour tweens).
    Color GetColor() const { return GetStartColor(); }
    void SetColor(Color color) { SetColors(color, color); }

    void Submit(DrawList& list, RenderSystem& system) override;

private:
    std::vector<Vector3> _scratch;  // local points taken to the world, kept between frames
};

}  // namespace Mirefold::Engine
