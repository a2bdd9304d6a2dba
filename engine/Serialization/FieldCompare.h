/*
 * Walks two values of the same type in parallel and returns a description of the first mismatch,
 * or nothing. Records are visited field by field and containers entry by entry, each level
 * extending a textual path, until a plain value is compared with ==. The type traits choose the
 * branch at compile time, and two templates call each other to descend. Once a difference is
 * found, it is passed up unchanged.
 */
#pragma once

// Field-by-field comparison of records for tests and tools: says where two records first differ.

#include "engine/Serialization/Fields.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Mirefold::Engine::Serialization {

namespace detail {

// These traits match the standard templates themselves with any of their arguments; a class
// derived from one of them does not match.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsStdMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsStdSet : std::false_type {};
template <class K, class C, class A>
struct IsStdSet<std::set<K, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
std::string DescribeValue(const T& value) {
    std::ostringstream out;
    if constexpr (std::is_same_v<T, std::string>) {
        out << '"' << value << '"';
    } else if constexpr (std::is_same_v<T, bool>) {
        // Tested before the general arithmetic case, which bool would also satisfy and print as 1
        // or 0.
        out << (value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
        // The cast gives scoped enums a printable number and keeps char-sized ones from printing
        // as a character.
        out << static_cast<long long>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Seventeen significant digits tell any two different doubles apart; with the default six,
        // a report could show the same text on both sides.
        out.precision(17);
        out << value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        out << value;
    } else if constexpr (requires { value.time_since_epoch().count(); }) {
        out << value.time_since_epoch().count() << " ticks";
    } else {
        // Types with no printable form still report where they differ, just not how.
        out << "(value)";
    }
    return out.str();
}

inline std::optional<std::string> Differs(const std::string& path, const std::string& left,
                                          const std::string& right) {
    // An empty path means the compared value itself, so it is called "record".
    return (path.empty() ? std::string("record") : "'" + path + "'") + ": " + left + " vs " + right;
}

// Declared ahead because it and FirstFieldDifference call each other.
template <class T>
std::optional<std::string> FirstDifferenceAt(const T& a, const T& b, const std::string& path);

template <class T>
std::optional<std::string> FirstFieldDifference(const T& a, const T& b, const std::string& path) {
    std::optional<std::string> found;
    ForEachField<T>([&](const auto& field) {
        // The field visitor has no early exit, so later fields are still visited but skipped once
        // something is found.
        if (!found) {
            const std::string fieldPath =
                path.empty() ? std::string(field.name) : path + "." + std::string(field.name);
            found = FirstDifferenceAt(a.*field.member, b.*field.member, fieldPath);
        }
    });
    return found;
}

template <class T>
std::optional<std::string> FirstDifferenceAt(const T& a, const T& b, const std::string& path) {
    if constexpr (IsSharedPtr<T>::value) {
        using Target = typename T::element_type;
        // Covers two nulls as well as one shared object, whose contents then need no walk.
        if (a == b) {
            return std::nullopt;
        }
        // Exactly one side can be null here, so both may be dereferenced below. Following a
        // pointer adds nothing to the path.
        if (!a || !b) {
            return Differs(path, a ? "set" : "none", b ? "set" : "none");
        }
        if constexpr (Record<Target>) {
            return FirstFieldDifference(*a, *b, path);
        } else {
            return FirstDifferenceAt(*a, *b, path);
        }
    } else if constexpr (IsOptional<T>::value) {
        if (!a || !b) {
            if (!a && !b) return std::nullopt;
            return Differs(path, a ? "set" : "none", b ? "set" : "none");
        }
        return FirstDifferenceAt(*a, *b, path);
    } else if constexpr (IsVector<T>::value) {
        // Sizes are settled first, so the loop can index both sides by the length of `a`.
        if (a.size() != b.size()) {
            return Differs(path, std::to_string(a.size()) + " entries",
                           std::to_string(b.size()) + " entries");
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto found = FirstDifferenceAt(a[i], b[i], path + "[" + std::to_string(i) + "]")) {
                return found;
            }
        }
        return std::nullopt;
    } else if constexpr (IsStdSet<T>::value) {
        if (a.size() != b.size()) {
            return Differs(path, std::to_string(a.size()) + " entries",
                           std::to_string(b.size()) + " entries");
        }
        // Sets iterate in sorted order, so equal sets line up. An extra element on one side shows
        // up as the first pair that no longer matches.
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (*left != *right) {
                return Differs(path, DescribeValue(*left), DescribeValue(*right));
            }
        }
        // Tested before Record, so a dictionary that also lists fields is compared by its entries.
        // Both sides are walked in iteration order, and a key mismatch is reported before any
        // value is looked at.
        return std::nullopt;
    } else if constexpr (PairDictionary<T> || IsStdMap<T>::value) {
        if (a.size() != b.size()) {
            return Differs(path, std::to_string(a.size()) + " entries",
                           std::to_string(b.size()) + " entries");
        }
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (left->first != right->first) {
                return Differs(path + " key", DescribeValue(left->first), DescribeValue(right->first));
            }
            // String keys appear quoted in the path, as in stats["hp"].
            if (auto found = FirstDifferenceAt(left->second, right->second,
                                               path + "[" + DescribeValue(left->first) + "]")) {
                return found;
            }
        }
        return std::nullopt;
    } else if constexpr (Record<T>) {
        return FirstFieldDifference(a, b, path);
    } else {
        // Comparison is exact: floating-point values get no tolerance, and NaN differs even from
        // itself.
        if (a == b) {
            return std::nullopt;
        }
        return Differs(path, DescribeValue(a), DescribeValue(b));
    }
}

}  // namespace detail

/// Where two records first differ, field by field in declared order, as "'path.to[2].field': a vs
/// b"; nothing when they are equal. Referenced assets compare equal when they are the same object
/// or equal field by field.
template <Record T>
std::optional<std::string> FirstDifference(const T& a, const T& b) {
    // Starting from an empty path keeps a leading dot off the top-level field names.
    return detail::FirstFieldDifference(a, b, "");
}

}  // namespace Mirefold::Engine::Serialization
