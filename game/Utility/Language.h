#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>

namespace Mirefold::Utilities {

/// Every visible text by localisation key, and every displayed number and duration in its short
/// form. Static; single-threaded like the frame loop.
class Language {
public:
    /// Value i stands for the factor 10^(3 i); its name follows the scaled number (none for `P`).
    enum class NumberSuffix : std::int32_t {
        P = 0,
        K = 1,
        M = 2,
        B = 3,
        T = 4,
        Q = 5,
        Count = 6,
    };

    /// Names in declaration order.
    friend constexpr auto EnumEntries(NumberSuffix) {
        using E = NumberSuffix;
        using Entry = EnumEntry<E>;
        return std::array{Entry{E::P, "P"}, Entry{E::K, "K"}, Entry{E::M, "M"},        Entry{E::B, "B"},
                          Entry{E::T, "T"}, Entry{E::Q, "Q"}, Entry{E::Count, "Count"}};
    }
};

}  // namespace Mirefold::Utilities
