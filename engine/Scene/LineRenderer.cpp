/*
 * Submits a polyline to the draw list as one line with a peak width and a relative width curve.
 * Points in local space are first taken to the world in `_scratch`, whose storage is reused
 * between frames.
 */
#include "engine/Scene/LineRenderer.h"

#include "engine/Core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

void LineRenderer::SetPosition(std::size_t index, Vector3 position) {
    if (index >= points.size()) points.resize(index + 1);
    points[index] = position;
}

void LineRenderer::Submit(DrawList& list, RenderSystem&) {
    if (points.size() < 2) return;
    const float width = std::max(std::fabs(startWidth), std::fabs(endWidth));
    // Also guards the divisions below. Widths 0.1 and 0.4 give a width of 0.4 and a curve from
    // 0.25 to 1.
    if (width <= 0.0f) return;
    const FloatCurve widthCurve(std::fabs(startWidth) / width, std::fabs(endWidth) / width);
    std::span<const Vector3> drawn = points;
    if (!useWorldSpace && GetSceneObject()) {
        const Transform& transform = GetTransform();
        _scratch.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) _scratch[i] = transform.TransformPoint(points[i]);
        drawn = _scratch;
    }
    list.AddLine(GetDrawKey(), drawn, width, colorGradient, widthCurve);
}

}  // namespace Mirefold::Engine
