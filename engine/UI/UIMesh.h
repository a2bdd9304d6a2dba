#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/DrawList.h"
#include "engine/UI/UITypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Mirefold::Engine::UI {

/// Builds the screen triangles of one element's drawing: shapes given in the element's own space
/// are mapped to the screen, cut to the clip rectangle of the masks above it, and handed to the
/// draw list as one item per texture. Its arrays keep their capacity from frame to frame, so a
/// steady interface allocates nothing.
class UIMesh {
public:
    /// Starts an element: its screen matrix, its clip rectangle (null: none) and the tint.
    void Begin(const Affine& toScreen, const Rect* clip, Color tint);
    void SetTint(Color tint) { _tint = tint; }
    void SetMatrix(const Affine& toScreen) { _matrix = toScreen; }

    /// A convex polygon in local space with its texture coordinates (from the texture's top-left).
    void AddPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs);
    /// A local rectangle showing the texture region `uv0` (at the rectangle's bottom-left) to
    /// `uv1` (at its top-right).
    void AddRect(const Rect& local, Vector2 uv0, Vector2 uv1);
    /// A rectangle already in screen pixels (not mapped, still clipped).
    void AddScreenRect(const Rect& screen, Vector2 uv0, Vector2 uv1);

    /// Hands what was added to `list` as one item with `texture` and starts empty again.
    void Flush(DrawList& list, const DrawKey& key, const Texture& texture);
    bool IsEmpty() const { return _indices.empty(); }

private:
    void Emit(const Vector2* screen, const Vector2* uvs, int count);

    Affine _matrix;
    Rect _clip;
    bool _hasClip = false;
    Color _tint;
    std::vector<DrawVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace Mirefold::Engine::UI
