#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A talent's rarity.
/// Its numbers are stored in saved and settings records and never change.
enum class TalentRarity : std::int32_t {
    Common = 0,
    Epic = 1,
    Premium = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(TalentRarity) {
    using E = TalentRarity;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Common, "Common"},
        Entry{E::Epic, "Epic"},
        Entry{E::Premium, "Premium"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
