#include "Gameplay/Managers/EnemyManager.h"

#include "RemoteSettings/SubStageSettings.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the lanes are being built.
void EnemyManager::InitializeStage(std::shared_ptr<RemoteSettings::SubStageSettings> settings) { _subStageSettings = std::move(settings); }
Enemy* EnemyManager::GetFirstEnemy(int side) const {
    const EnemyLane& lane = GetLane(side);
    return lane.empty() ? nullptr : lane.front();
}
bool EnemyManager::IsEnemyHitMarked(int) const { return false; }
bool EnemyManager::IsEnemyBoss(int) const { return false; }
bool EnemyManager::EnemyHasReaction(int) const { return false; }
Enums::HitReactionType EnemyManager::GetEnemyNextReaction(int) const { return Enums::HitReactionType::None; }
Enemy* EnemyManager::GetBoss() const { return nullptr; }
void EnemyManager::HitEnemy(int, Engine::Vector2, bool) {}
void EnemyManager::KillAllEnemies(bool) {}
void EnemyManager::OnEnemyDestroyed(Enemy*) {}
void EnemyManager::Reset() {}
int EnemyManager::GetMinGap() const { return 0; }
void EnemyManager::SetEnemySpeed() {}
void EnemyManager::OnEnable() {}
void EnemyManager::OnDisable() {}
void EnemyManager::Update() {}

}  // namespace Mirefold::Kavo2::Gameplay
