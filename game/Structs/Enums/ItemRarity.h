#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// An item's rarity; every rarity-indexed table has `count` entries.
/// Its numbers are stored in saved and settings records and never change.
enum class ItemRarity : std::int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Mythic = 5,
    Artifact = 6,
    count = 7,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(ItemRarity) {
    using E = ItemRarity;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Common, "Common"},     Entry{E::Uncommon, "Uncommon"},   Entry{E::Rare, "Rare"},
        Entry{E::Epic, "Epic"},         Entry{E::Legendary, "Legendary"}, Entry{E::Mythic, "Mythic"},
        Entry{E::Artifact, "Artifact"}, Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
