#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Meta {

/// A rewarded advert placement; `none` for adverts shown for a purpose of their own.
/// Its numbers are stored in saved and settings records and never change.
enum class RewardedType : std::int32_t {
    Energy = 0,
    Revive = 1,
    DoubleReward = 2,
    count = 3,
    none = 4,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(RewardedType) {
    using E = RewardedType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Energy, "Energy"}, Entry{E::Revive, "Revive"}, Entry{E::DoubleReward, "DoubleReward"},
        Entry{E::count, "count"},   Entry{E::none, "none"},
    };
}

}  // namespace Mirefold::Kavo2::Meta
