/*
 * Constructs accessories; the index serves both the base item's id and the category cast.
 */
#include "Meta/Items/Accessory.h"

namespace Mirefold::Kavo2::Meta::Items {

Accessory::Accessory(Enums::ItemRarity rarity, int index)
    : Item(rarity, ItemSlot::Accessory, index), _category(static_cast<Enums::AccessoryCategory>(index)) {}

}  // namespace Mirefold::Kavo2::Meta::Items
