#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Meta {

/// An interstitial advert placement; `none` when no placement applies.
/// Its numbers are stored in saved and settings records and never change.
enum class InterstitialType : std::int32_t {
    Endgame = 0,
    count = 1,
    none = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(InterstitialType) {
    using E = InterstitialType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Endgame, "Endgame"},
        Entry{E::count, "count"},
        Entry{E::none, "none"},
    };
}

}  // namespace Mirefold::Kavo2::Meta
