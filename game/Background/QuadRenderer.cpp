/*
 * Copies this component's values into the textured quad on the same object and publishes the main
 * camera's position to the render system's globals.
 */
#include "Background/QuadRenderer.h"

#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/TexturedQuadRenderer.h"

namespace Mirefold::Kavo2::Background {

// Changes only the field; the quad keeps its old picture until `Apply` runs.
void QuadRenderer::SetTexturePath(std::string_view path) {
    texture = Engine::RenderSystem::Get().GetSpriteFactory().Get(path).texture;
}

void QuadRenderer::Start() {
    Apply();
}

void QuadRenderer::Apply() {
    // Looked up on demand, so `Apply` also works when called before `Start`.
    if (!_meshRenderer)
        _meshRenderer =
            Engine::Handle<Engine::TexturedQuadRenderer>(GetComponent<Engine::TexturedQuadRenderer>());
    // Leaving here also skips the camera position further down.
    if (!texture.IsValid() || !_meshRenderer) return;
    Engine::ParallaxQuad& block = _meshRenderer->quad;
    block.texture = texture;
    block.offset = offset;
    block.parallaxStrength = parallaxStrength;
    block.parallax = parallax;
    block.scale = scale;
    block.height = height;
    block.alpha = alpha;
    if (!_camera) _camera = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    if (!_camera) return;
    const Engine::Vector3 at = _camera->GetTransform().GetPosition();
    Engine::RenderSystem::Get().GetGlobals().SetVector(CameraPosition, {at.x, at.y, at.z, 0.0f});
}

}  // namespace Mirefold::Kavo2::Background
