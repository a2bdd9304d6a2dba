#pragma once

#include "Utility/EnumText.h"
#include "engine/Core/Log.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mirefold::Utilities {

namespace Detail {
template <class T>
struct IsOptionalEnum : std::false_type {};
template <class E>
struct IsOptionalEnum<std::optional<E>> : std::is_enum<E> {};

/// The enumeration behind an enumeration key or an optional enumeration key.
template <class T>
struct KeyEnum {
    using type = T;
};
template <class E>
struct KeyEnum<std::optional<E>> {
    using type = E;
};

template <class T>
inline constexpr bool IsIntegerKey = std::is_integral_v<T> && !std::is_same_v<T, bool>;

/// The key type's name in the conversion message.
template <class T>
constexpr std::string_view KeyTypeName() {
    if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, long>)
        return "long";
    else if constexpr (std::is_same_v<T, long long>)
        return "long long";
    else if constexpr (std::is_same_v<T, unsigned>)
        return "unsigned int";
    else if constexpr (std::is_same_v<T, unsigned long>)
        return "unsigned long";
    else if constexpr (std::is_same_v<T, unsigned long long>)
        return "unsigned long long";
    else if constexpr (std::is_same_v<T, short>)
        return "short";
    else if constexpr (std::is_same_v<T, unsigned short>)
        return "unsigned short";
    else
        return "integer";
}

/// Decimal text to an integer key: no value for empty text; throws for text that is not a
/// decimal integer or does not fit, which the dictionary reports as a failure of that element.
template <class T>
std::optional<T> ConvertIntegerKey(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty())
        throw std::invalid_argument("Input string was not in a correct format: " + std::string(text));
    if (negative && std::is_unsigned_v<T>)
        throw std::out_of_range("Value was negative for an unsigned key: " + std::string(text));
    // Accumulate towards the sign so the most negative value still fits.
    T value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("Input string was not in a correct format: " + std::string(text));
        const T digit = static_cast<T>(c - '0');
        if (negative) {
            if (value < (std::numeric_limits<T>::min() + digit) / 10)
                throw std::out_of_range("Value was too small for the key type: " + std::string(text));
            value = static_cast<T>(value * 10 - digit);
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10)
                throw std::out_of_range("Value was too large for the key type: " + std::string(text));
            value = static_cast<T>(value * 10 + digit);
        }
    }
    return value;
}
}  // namespace Detail

/// An ordered map that settings records store as a list of text-keyed pairs. After a record is
/// read, `OnAfterDeserialize` rebuilds the map from `pairs`; before it is written,
/// `OnBeforeSerialize` rebuilds `pairs` from the map. Keys may be a named enumeration, an optional
/// named enumeration, an integer or a string. A broken pair is logged and skipped, never fatal.
template <class TKey, class TValue>
class SerializedPairDictionary : public std::map<TKey, TValue> {
public:
    static_assert(NamedEnum<TKey> || Detail::IsOptionalEnum<TKey>::value || Detail::IsIntegerKey<TKey> ||
                      std::is_same_v<TKey, std::string>,
                  "keys are named enumerations, optional enumerations, integers or strings");

    /// One stored pair: the key written as text, and its value.
    struct KeyValue {
        std::string key;
        TValue value{};
        friend bool operator==(const KeyValue&, const KeyValue&) = default;
    };

    /// The stored form of the map, in the map's order after `OnBeforeSerialize`.
    std::vector<KeyValue> pairs;

    /// Replaces `pairs` with the map's entries in key order.
    void OnBeforeSerialize() {
        pairs.clear();
        pairs.reserve(this->size());
        for (const auto& [key, value] : *this) pairs.push_back(KeyValue{KeyToText(key), value});
    }

    /// Replaces the map with the entries of `pairs`, in list order. A key that does not convert is
    /// logged and skipped; of two equal keys the first wins and the second is logged.
    void OnAfterDeserialize() {
        this->clear();
        for (const KeyValue& pair : pairs) {
            try {
                std::optional<TKey> key = KeyFromText(pair.key);
                if (!key) continue;
                if (!this->emplace(std::move(*key), pair.value).second) {
                    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                                pair.key);
                }
            } catch (const std::exception& exception) {
                Engine::Log::Error(std::string("Exception in OnAfterDeserialize: ") + exception.what());
            }
        }
    }

private:
    static std::string KeyToText(const TKey& key) {
        if constexpr (NamedEnum<TKey>) {
            return EnumText(key);
        } else if constexpr (Detail::IsOptionalEnum<TKey>::value) {
            return key ? EnumText(*key) : std::string();
        } else if constexpr (Detail::IsIntegerKey<TKey>) {
            return std::to_string(key);
        } else {
            return key;
        }
    }

    template <class E>
    static std::string EnumText(E value) {
        const std::string_view name = EnumToString(value);
        // A number outside the enumeration is kept as its number rather than lost.
        if (name.empty()) return std::to_string(static_cast<std::underlying_type_t<E>>(value));
        return std::string(name);
    }

    /// The key of a pair, or no value after logging why it cannot be one.
    static std::optional<TKey> KeyFromText(const std::string& text) {
        if constexpr (NamedEnum<TKey> || Detail::IsOptionalEnum<TKey>::value) {
            using Enum = typename Detail::KeyEnum<TKey>::type;
            std::optional<Enum> value = ParseEnum<Enum>(text);
            if (!value) {
                Engine::Log::Error("Failed to parse enum value from string: " + text);
                return std::nullopt;
            }
            return TKey(*value);
        } else if constexpr (Detail::IsIntegerKey<TKey>) {
            std::optional<TKey> value = Detail::ConvertIntegerKey<TKey>(text);
            if (!value) {
                Engine::Log::Error("Failed to convert key to type " +
                                   std::string(Detail::KeyTypeName<TKey>()) + ": " + text);
            }
            return value;
        } else {
            return text;
        }
    }
};

}  // namespace Mirefold::Utilities
