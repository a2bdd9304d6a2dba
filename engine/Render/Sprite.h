#pragma once

#include "engine/Core/Vector.h"
#include "engine/Render/Texture.h"

namespace Mirefold::Engine {

/// A rectangle of whole pixels in a texture, from its top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Nine-slice insets in pixels: the parts of a sprite that keep their size when it is stretched.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// A picture to draw: a region of a texture, the point it hangs from, its nine-slice border and its
/// scale. A value; the texture is shared.
struct Sprite {
    Texture texture;
    /// The region in the texture; a zero size means the whole texture.
    PixelRect rect;
    /// The hanging point as a fraction of the region, from its bottom-left corner ((0.5, 0.5) = centre).
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;

    bool IsValid() const { return texture.IsValid(); }
    /// The region, resolving a zero size to the whole texture.
    PixelRect GetRect() const {
        if (rect.width > 0 && rect.height > 0) return rect;
        return {0, 0, texture.GetWidth(), texture.GetHeight()};
    }
    /// Size in world units at scale 1.
    Vector2 GetWorldSize() const {
        const PixelRect r = GetRect();
        return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
    }
    /// A sprite of the whole texture.
    static Sprite FromTexture(Texture texture, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f) {
        Sprite s;
        s.texture = std::move(texture);
        s.pivot = pivot;
        s.pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

}  // namespace Mirefold::Engine
