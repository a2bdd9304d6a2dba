/*
 * Settles a weapon's category at construction; the artifact check comes first, so an artifact's
 * index goes only to the base item, not the cast.
 */
#include "Meta/Items/Weapon.h"

namespace Mirefold::Kavo2::Meta::Items {

Weapon::Weapon(Enums::ItemRarity rarity, int index)
    : Item(rarity, ItemSlot::Weapon, index), _category(CategoryFor(rarity, index)) {}

Enums::WeaponCategory Weapon::CategoryFor(Enums::ItemRarity rarity, int index) {
    if (rarity == Enums::ItemRarity::Artifact) return Enums::WeaponCategory::Revolver;
    return static_cast<Enums::WeaponCategory>(index);
}

}  // namespace Mirefold::Kavo2::Meta::Items
