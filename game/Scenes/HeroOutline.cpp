/*
 * Draws a coloured edge around a figure by drawing its shapes eight times, each shifted a little,
 * beneath the figure itself. Submit first gathers the skeleton's shapes into one untextured mesh,
 * then adds each visible held picture as a white silhouette tinted with the edge colour.
 * Silhouettes are made on first use and cached by texture, while the mesh buffers are members that
 * are refilled on every call.
 */
#include "Scenes/HeroOutline.h"

#include "engine/Core/SceneObject.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Image.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <array>

namespace Mirefold::Kavo2::Scenes {

using namespace Mirefold::Engine;

namespace {

/// The eight ways the shapes are shifted: their union is the shape grown by the width all round.
constexpr std::array<Vector2, 8> Directions = {
    Vector2{1, 0},  Vector2{0.7071f, 0.7071f},   Vector2{0, 1},  Vector2{-0.7071f, 0.7071f},
    Vector2{-1, 0}, Vector2{-0.7071f, -0.7071f}, Vector2{0, -1}, Vector2{0.7071f, -0.7071f}};

}  // namespace

const Sprite& HeroOutline::GetSilhouette(const Sprite& sprite) {
    const std::uint64_t id = sprite.texture.GetId();
    // Sprites on the same texture share one silhouette. The returned reference stays valid as the
    // cache grows, because an unordered_map does not move its elements when it rehashes.
    if (auto it = _silhouettes.find(id); it != _silhouettes.end()) return it->second;
    Sprite silhouette = sprite;
    silhouette.texture =
        Texture::Lazy(sprite.texture.GetWidth(), sprite.texture.GetHeight(), [source = sprite.texture] {
            // This is asked before the pixels are fetched, and it decides whether they may be
            // dropped again: a generated texture keeps its pixels.
            const bool painted = source.IsGenerated();
            Image image = source.GetImage();
            if (!painted) source.ReleasePixels();  // it was uploaded already: keep it light again
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) {
                    // Solid is solid; a glow's faint alpha is no part of the shape.
                    const float a = std::clamp((image.GetPixel(x, y).a - 0.4f) * 5.0f, 0.0f, 1.0f);
                    // Alpha up to 0.4 becomes 0, 0.5 stays 0.5 and 0.6 or more becomes 1, a short
                    // ramp that keeps the rim smooth. White lets the draw style supply the colour.
                    image.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
                }
            return image;
        });
    return _silhouettes.emplace(id, std::move(silhouette)).first->second;
}

void HeroOutline::Submit(DrawList& list, RenderSystem&) {
    SkeletonAnimation* body = figure.Get();
    // Without a visible figure nothing is drawn at all, not even the edges of its pictures.
    if (!body || !body->IsEnabled() || !body->GetSkeleton()) return;
    const Color edge = color.WithAlpha(color.a * body->color.a);
    if (edge.a <= 0.0f) return;
    const DrawKey key = GetDrawKey();

    // The silhouette's shapes, shifted every way, in one mesh.
    body->GetSkeleton()->BuildDrawList(_drawn);
    const Transform2D world = body->GetWorldTransform2D();
    _vertices.clear();
    _indices.clear();
    for (const Vector2 direction : Directions) {
        // Every direction has length 1, with 0.7071 on both axes for the diagonals, so the edge is
        // equally wide all round.
        const Vector2 shift = direction * width;
        for (const SkeletonDrawItem& item : _drawn.items) {
            if (item.isRegion || item.color.a <= 0.0f) continue;
            // Indices refer to the skeleton's shared vertex list and must be moved to where this
            // copy begins. With base 40 and firstVertex 100, index 103 becomes 43.
            const auto base = static_cast<std::uint32_t>(_vertices.size());
            for (std::uint32_t v = 0; v < item.vertexCount; ++v) {
                Vector3 p = world.Apply(_drawn.vertices[item.firstVertex + v]);
                p.x += shift.x, p.y += shift.y;
                _vertices.push_back({p, {0, 0}, edge});
            }
            for (std::uint32_t i = 0; i < item.indexCount; ++i)
                _indices.push_back(base + _drawn.indices[item.firstIndex + i] - item.firstVertex);
        }
    }
    if (!_indices.empty()) list.AddMesh(key, Texture(), _vertices, _indices);

    // What it holds, each picture as its shape.
    for (const Handle<SpriteRenderer>& handle : pictures) {
        SpriteRenderer* picture = handle.Get();
        // A weapon in a hidden holder is inactive in the hierarchy, so it gets no edge even though
        // its own renderer is enabled.
        if (!picture || !picture->IsEnabled() || !picture->GetSceneObject()->IsActiveInHierarchy()) continue;
        const Sprite& sprite = picture->GetSprite();
        if (!sprite.IsValid() || picture->color.a <= 0.0f) continue;
        const Sprite& silhouette = GetSilhouette(sprite);
        SpriteStyle style;
        // The fades multiply: an edge at 0.5 around a picture at 0.5 is drawn at 0.25.
        style.color = edge.WithAlpha(edge.a * picture->color.a);
        style.flipX = picture->flipX;
        style.flipY = picture->flipY;
        style.size = picture->size;
        const Transform2D at = picture->GetWorldTransform2D();
        for (const Vector2 direction : Directions) {
            // The shift goes into the world translation, after the picture's own rotation and
            // scale, so the edge keeps its width however the weapon is turned or sized.
            Transform2D shifted = at;
            shifted.tx += direction.x * width;
            shifted.ty += direction.y * width;
            list.AddSprite(key, silhouette, shifted, style);
        }
    }
}

}  // namespace Mirefold::Kavo2::Scenes
