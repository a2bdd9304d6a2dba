#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mirefold::Utilities {

/// An enumeration that declares its name table (`constexpr auto EnumEntries(E)`) next to itself.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumEntries(e);
};

/// The name table of `E`, in declaration order.
template <NamedEnum E>
constexpr auto EnumEntriesOf() {
    return EnumEntries(E{});
}

/// The enumerator's name, letter for letter; empty for a number that names no enumerator.
/// The view refers to static storage.
template <NamedEnum E>
constexpr std::string_view EnumToString(E value) {
    for (const auto& entry : EnumEntriesOf<E>()) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

/// Whether `value` is one of the enumeration's declared enumerators (a `count` included).
template <NamedEnum E>
constexpr bool IsDefinedEnum(E value) {
    for (const auto& entry : EnumEntriesOf<E>()) {
        if (entry.value == value) return true;
    }
    return false;
}

/// Reads an enumerator from its exact (case-sensitive) name or from its decimal number, with an
/// optional sign. A number that names no enumerator is refused, so a parsed value can always be
/// used to index the enumeration's tables. Empty text and anything else give no value.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (const auto& entry : EnumEntriesOf<E>()) {
        if (entry.name == text) return entry.value;
    }
    std::string_view digits = text;
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::int64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
        if (number > (std::int64_t{1} << 32)) return std::nullopt;  // far outside any enumeration
    }
    if (negative) number = -number;
    for (const auto& entry : EnumEntriesOf<E>()) {
        if (static_cast<std::int64_t>(entry.value) == number) return entry.value;
    }
    return std::nullopt;
}

namespace Detail {
template <class E>
consteval std::int32_t CountOf() {
    if constexpr (requires { E::count; }) {
        return static_cast<std::int32_t>(E::count);
    } else {
        return static_cast<std::int32_t>(E::Count);
    }
}

template <class E>
consteval std::size_t RealValueCount() {
    std::size_t n = 0;
    for (const auto& entry : EnumEntriesOf<E>()) {
        if constexpr (
            requires { E::count; } || requires { E::Count; }) {
            if (static_cast<std::int32_t>(entry.value) < CountOf<E>()) ++n;
        } else {
            ++n;
        }
    }
    return n;
}
}  // namespace Detail

/// The number of real values of an enumeration that has a `count` (or `Count`) enumerator.
template <NamedEnum E>
requires(
    requires { E::count; } ||
    requires { E::Count; }) inline constexpr std::int32_t EnumCount = Detail::CountOf<E>();

/// Every real value in declaration order: the values below `count` where the enumeration has one
/// (so `count` and any marker after it such as `none` are left out), otherwise all of them.
template <NamedEnum E>
constexpr auto EnumValues() {
    std::array<E, Detail::RealValueCount<E>()> values{};
    std::size_t i = 0;
    for (const auto& entry : EnumEntriesOf<E>()) {
        if constexpr (
            requires { E::count; } || requires { E::Count; }) {
            if (static_cast<std::int32_t>(entry.value) >= Detail::CountOf<E>()) continue;
        }
        values[i++] = entry.value;
    }
    return values;
}

/// ASCII upper-case copy of `text`.
inline std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

/// The enumerator's name in capitals, as item ids and feature ids use it ("DAILYLOGIN").
template <NamedEnum E>
std::string EnumToUpperString(E value) {
    return ToUpperAscii(EnumToString(value));
}

}  // namespace Mirefold::Utilities
