#include "Gameplay/Character.h"

#include "Gameplay/CapeVisual.h"
#include "Meta/Items/Accessory.h"
#include "Meta/Items/Weapon.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the figure's dressing is being built.
Character::~Character() = default;
void Character::ChangeSide(int side) { _side = side; }
void Character::EquipAllItems() {}
void Character::EquipItem(const std::shared_ptr<Meta::Items::Item>&) {}
void Character::SetDefaultMix(float) {}
void Character::SetItemColors(Engine::Color) {}
void Character::SetWeaponColor(Engine::Color) {}
void Character::SetHatColor(Engine::Color) {}
void Character::EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>&) {}
void Character::EquipAccessory(const std::shared_ptr<Meta::Items::Accessory>&) {}
void Character::EquipHat(const std::shared_ptr<Meta::Items::Item>&) {}
void Character::EquipCape(const std::shared_ptr<Meta::Items::Item>&) {}
void Character::EquipWeapon(std::string_view, Enums::WeaponCategory) {}
void Character::EquipHat(std::string_view) {}
void Character::FadeWeapons() {}
void Character::ShowWeapons() {}
void Character::DestroyCape() {}
CapeVisual* Character::GetCapeVisual() const { return _capeVisual.Get(); }
void Character::LateUpdate() {}

}  // namespace Mirefold::Kavo2::Gameplay
