#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A summon; value n summons into `ItemSlot` value n. The name builds the advert placement.
/// Its numbers are stored in saved and settings records and never change.
enum class SummonType : std::int32_t {
    Weapon = 0,
    Hat = 1,
    Accessory = 2,
    count = 3,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(SummonType) {
    using E = SummonType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Weapon, "Weapon"},
        Entry{E::Hat, "Hat"},
        Entry{E::Accessory, "Accessory"},
        Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
