#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Skeleton/Animation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// A bone as set up: its parent (-1 for a root; parents always come before their children) and
/// its transform relative to the parent in world units and degrees.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

/// What a slot can show. Shapes are black silhouette pieces; a region is a picture (equipment).
enum class AttachmentType { Capsule, Ellipse, Polygon, Rectangle, Region };

/// One attachment in its bone's space. The shape is placed by `x`, `y`, `rotation` (degrees)
/// relative to the bone; a capsule runs `length` along its x axis with round ends of `radius`;
/// an ellipse and a rectangle are `width` × `height` around their centre; a polygon lists its
/// outline; a region is the picture at `path`, `width` × `height` units around its centre.
/// `triangles` (indices into `outline`) is the tessellated silhouette, made at load.
struct AttachmentData {
    std::string name;
    AttachmentType type = AttachmentType::Rectangle;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float length = 0.0f;
    float radius = 0.0f;
    std::string path;
    std::vector<Vector2> outline;
    std::vector<std::uint16_t> triangles;
};

/// A slot as set up: the bone it rides on, its colour, and the attachment it shows at first.
/// The order of slots in `SkeletonData::slots` is the set-up drawing order (first drawn first).
struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::Black();
    std::string attachment;
};

/// Attachments by slot and by name; the skin named "default" is always looked in last.
struct SkinData {
    std::string name;
    std::vector<std::map<std::string, AttachmentData, std::less<>>> attachments;  // one map per slot
    const AttachmentData* Find(int slot, std::string_view name) const;
};

/// A whole skeleton as loaded: immutable and shared by every figure built from it.
struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // skins[0] is "default"
    std::vector<Animation> animations;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindSkin(std::string_view skinName) const;
    /// The animation with this name, or null; the pointer lives as long as this data.
    const Animation* FindAnimation(std::string_view animationName) const;
};

}  // namespace Mirefold::Engine
