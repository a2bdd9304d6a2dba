#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Render/ColorGradient.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Render/Transform2D.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Mirefold::Engine {

enum class BlendMode { Alpha, Additive };

/// World items are projected through the camera; screen items are pixels from the bottom-left
/// corner of the output and are drawn after every world item.
enum class DrawSpace { World, Screen };

/// Where an item goes in the drawing order. World and screen items each sort by sorting layer,
/// then order in layer, then (world only) farthest first, then submission order.
struct DrawKey {
    DrawSpace space = DrawSpace::World;
    int sortingLayer = 0;
    int sortingOrder = 0;
    BlendMode blend = BlendMode::Alpha;
    /// Lit items are multiplied by the camera's ambient colour.
    bool lit = false;

    static DrawKey World(int layer = 0, int order = 0) { return {DrawSpace::World, layer, order}; }
    static DrawKey Screen(int layer = 0, int order = 0) { return {DrawSpace::Screen, layer, order}; }
};

/// A corner of a triangle: a world point (or screen pixel with z ignored), texture coordinates
/// in [0, 1] from the texture's top-left, and a straight-alpha tint.
struct DrawVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

/// One submitted mesh; its vertices and indices live in the list's shared arrays.
struct DrawItem {
    DrawKey key;
    Texture texture;  // invalid = flat colour
    float depth = 0;  // mean z of the vertices
    std::uint32_t sequence = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// How a sprite is drawn: tint, flips, and an optional drawn size (nine-sliced when the sprite has
/// a border) and horizontal or vertical fill.
struct SpriteStyle {
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// Drawn size in world units (screen: pixels); zero = the sprite's own size.
    Vector2 size{0, 0};
    /// Fraction shown, in [0, 1], growing from the left (or the bottom when `fillVertical`).
    float fillAmount = 1.0f;
    bool fillVertical = false;
    /// Screen sprites: output pixels per border pixel (a canvas scaler's factor).
    float borderScale = 1.0f;
};

/// A screen rectangle in pixels from the bottom-left corner.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// The frame's draw commands, filled by components and drawn by a renderer. Cleared every frame;
/// its arrays keep their capacity so a steady frame allocates nothing. Every `Add` copies what it
/// needs: sources can change right after.
class DrawList {
public:
    void Clear();

    /// The general entry: a triangle mesh. `indices` index into `vertices`.
    void AddMesh(const DrawKey& key, const Texture& texture, std::span<const DrawVertex> vertices,
                 std::span<const std::uint32_t> indices);
    /// Four corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const DrawKey& key, const Texture& texture, const Vector3 (&corners)[4],
                 const Vector2 (&uvs)[4], const Color (&colors)[4]);

    /// A sprite hung from its pivot at `world` (world units: its size is its pixels ÷ pixels per unit).
    void AddSprite(const DrawKey& key, const Sprite& sprite, const Transform2D& world,
                   const SpriteStyle& style = {});
    /// A sprite filling a screen rectangle (pixels), nine-sliced when it has a border.
    void AddScreenSprite(const DrawKey& key, const Sprite& sprite, const ScreenRect& rect,
                         const SpriteStyle& style = {});
    /// A flat screen rectangle (full-screen fades: the whole output).
    void AddScreenRect(const DrawKey& key, const ScreenRect& rect, Color color);

    /// A polyline of `width` (world units) tinted along its length by `gradient`, `widthCurve`
    /// scaling the width along its length. Fewer than 2 points draw nothing.
    void AddLine(const DrawKey& key, std::span<const Vector3> points, float width,
                 const ColorGradient& gradient, const FloatCurve& widthCurve = {},
                 const Texture& texture = {});

    /// Flat shapes in the local space of `transform` (units of the space: world units or pixels).
    void AddConvexPolygon(const DrawKey& key, std::span<const Vector2> points, const Transform2D& transform,
                          Color color);
    void AddEllipse(const DrawKey& key, Vector2 center, Vector2 radii, const Transform2D& transform,
                    Color color, int segments = 32);
    void AddCapsule(const DrawKey& key, Vector2 a, Vector2 b, float radius, const Transform2D& transform,
                    Color color, int segmentsPerCap = 12);
    void AddRoundedRect(const DrawKey& key, Vector2 min, Vector2 max, float radius,
                        const Transform2D& transform, Color color, int segmentsPerCorner = 6);

    const std::vector<DrawItem>& GetItems() const { return _items; }
    const std::vector<DrawVertex>& GetVertices() const { return _vertices; }
    const std::vector<std::uint32_t>& GetIndices() const { return _indices; }
    /// Item indices in drawing order: world items, then screen items (see `DrawKey`).
    std::vector<std::uint32_t> GetDrawOrder() const;

private:
    void BeginItem(const DrawKey& key, const Texture& texture);
    void PushQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
    void EndItem();
    void AddFan(const DrawKey& key, std::span<const Vector2> outline, const Transform2D& transform,
                Color color);

    std::vector<DrawItem> _items;
    std::vector<DrawVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Vector2> _scratch;
};

}  // namespace Mirefold::Engine
