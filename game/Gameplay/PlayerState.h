#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Gameplay {

/// The hero's state.
/// Its numbers are stored in saved and settings records and never change.
enum class PlayerState : std::int32_t {
    Idle = 0,
    Attacking = 1,
    Staggered = 2,
    Dying = 3,
    Dead = 4,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(PlayerState) {
    using E = PlayerState;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Idle, "Idle"},   Entry{E::Attacking, "Attacking"}, Entry{E::Staggered, "Staggered"},
        Entry{E::Dying, "Dying"}, Entry{E::Dead, "Dead"},
    };
}

}  // namespace Mirefold::Kavo2::Gameplay
