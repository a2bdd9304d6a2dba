#pragma once

#include "Meta/Items/Item.h"
#include "Structs/Enums/AccessoryCategory.h"

namespace Mirefold::Kavo2::Meta::Items {

/// An accessory: an item of the accessory slot whose category is the one numbered like its index.
class Accessory final : public Item {
public:
    Accessory(Enums::ItemRarity rarity, int index);

    Enums::AccessoryCategory Category() const { return _category; }

private:
    Enums::AccessoryCategory _category;
};

}  // namespace Mirefold::Kavo2::Meta::Items
