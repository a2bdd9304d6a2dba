#pragma once

#include "engine/Core/Vector.h"
#include "engine/Tween/TweenManager.h"

#include <vector>

namespace Mirefold::Engine {

class Transform;

/// One-line tweens of a transform on the current context's tween manager. Each is marked with
/// the transform as its target (`Kill(transform)` stops them) and tied to its object's life: once
/// the object is destroyed the tween dies without touching it. End values are absolute (use
/// `SetRelative` for "by"); positions in world units, rotations in degrees about z. Start values
/// are read when the tween's delay ends.
class TweenTransform {
public:
    static Tween MoveTo(Transform& transform, Vector3 end, float duration);
    static Tween MoveXTo(Transform& transform, float endX, float duration);
    static Tween MoveYTo(Transform& transform, float endY, float duration);
    static Tween MoveLocalTo(Transform& transform, Vector3 end, float duration);
    static Tween MoveLocalXTo(Transform& transform, float endX, float duration);
    static Tween MoveLocalYTo(Transform& transform, float endY, float duration);
    /// The local scale.
    static Tween ScaleTo(Transform& transform, Vector3 end, float duration);
    static Tween ScaleTo(Transform& transform, float uniform, float duration);
    /// The world (or local) rotation, the short way round.
    static Tween RotateTo(Transform& transform, float degrees, float duration);
    static Tween RotateLocalTo(Transform& transform, float degrees, float duration);
    /// Shakes the local position around where it is (see `ShakeSettings`); it ends where it began.
    static Tween ShakePosition(Transform& transform, float duration, const ShakeSettings& settings = {});
    /// Shakes the local rotation by up to `strengthDegrees` either way.
    static Tween ShakeRotation(Transform& transform, float duration, float strengthDegrees, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local scale by up to `settings.strength` per axis.
    static Tween ShakeScale(Transform& transform, float duration, const ShakeSettings& settings = {});
    /// Moves the world (or, with `local`, the local) position along cubic Bézier segments from
    /// where it is, at constant speed.
    static Tween Path(Transform& transform, std::vector<BezierSegment> segments, float duration,
                      int resolution = 10, bool local = false);

    /// Kills every tween whose target is `transform`; returns how many.
    static int Kill(Transform& transform, bool complete = false);
};

}  // namespace Mirefold::Engine
