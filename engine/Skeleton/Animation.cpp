#include "engine/Skeleton/Animation.h"

#include <algorithm>

namespace Mirefold::Engine {

KeyCurve KeyCurve::MakeBezier(float cx1, float cy1, float cx2, float cy2) {
    KeyCurve curve;
    curve.type = CurveType::Bezier;
    // Times must grow along the curve, so the control points stay within the key's span.
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    auto point = [&](double u, double a, double b) {
        double v = 1.0 - u;
        return 3.0 * v * v * u * a + 3.0 * v * u * u * b + u * u * u;
    };
    for (int i = 0; i <= Steps; ++i) {
        double x = static_cast<double>(i) / Steps;
        double low = 0.0, high = 1.0;
        for (int k = 0; k < 40; ++k) {  // the curve's parameter where its time is x
            double mid = (low + high) / 2.0;
            (point(mid, cx1, cx2) < x ? low : high) = mid;
        }
        curve.values[static_cast<std::size_t>(i)] = static_cast<float>(point((low + high) / 2.0, cy1, cy2));
    }
    return curve;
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
    const float* keys = times.data();
    const std::size_t last = times.size() - 1;
    if (time <= keys[0]) return values[0];
    if (time >= keys[last]) return values[last];
    std::size_t k = 0;
    while (keys[k + 1] <= time) ++k;
    float fraction = (time - keys[k]) / (keys[k + 1] - keys[k]);  // keys strictly apart here
    float eased = curves[k].Evaluate(fraction);
    Vector2 from = values[k], to = values[k + 1];
    return from + (to - from) * eased;
}

}  // namespace Mirefold::Engine
