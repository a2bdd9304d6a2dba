#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/SceneObject.h"

#include <list>
#include <vector>

namespace Mirefold::Engine {
class CameraComponent;
}

namespace Mirefold::Kavo2::Background {

/// Keeps a row of props (lamps, houses) around the main camera so that the street never ends:
/// a prop farther than the wrap distance behind the camera jumps to the other end of the row.
/// The wrap distance is `objectSize` × (props + 1) ÷ 2, so the row always covers the camera.
class ObjectRepeater final : public Engine::Component {
public:
    /// Spacing of the props in world units; a row with no positive spacing stays put.
    float objectSize = 1.0f;
    /// The props, in increasing x.
    std::vector<Engine::Handle<Engine::SceneObject>> objects;

    float GetMaxDistance() const { return _maxDistance; }

    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::CameraComponent> _camera;
    float _maxDistance = 0.0f;
    std::list<Engine::Handle<Engine::SceneObject>> _objects;  // the row, left to right
};

}  // namespace Mirefold::Kavo2::Background
