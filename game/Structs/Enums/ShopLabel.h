#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// The badge a shop pack shows.
/// Its numbers are stored in saved and settings records and never change.
enum class ShopLabel : std::int32_t {
    None = 0,
    Popular = 1,
    Best = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(ShopLabel) {
    using E = ShopLabel;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::None, "None"},
        Entry{E::Popular, "Popular"},
        Entry{E::Best, "Best"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
