#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// The shop section a pack is listed in.
/// Its numbers are stored in saved and settings records and never change.
enum class ShopCategory : std::int32_t {
    Packs = 0,
    GoldPacks = 1,
    GemPacks = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(ShopCategory) {
    using E = ShopCategory;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Packs, "Packs"},
        Entry{E::GoldPacks, "GoldPacks"},
        Entry{E::GemPacks, "GemPacks"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
