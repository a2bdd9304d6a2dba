/*
 * Moves an object onto a named bone of a figure once per animation step. Both constructors
 * register with `AnimationSystem`, which then calls `StepAnimation`, and that runs `Follow`; code
 * that cannot wait for the step may call `Follow` directly. The bone is looked up again on each
 * call, with the index kept as a shortcut, so no bone pointer outlives a call.
 */
#include "engine/Scene/BoneFollower.h"

#include "engine/Core/Transform.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonData.h"

#include <cmath>

namespace Mirefold::Engine {

BoneFollower::BoneFollower() {
    AnimationSystem::Register(*this, *this, AnimationPhase::Followers);
}

BoneFollower::BoneFollower(Handle<SkeletonAnimation> target, std::string bone)
    : skeleton(std::move(target)), boneName(std::move(bone)) {
    AnimationSystem::Register(*this, *this, AnimationPhase::Followers);
}

BoneFollower::~BoneFollower() {
    AnimationSystem::Unregister(*this);
}

bool BoneFollower::Follow() {
    const SkeletonAnimation* figure = skeleton.Get();
    if (!figure || !GetSceneObject()) return false;
    const Bone* bone = FindFollowedBone(*figure);
    if (!bone) return false;
    Transform& transform = GetTransform();
    const Vector3 target = figure->GetBoneWorldPosition(*bone);
    transform.SetPosition({target.x, target.y, transform.GetPosition().z});
    // Stays false while `followFlip` is off, so the half turn below is added only when the scale
    // was mirrored too: a bone at 30 degrees then gives 210.
    const bool mirror = followFlip && figure->IsMirrored();
    if (followFlip) {
        Vector3 scale = transform.GetLocalScale();
        // Only the sign is chosen, so repeated steps do not flip the object back and forth: 2 and
        // -2 both become -2 while mirrored, and 2 otherwise.
        scale.x = std::fabs(scale.x) * (mirror ? -1.0f : 1.0f);
        transform.SetLocalScale(scale);
    }
    // A mirrored object's x axis points backwards: a half turn lines it up with the bone's.
    if (followRotation) transform.SetRotation(figure->GetBoneWorldRotation(*bone) + (mirror ? 180.0f : 0.0f));
    return true;
}

const Bone* BoneFollower::FindFollowedBone(const SkeletonAnimation& figure) {
    const Skeleton* rig = figure.GetSkeleton();
    if (!rig) return nullptr;
    // Checked by name, so a changed name or a rebuilt figure finds its bone again.
    const std::vector<Bone>& bones = rig->GetBones();
    if (_boneIndex < bones.size() && bones[_boneIndex].data && bones[_boneIndex].data->name == boneName)
        return &bones[_boneIndex];
    const Bone* bone = figure.FindBone(boneName);
    // The subtraction gives an index only because the found bone is an element of `bones`.
    if (bone) _boneIndex = static_cast<std::size_t>(bone - bones.data());
    return bone;
}

void BoneFollower::StepAnimation(float, float) {
    Follow();
}

}  // namespace Mirefold::Engine
