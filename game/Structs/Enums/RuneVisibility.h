#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// Whether the rune is off screen to the left, to the right, or visible.
/// Its numbers are stored in saved and settings records and never change.
enum class RuneVisibility : std::int32_t {
    OutLeft = 0,
    OutRight = 1,
    In = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(RuneVisibility) {
    using E = RuneVisibility;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::OutLeft, "OutLeft"},
        Entry{E::OutRight, "OutRight"},
        Entry{E::In, "In"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
