#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Skeleton/Affine2D.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// One thing to draw for a slot, in drawing order. A shape is the outline
/// `vertices[firstVertex .. firstVertex + vertexCount)` (world units) filled by the triangles
/// `indices[firstIndex .. firstIndex + indexCount)` (indices into `vertices`), in `color`.
/// A region is the picture `picture`, `size` world units wide and high, centred on the origin
/// of `transform` (which maps its local space to the world, mirrored when the figure is), tinted
/// by `color`.
struct SkeletonDrawItem {
    int slot = 0;
    bool isRegion = false;
    Color color = Color::Black();
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    /// Valid as long as the skeleton and its data live and the slot keeps its attachment.
    std::string_view picture;
    Affine2D transform;
    Vector2 size;
};

/// The drawable output of one posed skeleton. Refilled in place each frame; keeping one per
/// figure means no allocation once it has grown to size.
struct SkeletonDrawList {
    std::vector<Vector2> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SkeletonDrawItem> items;

    void Clear() {
        vertices.clear();
        indices.clear();
        items.clear();
    }
};

}  // namespace Mirefold::Engine
