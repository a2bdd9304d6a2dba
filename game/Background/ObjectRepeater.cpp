/*
 * Recycles a fixed row of objects around the camera by moving whichever end has fallen too far
 * away to the opposite end, keeping the list in left-to-right order.
 */
#include "Background/ObjectRepeater.h"

#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"

namespace Mirefold::Kavo2::Background {

void ObjectRepeater::Awake() {
    _camera = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    _maxDistance = objectSize * static_cast<float>(objects.size() + 1) * 0.5f;
    _objects.assign(objects.begin(), objects.end());
}

void ObjectRepeater::Update() {
    if (!_camera) _camera = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    // Destroyed props go first, since the code below reads both ends without checking them.
    _objects.remove_if([](const auto& object) { return !object; });
    // Without a positive spacing a wrap would never end the loop below.
    if (!_camera || _objects.empty() || !(objectSize > 0.0f)) return;
    const float cameraX = _camera->GetTransform().GetPosition().x;
    auto x = [](const Engine::Handle<Engine::SceneObject>& object) {
        return object->GetTransform().GetPosition().x;
    };

    // A loop, so that a camera jump over several spacings is caught up in one frame. Four props at
    // 0, 10, 20 and 30 wrap beyond 25: with the camera at 26, the first moves to 40.
    while (cameraX - x(_objects.front()) > _maxDistance) {
        Engine::Transform& first = _objects.front()->GetTransform();
        const Engine::Vector3 at = first.GetPosition();
        first.SetPosition({x(_objects.back()) + objectSize, at.y, at.z});
        _objects.splice(_objects.end(), _objects, _objects.begin());
    }
    while (x(_objects.back()) - cameraX > _maxDistance) {
        Engine::Transform& last = _objects.back()->GetTransform();
        const Engine::Vector3 at = last.GetPosition();
        last.SetPosition({x(_objects.front()) - objectSize, at.y, at.z});
        _objects.splice(_objects.begin(), _objects, std::prev(_objects.end()));
    }
}

}  // namespace Mirefold::Kavo2::Background
