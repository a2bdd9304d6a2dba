#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A hero stat. `Hp` and `Range` are absolute; the others are fractions (0.1 is 10 %).
/// Its numbers are stored in saved and settings records and never change.
enum class Stat : std::int32_t {
    CritChance = 0,
    CritDamageBonus = 1,
    BlastFill = 2,
    BlastDamageBonus = 3,
    Hp = 4,
    Range = 5,
    PowerDamageBonus = 6,
    PowerMultiplier = 7,
    RecoverySpeed = 8,
    RecoveryDuration = 9,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(Stat) {
    using E = Stat;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::CritChance, "CritChance"},
        Entry{E::CritDamageBonus, "CritDamageBonus"},
        Entry{E::BlastFill, "BlastFill"},
        Entry{E::BlastDamageBonus, "BlastDamageBonus"},
        Entry{E::Hp, "Hp"},
        Entry{E::Range, "Range"},
        Entry{E::PowerDamageBonus, "PowerDamageBonus"},
        Entry{E::PowerMultiplier, "PowerMultiplier"},
        Entry{E::RecoverySpeed, "RecoverySpeed"},
        Entry{E::RecoveryDuration, "RecoveryDuration"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
