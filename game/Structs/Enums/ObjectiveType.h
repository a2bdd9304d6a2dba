#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// What a journey objective counts; the name builds its localisation keys.
/// Its numbers are stored in saved and settings records and never change.
enum class ObjectiveType : std::int32_t {
    ReachChapterX = 0,
    DefeatXEnemies = 1,
    DefeatXSpecialEnemies = 2,
    CollectXRunes = 3,
    CastXSpells = 4,
    EquipXSlot = 5,
    UpgradeXTalent = 6,
    SummonXWeapon = 7,
    SummonXHat = 8,
    SummonXAccessory = 9,
    count = 10,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(ObjectiveType) {
    using E = ObjectiveType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::ReachChapterX, "ReachChapterX"},
        Entry{E::DefeatXEnemies, "DefeatXEnemies"},
        Entry{E::DefeatXSpecialEnemies, "DefeatXSpecialEnemies"},
        Entry{E::CollectXRunes, "CollectXRunes"},
        Entry{E::CastXSpells, "CastXSpells"},
        Entry{E::EquipXSlot, "EquipXSlot"},
        Entry{E::UpgradeXTalent, "UpgradeXTalent"},
        Entry{E::SummonXWeapon, "SummonXWeapon"},
        Entry{E::SummonXHat, "SummonXHat"},
        Entry{E::SummonXAccessory, "SummonXAccessory"},
        Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
