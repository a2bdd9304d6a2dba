/*
 * Converts a posed skeleton into draw list entries, walking its items in order. Flat pieces gather
 * in a scratch mesh that is flushed when the colour changes, before a region and at the end, so
 * entries join the list in item order.
 */
#include "engine/Render/SkeletonSubmit.h"

#include "engine/Render/SpriteSource.h"

#include <vector>

namespace Mirefold::Engine {

namespace {

// Scratch kept between calls so that a steady frame allocates nothing.
struct Scratch {
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// One scratch per thread, so threads submitting at once do not share buffers.
Scratch& GetScratch() {
    thread_local Scratch scratch;
    return scratch;
}

Transform2D ToTransform2D(const Affine2D& m) {
    // Affine2D is row-major (x' = a·x + b·y); Transform2D keeps columns (x' = a·x + c·y).
    return {m.a, m.c, m.b, m.d, m.tx, m.ty, 0.0f};
}

}  // namespace

void SubmitSkeleton(DrawList& list, const SkeletonDrawList& skeleton, const DrawKey& key,
                    SpriteSource* pictures, Color tint, const Transform2D& world) {
    Scratch& scratch = GetScratch();
    const auto flush = [&] {
        if (!scratch.indices.empty()) list.AddMesh(key, Texture(), scratch.vertices, scratch.indices);
        scratch.vertices.clear();
        scratch.indices.clear();
    };
    scratch.vertices.clear();
    scratch.indices.clear();
    Color runColor;
    for (const SkeletonDrawItem& item : skeleton.items) {
        if (item.isRegion) {
            // Pieces gathered so far must enter the list ahead of the region's sprite, or they
            // would change places with it.
            flush();
            if (!pictures || item.picture.empty()) continue;
            Sprite sprite = pictures->Get(item.picture);
            // Overrides the picture's own pivot on this local copy, because the item's transform
            // marks the centre.
            sprite.pivot = {0.5f, 0.5f};
            SpriteStyle style;
            style.color = item.color * tint;
            style.size = item.size;
            Transform2D placed = world * ToTransform2D(item.transform);
            // The depth comes from `world` alone, whatever the product above put there.
            placed.z = world.z;
            list.AddSprite(key, sprite, placed, style);
            continue;
        }
        const Color color = item.color * tint;
        // The emptiness test keeps the first piece of a run from being compared with a stale
        // `runColor`.
        if (!scratch.vertices.empty() && !(color == runColor)) flush();
        runColor = color;
        const auto base = static_cast<std::uint32_t>(scratch.vertices.size());
        for (std::uint32_t v = 0; v < item.vertexCount; ++v) {
            const Vector2 p = skeleton.vertices[item.firstVertex + v];
            scratch.vertices.push_back({world.Apply(p), {0, 0}, color});
        }
        for (std::uint32_t i = 0; i < item.indexCount; ++i) {
            // Stored indices count from the start of the skeleton's shared vertex array and are
            // rebased to this mesh: with `base` 4 and `firstVertex` 10, index 12 becomes 6.
            scratch.indices.push_back(base + skeleton.indices[item.firstIndex + i] - item.firstVertex);
        }
    }
    flush();
}

void SubmitSkeleton(DrawList& list, const SkeletonDrawList& skeleton, const DrawKey& key,
                    SpriteSource* pictures, Color tint) {
    SubmitSkeleton(list, skeleton, key, pictures, tint, Transform2D{});
}

}  // namespace Mirefold::Engine
