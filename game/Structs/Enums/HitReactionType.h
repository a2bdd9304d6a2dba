#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// How an enemy reacts to the hero's strike.
/// Its numbers are stored in saved and settings records and never change.
enum class HitReactionType : std::int32_t {
    Dodge = 0,
    JumpBehind = 1,
    BossReaction = 2,
    None = 3,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(HitReactionType) {
    using E = HitReactionType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Dodge, "Dodge"},
        Entry{E::JumpBehind, "JumpBehind"},
        Entry{E::BossReaction, "BossReaction"},
        Entry{E::None, "None"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
