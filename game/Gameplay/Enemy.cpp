#include "Gameplay/Enemy.h"

#include "RemoteSettings/EnemySettings.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the enemy is being built.
void Enemy::Initialize(EnemyLane::iterator node, int, const RemoteSettings::EnemySettings&) { _linkedListNode = node; }
Enums::HitReactionType Enemy::GetNextReaction() const {
    return _hitReactions.empty() ? Enums::HitReactionType::None : _hitReactions.front();
}
float Enemy::GetHitPosition() const { return 0.0f; }
void Enemy::WillGetHit() {}
void Enemy::GotHit(Engine::Vector2, bool, bool) {}
void Enemy::SetFirst(bool first) { _first = first; }
void Enemy::ToggleHitMarked(bool marked) { _hitMarked = marked; }
void Enemy::ToggleHitMarkArrow(bool) {}
void Enemy::RemoveHitReactions() {}
void Enemy::Reset() {}
void Enemy::OnEnable() {}
void Enemy::OnDisable() {}
void Enemy::Update() {}
void Enemy::ChangeSide(int side) { Character::ChangeSide(side); }

}  // namespace Mirefold::Kavo2::Gameplay
