#pragma once

#include "Meta/Items/ItemSlot.h"
#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <string>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Item levels and the equipped item of each slot.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class ItemData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_itemLevels", &ItemData::_itemLevels},
                          Field{"_equippedItems", &ItemData::_equippedItems}};
    }

private:
    /// Level per item id.
    std::map<std::string, int> _itemLevels;
    /// The equipped item id of each slot.
    std::map<ItemSlot, std::string> _equippedItems;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
