#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A first-encounter tutorial.
/// Its numbers are stored in saved and settings records and never change.
enum class TutorialType : std::int32_t {
    Initial = 0,
    Jumper = 1,
    Tank = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(TutorialType) {
    using E = TutorialType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Initial, "Initial"},
        Entry{E::Jumper, "Jumper"},
        Entry{E::Tank, "Tank"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
