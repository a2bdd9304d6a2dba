#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A buff a skill grants; the name is the buff's key in skill settings and the buff table.
/// Its numbers are stored in saved and settings records and never change.
enum class BuffType : std::int32_t {
    Power = 0,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(BuffType) {
    using E = BuffType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Power, "Power"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
