#pragma once

// The one field declaration of a record. A record lists its serialized members once,
//
//     static constexpr auto Fields() {
//         using S = StatSettings;
//         return std::tuple{Field{"basePower", &S::basePower}, Field{"baseStats", &S::baseStats}};
//     }
//
// and that list drives reading from content, remote overwrite by field name, writing and test
// comparison. Nothing here knows JSON: the readers and writers live in JsonFields.h, which only the
// few translation units that (de)serialize include.

#include "engine/Core/AnimationCurve.h"
#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Core/Vector2Int.h"

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Mirefold::Engine::Serialization {

/// One serialized member of a record: its name in stored data and the member it is kept in.
template <class Owner, class Member>
struct Field {
    std::string_view name;
    Member Owner::*member;
};
template <class Owner, class Member>
Field(const char*, Member Owner::*) -> Field<Owner, Member>;

/// Base of records that are named assets: other records hold them as shared references and store
/// them by resource path, never inline.
struct AssetRecord {};

template <class T>
inline constexpr bool IsAssetRecord = std::is_base_of_v<AssetRecord, T>;

/// Field lists of types that cannot declare their own (engine value types); specialised below.
template <class T>
struct FieldsOf;

template <class T>
concept HasOwnFields = requires {
    T::Fields();
};

template <class T>
concept HasForeignFields = requires {
    FieldsOf<T>::Get();
};

/// A type with a field list: stored as an object with one member per field.
template <class T>
concept Record = HasOwnFields<T> || HasForeignFields<T>;

/// The field list of `T` as a tuple of `Field`s, in declared order.
template <Record T>
constexpr auto GetFields() {
    if constexpr (HasOwnFields<T>) {
        return T::Fields();
    } else {
        return FieldsOf<T>::Get();
    }
}

/// Calls `visit(field)` for every field of `T`, in declared order.
template <Record T, class Visitor>
constexpr void ForEachField(Visitor&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, GetFields<T>());
}

/// A map stored as a list of text-keyed pairs, with the two conversion callbacks of a serializable
/// dictionary: `pairs` → map after reading, map → `pairs` before writing.
template <class T>
concept PairDictionary = requires(T& dictionary) {
    typename T::key_type;
    typename T::mapped_type;
    dictionary.pairs;
    dictionary.OnAfterDeserialize();
    dictionary.OnBeforeSerialize();
};

template <>
struct FieldsOf<Color> {
    static constexpr auto Get() {
        return std::tuple{Field{"r", &Color::r}, Field{"g", &Color::g}, Field{"b", &Color::b},
                          Field{"a", &Color::a}};
    }
};

template <>
struct FieldsOf<Vector2> {
    static constexpr auto Get() { return std::tuple{Field{"x", &Vector2::x}, Field{"y", &Vector2::y}}; }
};

template <>
struct FieldsOf<Vector3> {
    static constexpr auto Get() {
        return std::tuple{Field{"x", &Vector3::x}, Field{"y", &Vector3::y}, Field{"z", &Vector3::z}};
    }
};

template <>
struct FieldsOf<Vector2Int> {
    static constexpr auto Get() { return std::tuple{Field{"x", &Vector2Int::x}, Field{"y", &Vector2Int::y}}; }
};

template <>
struct FieldsOf<Keyframe> {
    static constexpr auto Get() {
        return std::tuple{Field{"time", &Keyframe::time}, Field{"value", &Keyframe::value},
                          Field{"inTangent", &Keyframe::inTangent},
                          Field{"outTangent", &Keyframe::outTangent}};
    }
};

template <>
struct FieldsOf<AnimationCurve> {
    static constexpr auto Get() { return std::tuple{Field{"keys", &AnimationCurve::keys}}; }
};

}  // namespace Mirefold::Engine::Serialization
