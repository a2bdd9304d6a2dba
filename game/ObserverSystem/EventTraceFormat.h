#pragma once

#include "ObserverSystem/TypeName.h"
#include "Utility/EnumText.h"
#include "engine/Core/Vector.h"

#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Mirefold::ObserverSystem {

/// Appends `text` as a JSON string: quoted, with quote, backslash and control characters escaped;
/// bytes that are not well-formed UTF-8 become U+FFFD, so the line stays valid JSON.
void AppendJsonString(std::string& json, std::string_view text);

/// Appends a number in its shortest round-trip form; NaN and infinities (not JSON) become `null`.
void AppendJsonNumber(std::string& json, double value);
void AppendJsonNumber(std::string& json, float value);

/// Appends an integer.
template <std::integral T>
void AppendJsonInteger(std::string& json, T value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    json.append(buffer, result.ptr);
}

/// How a value of type `T` is written in the event trace, as one JSON value. Specialise it for a
/// type whose default is not good enough. The defaults:
/// - `bool` as true/false, integers and floating-point numbers as numbers, strings as strings;
/// - an enumeration as the string `TraceName(value)` when such a function is found next to the
///   enumeration (argument-dependent lookup), otherwise as its integer;
/// - `Mirefold::Engine::Vector3` as `[x,y,z]`;
/// - `std::shared_ptr<U>` as the string `value->TraceText()` when `U` has that member, otherwise
///   as the string of `U`'s type name; a null pointer as `null`;
/// - anything else as the string of its type name.
template <typename T>
struct EventTraceFormat {
    static void Append(std::string& json, const T& value);
};

/// Appends `value` as `EventTraceFormat<T>` says.
template <typename T>
void AppendTraceValue(std::string& json, const T& value) {
    EventTraceFormat<T>::Append(json, value);
}

/// Appends the JSON array of `values`.
template <typename... Ts>
void AppendTraceArguments(std::string& json, const Ts&... values) {
    json += '[';
    bool first = true;
    ((json += first ? "" : ",", AppendTraceValue(json, values), first = false), ...);
    json += ']';
}

namespace Detail {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

}  // namespace Detail

template <typename T>
void EventTraceFormat<T>::Append(std::string& json, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        json += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        AppendJsonInteger(json, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendJsonNumber(json,
                         static_cast<std::conditional_t<std::is_same_v<T, float>, float, double>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendJsonString(json, value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { std::string_view(TraceName(value)); }) {
            AppendJsonString(json, std::string_view(TraceName(value)));
        } else if constexpr (Utilities::NamedEnum<T>) {
            // The game's enumerations carry their name tables: traces read "Started", not 3.
            const std::string_view name = Utilities::EnumToString(value);
            if (name.empty())
                AppendJsonInteger(json, static_cast<std::underlying_type_t<T>>(value));
            else
                AppendJsonString(json, name);
        } else {
            AppendJsonInteger(json, static_cast<std::underlying_type_t<T>>(value));
        }
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        json += '[';
        AppendJsonNumber(json, value.x);
        json += ',';
        AppendJsonNumber(json, value.y);
        json += ',';
        AppendJsonNumber(json, value.z);
        json += ']';
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        using Pointee = typename T::element_type;
        if (!value) {
            json += "null";
        } else if constexpr (requires { std::string_view(value->TraceText()); }) {
            AppendJsonString(json, std::string_view(value->TraceText()));
        } else {
            AppendJsonString(json, TypeName<Pointee>());
        }
    } else {
        AppendJsonString(json, TypeName<T>());
    }
}

}  // namespace Mirefold::ObserverSystem
