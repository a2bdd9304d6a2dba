#include "engine/Skeleton/Animation.h"

#include <algorithm>

namespace Mirefold::Engine {

KeyCurve KeyCurve::MakeBezier(float cx1, float cy1, float cx2, float cy2) {
    KeyCurve curve;
    curve.type = CurveType::Bezier;
    // Times must grow along the curve, so the control points stay within the key's span.
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    for (int i = 0; i < Samples; ++i) {
        float u = static_cast<float>(i + 1) / static_cast<float>(Samples + 1);
        float v = 1.0f - u;
        float a = 3.0f * v * v * u, b = 3.0f * v * u * u, c = u * u * u;
        curve.samples[static_cast<std::size_t>(i)] = {a * cx1 + b * cx2 + c, a * cy1 + b * cy2 + c};
    }
    return curve;
}

float KeyCurve::Evaluate(float fraction) const {
    if (type == CurveType::Linear) return fraction;
    if (type == CurveType::Stepped) return 0.0f;
    Vector2 previous{0.0f, 0.0f};
    for (const Vector2& point : samples) {
        if (point.x >= fraction) {
            float span = point.x - previous.x;
            float t = span > 0.0f ? (fraction - previous.x) / span : 0.0f;
            return previous.y + (point.y - previous.y) * t;
        }
        previous = point;
    }
    float span = 1.0f - previous.x;
    float t = span > 0.0f ? (fraction - previous.x) / span : 1.0f;
    return previous.y + (1.0f - previous.y) * t;
}

int FindKey(const std::vector<float>& times, float time) {
    // Timelines have a handful of keys: a forward scan beats a binary search.
    int count = static_cast<int>(times.size());
    if (count == 0 || time < times[0]) return -1;
    int i = 0;
    while (i + 1 < count && times[static_cast<std::size_t>(i) + 1] <= time) ++i;
    return i;
}

Vector2 BoneTimeline::Sample(float time) const {
    int key = FindKey(times, time);
    if (key < 0) return values.front();
    std::size_t k = static_cast<std::size_t>(key);
    if (k + 1 >= times.size()) return values[k];
    float span = times[k + 1] - times[k];
    float fraction = span > 0.0f ? (time - times[k]) / span : 1.0f;
    float eased = curves[k].Evaluate(fraction);
    Vector2 from = values[k], to = values[k + 1];
    return from + (to - from) * eased;
}

}  // namespace Mirefold::Engine
