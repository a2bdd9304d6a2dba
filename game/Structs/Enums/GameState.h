#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// The state of the run.
/// Its numbers are stored in saved and settings records and never change.
enum class GameState : std::int32_t {
    Loading = 0,
    AutoPlay = 1,
    Starting = 2,
    Started = 3,
    GameOver = 4,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(GameState) {
    using E = GameState;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Loading, "Loading"}, Entry{E::AutoPlay, "AutoPlay"}, Entry{E::Starting, "Starting"},
        Entry{E::Started, "Started"}, Entry{E::GameOver, "GameOver"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
