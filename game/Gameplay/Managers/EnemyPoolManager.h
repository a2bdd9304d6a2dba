#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

#include <string>
#include <vector>

namespace Mirefold::Engine {
class Transform;
}

namespace Mirefold::Kavo2::Gameplay {

class Enemy;

/// The stack of spare enemies: an enemy leaves a lane by dying and comes back here, inactive,
/// under `parentTransform`, to be reused by the next spawn.
class EnemyPoolManager final : public Engine::Component {
public:
    /// Scene data: holder of spare enemies and the enemy template's resource path.
    Engine::Transform* parentTransform = nullptr;
    std::string enemyTemplate = "Gameplay/Enemy";

    /// With `forceInit`, always a new enemy from the template; otherwise the most recently
    /// returned one, or a new one when none is spare. The enemy is owned by the scene; the pool
    /// keeps a handle. Null (logged) when the template cannot be built.
    Enemy* Get(bool forceInit);
    /// Takes `enemy` back: parented under `parentTransform`, deactivated, pushed.
    void Destroy(Enemy* enemy);
    std::size_t GetSpareCount() const;

private:
    std::vector<Engine::Handle<Enemy>> _pool;
};

}  // namespace Mirefold::Kavo2::Gameplay
