#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Gameplay {

/// An enemy's state.
/// Its numbers are stored in saved and settings records and never change.
enum class EnemyState : std::int32_t {
    Running = 0,
    Attacking = 1,
    Hitting = 2,
    Dodging = 3,
    JumpingBehind = 4,
    WaitingPlayer = 5,
    Dying = 6,
    Recovering = 7,
    Spawning = 8,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(EnemyState) {
    using E = EnemyState;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Running, "Running"},
        Entry{E::Attacking, "Attacking"},
        Entry{E::Hitting, "Hitting"},
        Entry{E::Dodging, "Dodging"},
        Entry{E::JumpingBehind, "JumpingBehind"},
        Entry{E::WaitingPlayer, "WaitingPlayer"},
        Entry{E::Dying, "Dying"},
        Entry{E::Recovering, "Recovering"},
        Entry{E::Spawning, "Spawning"},
    };
}

}  // namespace Mirefold::Kavo2::Gameplay
