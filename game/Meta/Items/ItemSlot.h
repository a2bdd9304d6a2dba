#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Meta {

/// An equipment slot; the upper-cased name is part of item ids.
/// Its numbers are stored in saved and settings records and never change.
enum class ItemSlot : std::int32_t {
    Weapon = 0,
    Hat = 1,
    Accessory = 2,
    Cape = 3,
    count = 4,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(ItemSlot) {
    using E = ItemSlot;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Weapon, "Weapon"}, Entry{E::Hat, "Hat"},     Entry{E::Accessory, "Accessory"},
        Entry{E::Cape, "Cape"},     Entry{E::count, "count"},
    };
}

}  // namespace Mirefold::Kavo2::Meta
