#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"

/// Moves its object towards `target`'s world position late in every frame with critically damped
/// smoothing (no speed limit, the frame's scaled delta): a camera-like follower for effects and
/// props. Without a target (or once it is destroyed) it stays where it is.
class SmoothFollower final : public Mirefold::Engine::Component {
public:
    /// The object followed; a weak handle, so a destroyed target simply stops the following.
    Mirefold::Engine::Handle<Mirefold::Engine::SceneObject> target;
    /// Smooth time, seconds: roughly how long it takes to catch up.
    float duration = 0.1f;

    /// The carried speed of the smoothing, world units per second.
    Mirefold::Engine::Vector3 GetVelocity() const { return _velocity; }

    void LateUpdate() override;

private:
    Mirefold::Engine::Vector3 _velocity;
};
