#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A weapon's category; the name builds animation names.
/// Its numbers are stored in saved and settings records and never change.
enum class WeaponCategory : std::int32_t {
    Fist = 0,
    Dagger = 1,
    Axe = 2,
    Spear = 3,
    Sword1h = 4,
    Sword2h = 5,
    Revolver = 6,
    count = 7,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(WeaponCategory) {
    using E = WeaponCategory;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Fist, "Fist"},         Entry{E::Dagger, "Dagger"},   Entry{E::Axe, "Axe"},
        Entry{E::Spear, "Spear"},       Entry{E::Sword1h, "Sword1h"}, Entry{E::Sword2h, "Sword2h"},
        Entry{E::Revolver, "Revolver"}, Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
