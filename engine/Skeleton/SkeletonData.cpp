/*
 * Looks up the pieces of loaded skeleton data by name. Bones, slots, skins and animations are
 * found by a scan from the front, so the first match wins and an index returned is the position in
 * its list.
 */
#include "engine/Skeleton/SkeletonData.h"

namespace Mirefold::Engine {

// A slot index outside the list gives null, like an unknown name. The map's transparent
// `std::less<>` lets it search by view without building a string.
const AttachmentData* SkinData::Find(int slot, std::string_view attachmentName) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= attachments.size()) return nullptr;
    const auto& bySlot = attachments[static_cast<std::size_t>(slot)];
    auto it = bySlot.find(attachmentName);
    return it == bySlot.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSkin(std::string_view skinName) const {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].name == skinName) return static_cast<int>(i);
    }
    return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& animation : animations) {
        if (animation.name == animationName) return &animation;
    }
    return nullptr;
}

}  // namespace Mirefold::Engine
