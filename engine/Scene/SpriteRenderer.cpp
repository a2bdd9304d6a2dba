/*
 * Draws one sprite, given directly or by path; a path is only recorded when set and looked up at
 * the first `GetSprite`, usually from `Submit`.
 */
#include "engine/Scene/SpriteRenderer.h"

#include "engine/Core/Engine.h"
#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Engine {

void SpriteRenderer::SetSprite(Sprite sprite) {
    _sprite = std::move(sprite);
    _path.clear();
    _resolved = true;
}

void SpriteRenderer::SetSpritePath(std::string_view path) {
    // An empty path must go on even when `_path` is already empty, since it also clears a sprite
    // given directly.
    if (path == _path && !_path.empty()) return;
    _path = std::string(path);
    _sprite = {};
    _resolved = _path.empty();
}

const Sprite& SpriteRenderer::GetSprite() {
    // Without an engine the path stays pending for a later call.
    if (!_resolved && Engine::TryCurrent()) {
        _sprite = RenderSystem::Get().GetSpriteFactory().Get(_path);
        _resolved = true;
    }
    return _sprite;
}

void SpriteRenderer::Submit(DrawList& list, RenderSystem&) {
    const Sprite& sprite = GetSprite();
    if (!sprite.IsValid() || color.a <= 0.0f) return;
    SpriteStyle style;
    style.color = color;
    style.flipX = flipX;
    style.flipY = flipY;
    style.size = size;
    list.AddSprite(GetDrawKey(), sprite, GetWorldTransform2D(), style);
}

}  // namespace Mirefold::Engine
