#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

namespace Mirefold::Kavo2::Gameplay {

/// Pins a pooled effect (a skill's projectile) to a moving target: late in every frame, while it
/// is updating, its object takes the target's world position. The HUD starts it on the skill view
/// it flies from; the view being destroyed ("Gameplay_OnSkillUIDestroyed") or going away stops it.
class ProjectilePositioner final : public Engine::Component {
public:
    /// Follows `target` from now on, and jumps to it at once. The target is held weakly.
    void StartUpdating(Engine::Transform& target);
    void StopUpdating();
    bool IsUpdating() const { return _updating; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    /// Copies the target's position; stops for good when the target is gone.
    void Follow();

    Engine::Handle<Engine::SceneObject> _targetTransform;
    bool _updating = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
