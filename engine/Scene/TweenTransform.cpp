/*
 * Builds tweens that drive a transform's position, rotation or scale. Each builder gives the
 * current context's manager a getter and a setter that share a plain pointer to the transform,
 * then passes the new tween through one helper that sets its target and its life link. Whole
 * vectors and single coordinates go through two templates, while rotations, shakes and paths
 * supply their own closures. The target is what killing by transform matches, and the link is what
 * lets the closures hold a bare pointer.
 */
#include "engine/Scene/TweenTransform.h"

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/TweenSystem.h"

#include <cmath>

namespace Mirefold::Engine {

namespace {

// Every builder must return through here. A tween that skipped it would not be found by Kill, and
// its closures could be called after the transform is gone. The target is the Transform's own
// address, the same pointer Kill passes, so the two must stay in step.
Tween Tie(Tween tween, Transform& transform) {
    return tween.SetTarget(&transform).SetLink(transform.GetSceneObject().GetHandle());
}

using GetVector = Vector3 (Transform::*)() const;
using SetVector = void (Transform::*)(Vector3);

/// A tween of the whole vector that `Get` reads and `Set` writes (a position or the scale).
template <GetVector Get, SetVector Set>
Tween VectorTo(Transform& transform, Vector3 end, float duration) {
    // Get and Set are template arguments, so the closures capture nothing but the pointer.
    Transform* t = &transform;
    return Tie(TweenSystem::Current().ToVector3([t] { return (t->*Get)(); }, [t](Vector3 v) { (t->*Set)(v); },
                                                end, duration),
               transform);
}

/// A tween of one coordinate of that vector; the others keep whatever they are at each step.
template <GetVector Get, SetVector Set, float Vector3::*Axis>
Tween AxisTo(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return Tie(TweenSystem::Current().ToFloat([t] { return (t->*Get)().*Axis; },
                                              [t](float value) {
                                                  // The vector is read again on each write instead of
                                                  // being remembered from the start. That lets an x
                                                  // tween and a y tween of the same position run
                                                  // together, or other code move the remaining axes,
                                                  // without one undoing the other.
                                                  Vector3 v = (t->*Get)();
                                                  v.*Axis = value;
                                                  (t->*Set)(v);
                                              },
                                              end, duration),
               transform);
}

/// `degrees` brought into [-180, 180).
float WrapDegrees(float degrees) {
    // Infinity and NaN have no place on the circle; zero makes the rotation getters below start at
    // the end angle.
    if (!std::isfinite(degrees)) return 0.0f;
    // Shifting by 180 before the remainder and back afterwards centres the range on zero: 270
    // becomes 450, then 90, then -90.
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so negative input needs one more turn: -190
    // becomes -10, then 350, and the result is 170.
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

}  // namespace

Tween TweenTransform::MoveTo(Transform& transform, Vector3 end, float duration) {
    return VectorTo<&Transform::GetPosition, &Transform::SetPosition>(transform, end, duration);
}

Tween TweenTransform::MoveXTo(Transform& transform, float endX, float duration) {
    return AxisTo<&Transform::GetPosition, &Transform::SetPosition, &Vector3::x>(transform, endX, duration);
}

Tween TweenTransform::MoveYTo(Transform& transform, float endY, float duration) {
    return AxisTo<&Transform::GetPosition, &Transform::SetPosition, &Vector3::y>(transform, endY, duration);
}

Tween TweenTransform::MoveLocalTo(Transform& transform, Vector3 end, float duration) {
    return VectorTo<&Transform::GetLocalPosition, &Transform::SetLocalPosition>(transform, end, duration);
}

Tween TweenTransform::MoveLocalXTo(Transform& transform, float endX, float duration) {
    return AxisTo<&Transform::GetLocalPosition, &Transform::SetLocalPosition, &Vector3::x>(transform, endX,
                                                                                           duration);
}

Tween TweenTransform::MoveLocalYTo(Transform& transform, float endY, float duration) {
    return AxisTo<&Transform::GetLocalPosition, &Transform::SetLocalPosition, &Vector3::y>(transform, endY,
                                                                                           duration);
}

Tween TweenTransform::ScaleTo(Transform& transform, Vector3 end, float duration) {
    return VectorTo<&Transform::GetLocalScale, &Transform::SetLocalScale>(transform, end, duration);
}

Tween TweenTransform::ScaleTo(Transform& transform, float uniform, float duration) {
    // The braced list can only match the Vector3 overload, so this does not call itself.
    return ScaleTo(transform, {uniform, uniform, uniform}, duration);
}

Tween TweenTransform::RotateTo(Transform& transform, float degrees, float duration) {
    // With the object at 350 degrees and an end of 10, the difference of 340 wraps to -20, so the
    // start is read as -10 and the tween turns 20 degrees forward instead of 340 back. Only the
    // start is shifted by whole turns; the end stays exactly as the caller gave it.
    Transform* t = &transform;
    // The start is read as the angle nearest the end, so the turn takes the short way.
    return Tie(TweenSystem::Current().ToFloat(
                   [t, degrees] { return degrees + WrapDegrees(t->GetRotation() - degrees); },
                   [t](float r) { t->SetRotation(r); }, degrees, duration),
               transform);
}

Tween TweenTransform::RotateLocalTo(Transform& transform, float degrees, float duration) {
    Transform* t = &transform;
    // Same short-way start as RotateTo, but measured and written relative to the parent.
    return Tie(TweenSystem::Current().ToFloat(
                   [t, degrees] { return degrees + WrapDegrees(t->GetLocalRotation() - degrees); },
                   [t](float r) { t->SetLocalRotation(r); }, degrees, duration),
               transform);
}

Tween TweenTransform::ShakePosition(Transform& transform, float duration, const ShakeSettings& settings) {
    Transform* t = &transform;
    return Tie(TweenSystem::Current().Shake([t] { return t->GetLocalPosition(); },
                                            [t](Vector3 v) { t->SetLocalPosition(v); }, duration, settings),
               transform);
}

Tween TweenTransform::ShakeRotation(Transform& transform, float duration, float strengthDegrees, int vibrato,
                                    float randomness, bool fadeOut) {
    Transform* t = &transform;
    // The manager shakes vectors, so the angle travels in z. Strength is zero on x and y, and the
    // setter reads only z. Settings not assigned here keep their defaults.
    ShakeSettings settings;
    settings.strength = {0, 0, strengthDegrees};
    settings.vibrato = vibrato;
    settings.randomness = randomness;
    settings.fadeOut = fadeOut;
    return Tie(TweenSystem::Current().Shake([t] { return Vector3(0, 0, t->GetLocalRotation()); },
                                            [t](Vector3 v) { t->SetLocalRotation(v.z); }, duration, settings),
               transform);
}

Tween TweenTransform::ShakeScale(Transform& transform, float duration, const ShakeSettings& settings) {
    Transform* t = &transform;
    return Tie(TweenSystem::Current().Shake([t] { return t->GetLocalScale(); },
                                            [t](Vector3 v) { t->SetLocalScale(v); }, duration, settings),
               transform);
}

Tween TweenTransform::Path(Transform& transform, std::vector<BezierSegment> segments, float duration,
                           int resolution, bool local) {
    Transform* t = &transform;
    TweenManager& manager = TweenSystem::Current();
    // Only the chosen branch of the conditional runs, so the segments are moved once. Getter and
    // setter must use the same space, or the path would start from a position in one space and be
    // written in the other.
    Tween tween =
        local
            ? manager.Path([t] { return t->GetLocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                           std::move(segments), duration, resolution)
            : manager.Path([t] { return t->GetPosition(); }, [t](Vector3 v) { t->SetPosition(v); },
                           std::move(segments), duration, resolution);
    return Tie(tween, transform);
}

int TweenTransform::Kill(Transform& transform, bool complete) {
    return TweenSystem::Current().KillTarget(&transform, complete);
}

}  // namespace Mirefold::Engine
