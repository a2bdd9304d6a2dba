/*
 * Copies the main camera's world x, plus an offset, onto its object and leaves y and z as they
 * were.
 */
#include "Background/CameraFollowerX.h"

#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"

namespace Mirefold::Kavo2::Background {

void CameraFollowerX::LateUpdate() {
    // Looked up again whenever the handle is empty.
    if (!_camera) _camera = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    if (!_camera) return;
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 at = transform.GetPosition();
    transform.SetPosition({_camera->GetTransform().GetPosition().x + offsetX, at.y, at.z});
}

}  // namespace Mirefold::Kavo2::Background
