#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Scene/AnimationSystem.h"
#include "engine/Scene/SkeletonAnimation.h"

#include <cstddef>
#include <string>

namespace Mirefold::Engine {

/// Keeps its object on a bone of a figure: every frame, after the figures are posed, it moves to
/// the bone's world position (keeping its own depth) and, when asked, turns with the bone and
/// mirrors with the figure. A figure that is gone, or a bone it lacks, leaves the object where it is.
class BoneFollower : public Component, public Animated {
public:
    Handle<SkeletonAnimation> skeleton;
    std::string boneName;
    bool followRotation = true;
    /// Mirrors the object's local x scale while the figure is mirrored.
    bool followFlip = false;

    BoneFollower();
    BoneFollower(Handle<SkeletonAnimation> skeleton, std::string boneName);
    ~BoneFollower() override;

    /// Moves onto the bone now; false when there is nothing to follow.
    bool Follow();

    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;

private:
    /// The followed bone of `figure`'s pose, remembered by index: a name search every frame is
    /// what following costs most.
    const Bone* FindFollowedBone(const SkeletonAnimation& figure);

    std::size_t _boneIndex = 0;
};

}  // namespace Mirefold::Engine
