/*
 * Draws a parallax quad with the render system's shared shader values, skipping it while it has no
 * texture.
 */
#include "engine/Scene/TexturedQuadRenderer.h"

#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Engine {

void TexturedQuadRenderer::SetTexturePath(std::string_view path) {
    // Only the texture is replaced; other quad values stay.
    quad.texture = RenderSystem::Get().GetSpriteFactory().Get(path).texture;
}

void TexturedQuadRenderer::Submit(DrawList& list, RenderSystem& system) {
    if (!quad.texture.IsValid()) return;
    quad.Submit(list, GetDrawKey(), GetWorldTransform2D(), system.GetGlobals(), tint);
}

}  // namespace Mirefold::Engine
