#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// The kind of a hit on the portal.
/// Its numbers are stored in saved and settings records and never change.
enum class DamageType : std::int32_t {
    Rune = 0,
    Enemy = 1,
    Skill = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(DamageType) {
    using E = DamageType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Rune, "Rune"},
        Entry{E::Enemy, "Enemy"},
        Entry{E::Skill, "Skill"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
