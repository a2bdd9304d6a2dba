#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

namespace Mirefold::Engine {
class CameraComponent;
}

namespace Mirefold::Kavo2::Background {

/// Keeps its object level with the main camera across the street (world x), after the camera has
/// moved each frame: the sky, the parallax layers and the ground are as wide as the view, not as
/// the street, and their pictures slide by the camera's travel instead (`QuadRenderer`).
class CameraFollowerX final : public Engine::Component {
public:
    /// World units to the right of the camera.
    float offsetX = 0.0f;

    void LateUpdate() override;

private:
    Engine::Handle<Engine::CameraComponent> _camera;
};

}  // namespace Mirefold::Kavo2::Background
