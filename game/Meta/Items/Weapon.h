#pragma once

#include "Meta/Items/Item.h"
#include "Structs/Enums/WeaponCategory.h"

namespace Mirefold::Kavo2::Meta::Items {

/// A weapon: an item of the weapon slot with a weapon kind. Every artifact weapon is a
/// `Revolver`; any other takes the category whose number is its index.
class Weapon final : public Item {
public:
    Weapon(Enums::ItemRarity rarity, int index);

    Enums::WeaponCategory Category() const { return _category; }

    /// The category of a weapon of `rarity` and `index`.
    static Enums::WeaponCategory CategoryFor(Enums::ItemRarity rarity, int index);

private:
    Enums::WeaponCategory _category;
};

}  // namespace Mirefold::Kavo2::Meta::Items
