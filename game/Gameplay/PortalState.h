#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Gameplay {

/// The portal's state.
/// Its numbers are stored in saved and settings records and never change.
enum class PortalState : std::int32_t {
    Default = 0,
    Destroyed = 1,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(PortalState) {
    using E = PortalState;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Default, "Default"},
        Entry{E::Destroyed, "Destroyed"},
    };
}

}  // namespace Mirefold::Kavo2::Gameplay
