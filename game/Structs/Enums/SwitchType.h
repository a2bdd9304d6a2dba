#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Kavo2::Enums {

/// A player switch in the settings popup.
/// Its numbers are stored in saved and settings records and never change.
enum class SwitchType : std::int32_t {
    Sound = 0,
    Music = 1,
    Haptic = 2,
};

/// Names exactly as written in keys, ids and paths, in declaration order.
constexpr auto EnumEntries(SwitchType) {
    using E = SwitchType;
    using Entry = ::Mirefold::Utilities::EnumEntry<E>;
    return std::array{
        Entry{E::Sound, "Sound"},
        Entry{E::Music, "Music"},
        Entry{E::Haptic, "Haptic"},
    };
}

}  // namespace Mirefold::Kavo2::Enums
