#include "Gameplay/Managers/EnemyPoolManager.h"

#include "Gameplay/Enemy.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the enemy pool is being built.
Enemy* EnemyPoolManager::Get(bool) { return nullptr; }
void EnemyPoolManager::Destroy(Enemy*) {}
std::size_t EnemyPoolManager::GetSpareCount() const { return 0; }

}  // namespace Mirefold::Kavo2::Gameplay
