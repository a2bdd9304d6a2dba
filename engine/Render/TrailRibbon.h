#pragma once

#include "engine/Render/ColorGradient.h"
#include "engine/Render/DrawList.h"

#include <vector>

namespace Mirefold::Engine {

/// How a weapon trail looks: points live `time` seconds; width and colour go from the head
/// (0) to the tail (1).
struct TrailSettings {
    float time = 0.18f;
    float minVertexDistance = 0.05f;  // world units between recorded points
    float width = 0.35f;
    FloatCurve widthOverLength{1.0f, 0.0f};
    ColorGradient color{Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0.0f)};
    BlendMode blend = BlendMode::Additive;
};

/// A ribbon that follows a moving point (a blade's tip): activated, it records points; stopped
/// smoothly, it records no more and the recorded ones fade out over their remaining time.
class TrailRibbon {
public:
    explicit TrailRibbon(TrailSettings settings = {}) : _settings(std::move(settings)) {}

    /// Starts recording afresh from the next step.
    void Activate();
    /// Stops recording; what is there fades out.
    void StopSmoothly() { _emitting = false; }
    /// Stops and clears at once.
    void Clear();

    /// Advances by `deltaSeconds` with the followed point now at `head`.
    void Step(float deltaSeconds, Vector3 head);
    void Submit(DrawList& list, const DrawKey& key) const;

    bool IsEmitting() const { return _emitting; }
    bool IsVisible() const { return _points.size() >= 2; }
    int GetPointCount() const { return static_cast<int>(_points.size()); }

private:
    struct Point {
        Vector3 position;
        float age = 0;
    };

    TrailSettings _settings;
    std::vector<Point> _points;  // oldest first
    bool _emitting = false;
    mutable std::vector<DrawVertex> _vertices;  // submit scratch, kept between frames
    mutable std::vector<std::uint32_t> _indices;
};

}  // namespace Mirefold::Engine
