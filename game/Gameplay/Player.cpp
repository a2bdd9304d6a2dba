#include "Gameplay/Player.h"

#include "Gameplay/Enemy.h"
#include "Meta/Items/Weapon.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the hero is being built.
float Player::GetRange() const { return 0.0f; }
float Player::GetReach() const { return 0.0f; }
bool Player::CanBeHit() const { return _currentState == PlayerState::Idle || _currentState == PlayerState::Staggered; }
void Player::OnInput(int) {}
void Player::ChangeSide(int side) { Character::ChangeSide(side); }
void Player::EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon) { Character::EquipWeapon(weapon); }
void Player::InitializeWeapon() {}
void Player::InitializeItems() {}
void Player::OnRevive(bool) {}
void Player::OnEnemyAttackHitStarted(int, std::string) {}
void Player::Awake() {}
void Player::OnEnable() {}
void Player::OnDisable() {}
void Player::Start() {}
void Player::Update() {}

}  // namespace Mirefold::Kavo2::Gameplay
