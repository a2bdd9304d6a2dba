#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Mirefold::Utilities {

/// One enumerator and its name as the game writes it in keys, ids and paths. Every enumeration of
/// the game declares, next to itself, `constexpr auto EnumEntries(E)` returning a `std::array` of
/// these in declaration order; `Utility/EnumText.h` finds it by argument-dependent lookup.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

}  // namespace Mirefold::Utilities
