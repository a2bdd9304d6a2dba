#pragma once

#include "engine/Core/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// How a value goes from one key to the next: straight, held until the next key, or along a
/// cubic Bézier easing curve from (0, 0) to (1, 1) with two control points (time, value).
enum class CurveType { Linear, Stepped, Bezier };

/// The curve from one key to the next. A Bézier curve is tabulated at load as values at equal
/// steps of time, so that evaluating it is a lookup and a blend.
struct KeyCurve {
    static constexpr int Steps = 16;
    CurveType type = CurveType::Linear;
    std::array<float, Steps + 1> values{};

    static KeyCurve MakeBezier(float cx1, float cy1, float cx2, float cy2);
    /// The eased fraction in [0, 1] (a Bézier may leave it) at `fraction` of the way between keys.
    float Evaluate(float fraction) const {
        if (type == CurveType::Linear) return fraction;
        if (type == CurveType::Stepped) return 0.0f;
        float at = fraction * static_cast<float>(Steps);
        int step = at <= 0.0f ? 0 : (at >= static_cast<float>(Steps) ? Steps - 1 : static_cast<int>(at));
        float blend = at - static_cast<float>(step);
        return values[static_cast<std::size_t>(step)] +
               (values[static_cast<std::size_t>(step) + 1] - values[static_cast<std::size_t>(step)]) * blend;
    }
};

/// Keys of one channel of one bone, in time order. Rotations are degrees added to the set-up
/// rotation; translations are offsets added to the set-up position; scales multiply it.
struct BoneTimeline {
    enum class Channel { Rotate, Translate, Scale };
    Channel channel = Channel::Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<Vector2> values;   // rotation keys use x only
    std::vector<KeyCurve> curves;  // curves[i] leads from key i to key i + 1

    /// The value at `time` seconds (held before the first and after the last key).
    Vector2 Sample(float time) const;
};

/// The attachment a slot shows from each key on; an empty name shows nothing.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;
};

/// An animation event: its name and values as keyed (defaults from the skeleton's event list).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// The drawing order from each key on, as slot indices, first drawn first.
struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;
};

/// A named animation: its duration in seconds and its timelines.
struct Animation {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<AnimationEvent> events;  // sorted by time
    DrawOrderTimeline drawOrder;
};

/// Index of the last key at or before `time` in sorted `times`, or -1 before the first key.
int FindKey(const std::vector<float>& times, float time);

}  // namespace Mirefold::Engine
