/*
 * Recycles enemies: Destroy parks one inactive and stores a handle, and Get hands back the latest
 * spare that still exists or builds a new one. A spare leaves Get still inactive and under its
 * holder, so the caller has to activate and re-parent it, as EnemyManager::SpawnEnemy does.
 */
#include "Gameplay/Managers/EnemyPoolManager.h"

#include "Gameplay/Enemy.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"

#include <algorithm>

namespace Mirefold::Kavo2::Gameplay {

Enemy* EnemyPoolManager::Get(bool forceInit) {
    if (!forceInit) {
        while (!_pool.empty()) {
            Enemy* spare = _pool.back().Get();
            _pool.pop_back();
            // A spare deleted with its holder meanwhile is skipped.
            if (spare) return spare;
        }
    }
    // Without a holder, the new enemy is created with a null parent.
    Engine::SceneObject* parent = parentTransform ? &parentTransform->GetSceneObject() : nullptr;
    Engine::Handle<Enemy> made = Engine::Templates::InstantiateAs<Enemy>(enemyTemplate, parent);
    if (!made)
        Engine::Log::Error("EnemyPoolManager: the enemy template \"" + enemyTemplate + "\" cannot be built");
    return made.Get();
}

void EnemyPoolManager::Destroy(Enemy* enemy) {
    if (!enemy) return;
    Engine::SceneObject& object = *enemy->GetSceneObject();
    object.GetTransform().SetParent(parentTransform, true);
    object.SetActive(false);
    // Given back twice (a sweep racing a strike) it is still spare only once.
    const bool known =
        std::any_of(_pool.begin(), _pool.end(), [enemy](const auto& h) { return h.Get() == enemy; });
    if (!known) _pool.emplace_back(enemy);
}

std::size_t EnemyPoolManager::GetSpareCount() const {
    // Handles of deleted spares stay in the stack until Get pops them, so only live ones are
    // counted.
    return static_cast<std::size_t>(
        std::count_if(_pool.begin(), _pool.end(), [](const auto& h) { return bool(h); }));
}

}  // namespace Mirefold::Kavo2::Gameplay
