#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A lockable menu feature; the upper-cased name follows "SPECIAL_FEATURE_" in its unlock id.
/// Its numbers are stored in saved and settings records and never change.
enum class FeatureType : std::int32_t {
    Shop = 0,
    Items = 1,
    Talents = 2,
    Summon = 3,
    DailyLogin = 4,
    count = 5,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(FeatureType) {
    using E = FeatureType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Shop, "Shop"},     Entry{E::Items, "Items"},           Entry{E::Talents, "Talents"},
        Entry{E::Summon, "Summon"}, Entry{E::DailyLogin, "DailyLogin"}, Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
