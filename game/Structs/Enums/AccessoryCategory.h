#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// An accessory's category: its index within its rarity.
/// Its numbers are stored in saved and settings records and never change.
enum class AccessoryCategory : std::int32_t {
    Tatoo = 0,
    Bracer = 1,
    Boot = 2,
    Belt = 3,
    Pendant = 4,
    Tatoo2 = 5,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(AccessoryCategory) {
    using E = AccessoryCategory;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Tatoo, "Tatoo"}, Entry{E::Bracer, "Bracer"},   Entry{E::Boot, "Boot"},
        Entry{E::Belt, "Belt"},   Entry{E::Pendant, "Pendant"}, Entry{E::Tatoo2, "Tatoo2"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
