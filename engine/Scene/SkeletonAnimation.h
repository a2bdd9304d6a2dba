#pragma once

#include "engine/Core/Color.h"
#include "engine/Scene/AnimationSystem.h"
#include "engine/Scene/RendererComponent.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonDrawList.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Mirefold::Engine {

/// An animated figure: a `Skeleton` and its `AnimationState` over shared `SkeletonData` (loaded by
/// name through the context's `SkeletonCache`), posed in its object's space. Every frame at the
/// animation stage it advances by the scaled delta (unscaled with `useUnscaledTime`) times
/// `timeScale`, applies the tracks and updates the bones, unless `manualStepping` is set, in which
/// case its owner calls `Step`. The pose is drawn as silhouettes and pictures (see
/// `SubmitSkeleton`) mapped through the object's world transform. Without data it does nothing.
class SkeletonAnimation : public RendererComponent, public Animated {
public:
    float timeScale = 1.0f;
    bool manualStepping = false;
    bool useUnscaledTime = false;
    /// Multiplies every piece's colour when drawn (fades).
    Color color = Color::White();

    /// An empty figure; `Initialize` gives it a skeleton.
    SkeletonAnimation();
    /// Loads skeleton `skeletonName` ("content/Skeletons/<name>.json").
    explicit SkeletonAnimation(std::string_view skeletonName);
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    /// Rebuilds the figure from skeleton `skeletonName` in its set-up pose; false (logged) when
    /// it cannot be loaded, which leaves the figure empty.
    bool Initialize(std::string_view skeletonName);
    void Initialize(std::shared_ptr<const SkeletonData> data);
    bool IsValid() const { return _skeleton.has_value(); }

    /// Null until initialised. Valid as long as this component lives and is not re-initialised.
    Skeleton* GetSkeleton() { return _skeleton ? &*_skeleton : nullptr; }
    const Skeleton* GetSkeleton() const { return _skeleton ? &*_skeleton : nullptr; }
    AnimationState* GetState() { return _state.get(); }

    /// Advances the tracks by `deltaSeconds` × `timeScale`, then poses the bones.
    void Step(float deltaSeconds);
    /// Poses the bones from the tracks as they stand, without advancing them.
    void ApplyPose();

    /// Mirrors the figure horizontally (it faces the other way); the bones update at once.
    void SetFlipX(bool flipped);
    bool GetFlipX() const { return _flipX; }

    /// Null when there is no such bone.
    const Bone* FindBone(std::string_view name) const;
    /// A bone's origin in the world (the object's z), or the object's position for an unknown bone.
    Vector3 GetBoneWorldPosition(std::string_view name) const;
    Vector3 GetBoneWorldPosition(const Bone& bone) const;
    /// The world rotation of a bone's x axis in degrees (mirrored figures give the mirrored angle).
    float GetBoneWorldRotation(const Bone& bone) const;
    /// Whether the figure is drawn mirrored (its own flip and its object's mirroring combined).
    bool IsMirrored() const;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    void Submit(DrawList& list, RenderSystem& system) override;

private:
    std::optional<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    SkeletonDrawList _drawList;  // refilled in place each drawn frame
    bool _flipX = false;
};

}  // namespace Mirefold::Engine
