/*
 * Plays skeleton animations and draws the resulting pose. The animation system calls
 * `StepAnimation`, which advances the tracks, applies them to the skeleton and refreshes the
 * bones' world transforms; `Submit` later turns that pose into draw items. The skeleton and its
 * state are set and cleared together, so checking the skeleton is enough to guard both. Bones live
 * in skeleton space, and the world queries map them through the owning object's transform.
 */
#include "engine/Scene/SkeletonAnimation.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Render/SkeletonSubmit.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonCache.h"

#include <cmath>

namespace Mirefold::Engine {

SkeletonAnimation::SkeletonAnimation() {
    AnimationSystem::Register(*this, *this, AnimationPhase::Skeletons);
}

SkeletonAnimation::SkeletonAnimation(std::string_view skeletonName) {
    AnimationSystem::Register(*this, *this, AnimationPhase::Skeletons);
    Initialize(skeletonName);
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) {
    AnimationSystem::Register(*this, *this, AnimationPhase::Skeletons);
    Initialize(std::move(data));
}

SkeletonAnimation::~SkeletonAnimation() {
    AnimationSystem::Unregister(*this);
}

bool SkeletonAnimation::Initialize(std::string_view skeletonName) {
    std::shared_ptr<const SkeletonData> data;
    if (Engine::TryCurrent()) data = SkeletonCache::Get().Load(skeletonName);
    // A failed load also drops the figure shown before, so the component never keeps a stale
    // skeleton under a new name.
    if (!data) {
        Log::Error("SkeletonAnimation: no skeleton \"" + std::string(skeletonName) + "\"");
        _skeleton.reset();
        _state.reset();
        return false;
    }
    Initialize(std::move(data));
    return true;
}

void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        _skeleton.reset();
        _state.reset();
        return;
    }
    // The skeleton takes its copy of the pointer first, because the next line moves it away.
    _skeleton.emplace(data);
    _state = std::make_unique<AnimationState>(std::move(data));
    // A flip chosen earlier, even while the figure was empty, carries over to the new skeleton.
    _skeleton->scaleX = _flipX ? -1.0f : 1.0f;
    _skeleton->SetToSetupPose();
    _skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Step(float deltaSeconds) {
    if (!_skeleton) return;
    _state->Update(deltaSeconds * timeScale);
    ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
    if (!_skeleton) return;
    _state->Apply(*_skeleton);
    // Tracks change the bones' local values, so world transforms must be recomputed before
    // anything reads or draws them.
    _skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::SetFlipX(bool flipped) {
    _flipX = flipped;
    if (!_skeleton) return;
    // Only the sign changes, so repeating a call does nothing more: a scale of -1.5 unflipped
    // becomes 1.5.
    _skeleton->scaleX = std::fabs(_skeleton->scaleX) * (flipped ? -1.0f : 1.0f);
    _skeleton->UpdateWorldTransform();
}

const Bone* SkeletonAnimation::FindBone(std::string_view name) const {
    return _skeleton ? _skeleton->FindBone(name) : nullptr;
}

Vector3 SkeletonAnimation::GetBoneWorldPosition(std::string_view name) const {
    if (const Bone* bone = FindBone(name)) return GetBoneWorldPosition(*bone);
    return GetSceneObject() ? GetTransform().GetPosition() : Vector3{};
}

Vector3 SkeletonAnimation::GetBoneWorldPosition(const Bone& bone) const {
    const Vector2 p = bone.GetWorldPosition();
    return GetSceneObject() ? GetTransform().TransformPoint({p.x, p.y, 0}) : Vector3{p.x, p.y, 0};
}

float SkeletonAnimation::GetBoneWorldRotation(const Bone& bone) const {
    Vector2 axis{bone.world.a, bone.world.c};  // the bone's x axis in skeleton space
    // Turning the axis into world space before taking its angle accounts for mirroring: (1, 0)
    // under an object mirrored in x becomes (-1, 0), or 180 degrees.
    if (GetSceneObject()) axis = GetTransform().TransformVector({axis.x, axis.y, 0}).XY();
    return std::atan2(axis.y, axis.x) * 57.29577951308232f;
}

bool SkeletonAnimation::IsMirrored() const {
    const bool objectMirrored = GetSceneObject() && GetTransform().IsMirrored();
    // Two mirrorings cancel out, so exactly one must hold.
    return _flipX != objectMirrored;
}

void SkeletonAnimation::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!manualStepping) Step(useUnscaledTime ? unscaledDeltaTime : deltaTime);
}

void SkeletonAnimation::Submit(DrawList& list, RenderSystem& system) {
    if (!_skeleton) return;
    _skeleton->BuildDrawList(_drawList);
    SubmitSkeleton(list, _drawList, GetDrawKey(), &system.GetSpriteFactory(), color, GetWorldTransform2D());
}

}  // namespace Mirefold::Engine
