#pragma once

#include <vector>

namespace Mirefold::Engine {

/// One key of an `AnimationCurve`: a value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope of the curve arriving at this key (value per unit of time).
    float inTangent = 0.0f;
    /// Slope of the curve leaving this key.
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A keyed curve evaluated with cubic Hermite segments between its keys. Outside the keys it holds
/// the first or last key's value (also at -inf and +inf); no keys evaluate to 0 and one key to its
/// value everywhere; a time that is not a number reads as the first key's value. An
/// infinite tangent on either side of a segment makes that segment a step (holds its first value).
struct AnimationCurve {
    /// Keys in increasing time; `Evaluate` sorts nothing, content keeps them in order.
    std::vector<Keyframe> keys;

    /// The curve's value at `time`.
    float Evaluate(float time) const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

}  // namespace Mirefold::Engine
