/*
 * Eases an object towards its target once per frame, after the ordinary updates.
 */
#include "Gameplay/SmoothFollower.h"

#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Tween/SmoothDamp.h"

#include <limits>

void SmoothFollower::LateUpdate() {
    Mirefold::Engine::SceneObject* followed = target.Get();
    if (!followed) return;
    Mirefold::Engine::Transform& transform = GetTransform();
    // SmoothDamp reads and rewrites `_velocity`, so it must persist between frames; resetting it
    // would make the motion jerk.
    transform.SetPosition(Mirefold::Engine::SmoothDamp(
        transform.GetPosition(), followed->GetTransform().GetPosition(), _velocity, duration,
        std::numeric_limits<float>::infinity(), Mirefold::Engine::Time::GetDeltaTime()));
}
