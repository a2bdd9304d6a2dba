#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Skeleton/Affine2D.h"
#include "engine/Skeleton/SkeletonData.h"
#include "engine/Skeleton/SkeletonDrawList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// A bone of a posed skeleton: its local pose (what animations write; world units and degrees
/// relative to its parent) and its world transform (after `Skeleton::UpdateWorldTransform`).
struct Bone {
    const BoneData* data = nullptr;
    int index = 0;
    int parent = -1;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Affine2D world;

    Vector2 GetWorldPosition() const { return {world.tx, world.ty}; }
    /// World rotation of the bone's x axis in degrees (counter-clockwise; mirrored figures give
    /// the mirrored angle).
    float GetWorldRotation() const;
    float GetWorldScaleX() const;
    float GetWorldScaleY() const;
    /// A point of the bone's space in the world.
    Vector2 LocalToWorld(Vector2 local) const { return world.Apply(local); }
};

/// A slot of a posed skeleton: its colour and the attachment it shows (null: nothing).
struct Slot {
    const SlotData* data = nullptr;
    int index = 0;
    Color color = Color::Black();
    const AttachmentData* attachment = nullptr;
    /// A picture shown instead of a region attachment's own (equipment); empty for none.
    std::string picture;
};

/// One figure's pose built from shared `SkeletonData`. `x`, `y` place the skeleton in the world;
/// `scaleX`, `scaleY` scale it, and a negative `scaleX` mirrors it horizontally (the figure faces
/// the other way). Pointers to bones and slots stay valid as long as the skeleton lives.
class Skeleton {
public:
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    /// Multiplies every slot's colour when drawing (fades).
    Color color = Color::White();

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& GetData() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& GetDataPointer() const { return _data; }

    /// Bones, slots and drawing order back to their set-up state.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    /// Computes every bone's world transform from the local poses, parents first.
    void UpdateWorldTransform();

    /// Null when there is no such bone or slot.
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    std::vector<Bone>& GetBones() { return _bones; }
    const std::vector<Bone>& GetBones() const { return _bones; }
    std::vector<Slot>& GetSlots() { return _slots; }
    const std::vector<Slot>& GetSlots() const { return _slots; }

    /// Shows the attachment `attachmentName` of the current skin (then the default skin) in the
    /// slot; an empty name shows nothing. False, with a logged error, when either is unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    /// Looks an attachment up for a slot index in the current skin, then the default one.
    const AttachmentData* GetAttachment(int slot, std::string_view attachmentName) const;
    /// Changes the skin; slots keep their attachments' names but show the new skin's pieces.
    bool SetSkin(std::string_view skinName);

    /// Slot indices, first drawn first.
    std::vector<int>& GetDrawOrder() { return _drawOrder; }
    const std::vector<int>& GetDrawOrder() const { return _drawOrder; }

    /// Fills `out` with the current pose in world space, in drawing order (clears it first).
    void BuildDrawList(SkeletonDrawList& out) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
    int _skin = 0;
};

}  // namespace Mirefold::Engine
