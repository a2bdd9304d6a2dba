/*
 * Turns shared, read-only skeleton data into one figure's live pose and flattens that pose into a
 * draw list. The constructor copies the data's bone and slot layout by index and applies the
 * set-up state; after that, callers change local bone values, slots and the drawing order.
 * `UpdateWorldTransform` must run after bone changes and before `BuildDrawList`, which reads the
 * stored world transforms without refreshing them. Attachment pointers lead into the shared data,
 * which the skeleton keeps alive.
 */
#include "engine/Skeleton/Skeleton.h"

#include "engine/Core/Log.h"

#include <cmath>
#include <string>

namespace Mirefold::Engine {
namespace {

constexpr float DegreesPerRadian = 57.2957795f;

}  // namespace

// The pair (a, c) is where the bone's x axis ends up, so its angle is the rotation, within -180 to
// 180. With a = 0 and c = 1 this gives 90; a mirrored bone with a = -1 and c = 0 gives 180.
float Bone::GetWorldRotation() const {
    return std::atan2(world.c, world.a) * DegreesPerRadian;
}
float Bone::GetWorldScaleX() const {
    return std::sqrt(world.a * world.a + world.c * world.c);
}
float Bone::GetWorldScaleY() const {
    return std::sqrt(world.b * world.b + world.d * world.d);
}

// `data` must not be null, as its lists are read right away. Slots need their data and index set
// before the set-up pose can look up their attachments.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.resize(_data->bones.size());
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        _bones[i].data = &_data->bones[i];
        _bones[i].index = static_cast<int>(i);
        _bones[i].parent = _data->bones[i].parent;
    }
    _slots.resize(_data->slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].data = &_data->slots[i];
        _slots[i].index = static_cast<int>(i);
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : _bones) {
        const BoneData& d = *bone.data;
        bone.x = d.x;
        bone.y = d.y;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
    }
}

// Attachments are looked up in the skin now chosen, which stays as it is, as does `picture`. The
// drawing order goes back to 0, 1, 2 and so on.
void Skeleton::SetSlotsToSetupPose() {
    _drawOrder.resize(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.color = slot.data->color;
        slot.attachment =
            slot.data->attachment.empty() ? nullptr : GetAttachment(slot.index, slot.data->attachment);
        _drawOrder[i] = static_cast<int>(i);
    }
}

void Skeleton::UpdateWorldTransform() {
    const Affine2D root{scaleX, 0.0f, 0.0f, scaleY, x, y};
    // One forward pass is enough because a parent's index is lower than its child's, so its
    // `world` is already new. Under an unturned, unscaled parent at x = 10, a bone at x = 5 lands
    // at 15.
    for (Bone& bone : _bones) {
        Affine2D local = Affine2D::FromTransform(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        // A bone without a parent takes the figure's placement: with x = 100 and scaleX = -1, a
        // root bone at x = 5 lands at 95.
        const Affine2D& parent = bone.parent < 0 ? root : _bones[static_cast<std::size_t>(bone.parent)].world;
        bone.world = parent * local;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = _data->FindBone(name);
    return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    int index = _data->FindBone(name);
    return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int index = _data->FindSlot(name);
    return index < 0 ? nullptr : &_slots[static_cast<std::size_t>(index)];
}

const AttachmentData* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const {
    if (_data->skins.empty()) return nullptr;
    // Skin 0 is the fallback below, so it is not searched twice.
    if (_skin > 0) {
        if (const AttachmentData* found =
                _data->skins[static_cast<std::size_t>(_skin)].Find(slot, attachmentName)) {
            return found;
        }
    }
    return _data->skins[0].Find(slot, attachmentName);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        Log::Error("Skeleton '" + _data->name + "' has no slot '" + std::string(slotName) + "'");
        return false;
    }
    if (attachmentName.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const AttachmentData* attachment = GetAttachment(slot->index, attachmentName);
    if (!attachment) {
        Log::Error("Skeleton '" + _data->name + "' has no attachment '" + std::string(attachmentName) +
                   "' for slot '" + std::string(slotName) + "'");
        return false;
    }
    slot->attachment = attachment;
    return true;
}

bool Skeleton::SetSkin(std::string_view skinName) {
    int skin = _data->FindSkin(skinName);
    if (skin < 0) {
        Log::Error("Skeleton '" + _data->name + "' has no skin '" + std::string(skinName) + "'");
        return false;
    }
    _skin = skin;
    for (Slot& slot : _slots) {
        // A name found in neither the new skin nor the default one leaves the slot empty; slots
        // that show nothing stay so.
        if (slot.attachment) slot.attachment = GetAttachment(slot.index, slot.attachment->name);
    }
    return true;
}

void Skeleton::BuildDrawList(SkeletonDrawList& out) const {
    out.Clear();
    for (int slotIndex : _drawOrder) {
        const Slot& slot = _slots[static_cast<std::size_t>(slotIndex)];
        const AttachmentData* attachment = slot.attachment;
        if (!attachment) continue;
        const Bone& bone = _bones[static_cast<std::size_t>(slot.data->bone)];
        SkeletonDrawItem item;
        item.slot = slotIndex;
        item.color = slot.color * color;
        if (attachment->type == AttachmentType::Region) {
            item.isRegion = true;
            item.picture =
                slot.picture.empty() ? std::string_view(attachment->path) : std::string_view(slot.picture);
            // A region's own placement is applied here, while a shape's `outline` already has it
            // worked in at load, so shapes below need only the bone's transform.
            item.transform = bone.world * Affine2D::FromTransform(attachment->x, attachment->y,
                                                                  attachment->rotation, 1.0f, 1.0f);
            item.size = {attachment->width, attachment->height};
            out.items.push_back(item);
            continue;
        }
        item.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
        item.vertexCount = static_cast<std::uint32_t>(attachment->outline.size());
        item.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        item.indexCount = static_cast<std::uint32_t>(attachment->triangles.size());
        out.vertices.resize(item.firstVertex + item.vertexCount);
        out.indices.resize(item.firstIndex + item.indexCount);
        const Affine2D world = bone.world;
        Vector2* vertex = out.vertices.data() + item.firstVertex;
        for (Vector2 point : attachment->outline) *vertex++ = world.Apply(point);
        std::uint32_t* index = out.indices.data() + item.firstIndex;
        // Triangle indices count from the attachment's own first point, so they are shifted into
        // the shared list: with 18 vertices already there, local index 2 becomes 20.
        for (std::uint16_t local : attachment->triangles) *index++ = item.firstVertex + local;
        out.items.push_back(item);
    }
}

}  // namespace Mirefold::Engine
