#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/Sprite.h"
#include "engine/Scene/RendererComponent.h"

#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// Draws a sprite hung from its pivot at the object's world transform (position, rotation, scale,
/// the parents' included), tinted by `color` (its alpha is the opacity) and flipped on request.
/// The sprite is given directly or by picture path, resolved through the context's sprite factory
/// on first use (an unknown path draws the placeholder, logged once).
class SpriteRenderer : public RendererComponent {
public:
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// Drawn size in world units; zero = the sprite's own size (nine-sliced when it has a border).
    Vector2 size{0, 0};

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) { SetSprite(std::move(sprite)); }
    explicit SpriteRenderer(std::string_view picturePath) { SetSpritePath(picturePath); }

    void SetSprite(Sprite sprite);
    /// Shows the picture at `path`; an empty path shows nothing.
    void SetSpritePath(std::string_view path);
    /// The sprite, resolving a picture path first; invalid when there is none.
    const Sprite& GetSprite();
    const std::string& GetSpritePath() const { return _path; }

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    void Submit(DrawList& list, RenderSystem& system) override;

private:
    Sprite _sprite;
    std::string _path;
    bool _resolved = true;
};

}  // namespace Mirefold::Engine
