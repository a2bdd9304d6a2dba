#pragma once

// JSON reading and writing of records driven by their field lists (Fields.h). This header pulls in
// nlohmann/json: include it only in the few translation units that (de)serialize.
//
// Stored forms: numbers, booleans and strings as themselves; enumerations by enumerator name
// (integers are accepted when read); lists as arrays; records and nested value records as objects
// with one member per field; referenced assets as their resource path (null or "" for none);
// serializable dictionaries as {"pairs": [{"key": "...", "value": ...}]}; maps (std::map) as objects
// keyed by the key's text (enumerations by name, integers in decimal); sets (std::set) as arrays;
// local date-times as ISO 8601 text without zone ("2026-12-23T14:05:09", DateTimeText.h); a nested
// object held by shared reference as the object; an optional value (std::optional) as the value,
// or null for none.
//
// Reading overwrites only the fields the object names, so the same code loads a record over its
// defaults and applies a remote override over its shipped values.

#include "engine/Serialization/AssetResolver.h"
#include "engine/Serialization/DateTimeText.h"
#include "engine/Serialization/Fields.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/RecordType.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Mirefold::Engine::Serialization {

/// A stored value that does not fit its field: names the field (as "a.b[2].c") and the reason.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string fieldPath, std::string reason)
        : std::runtime_error("field '" + fieldPath + "': " + reason),
          _fieldPath(std::move(fieldPath)),
          _reason(std::move(reason)) {}

    const std::string& GetFieldPath() const { return _fieldPath; }
    const std::string& GetReason() const { return _reason; }

private:
    std::string _fieldPath;
    std::string _reason;
};

/// Text form of the enumeration `E`, supplied by the layer that owns the enumerations:
/// `static std::string Name(E)` (empty when the value is no enumerator) and
/// `static std::optional<E> Parse(std::string_view)` (by name, case-sensitive).
template <class E>
struct EnumCodec;

namespace detail {

using Json = nlohmann::json;

template <class T>
struct IsJsonVector : std::false_type {};
template <class T, class A>
struct IsJsonVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsJsonMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsJsonMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsJsonSet : std::false_type {};
template <class K, class C, class A>
struct IsJsonSet<std::set<K, C, A>> : std::true_type {};

template <class T>
struct IsJsonOptional : std::false_type {};
template <class T>
struct IsJsonOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool IsLocalDateTime = std::is_same_v<T, LocalDateTime>;

template <class T>
struct IsJsonSharedPtr : std::false_type {};
template <class T>
struct IsJsonSharedPtr<std::shared_ptr<T>> : std::true_type {};

inline std::string Child(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

inline std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

[[noreturn]] inline void Fail(const std::string& path, const std::string& expected, const Json& json) {
    throw FieldError(path, "expected " + expected + ", got " + DescribeJson(json));
}

template <class T>
void ReadValue(const Json& json, T& out, ReadContext& context, const std::string& path);

/// The text of a map key: itself, an enumerator's name (its number when it names none), decimal.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        std::string name = EnumCodec<K>::Name(key);
        return name.empty() ? std::to_string(static_cast<long long>(key)) : name;
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        return std::to_string(key);
    } else {
        static_assert(sizeof(K) == 0, "this map key type has no stored form");
    }
}

template <class K>
K ReadKey(const std::string& text, const std::string& path) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        if (auto parsed = EnumCodec<K>::Parse(text)) {
            return *parsed;
        }
        throw FieldError(path, "key \"" + text + "\" is not one of its names");
    } else {
        K value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            throw FieldError(path, "key \"" + text + "\" is not an integer in range");
        }
        return value;
    }
}

template <Record T>
void ReadFieldsOf(const Json& json, T& record, ReadContext& context, const std::string& path) {
    if (!json.is_object()) {
        Fail(path.empty() ? "(record)" : path, "an object", json);
    }
    if (context.unknownMembers != nullptr) {
        for (const auto& item : json.items()) {
            const std::string& member = item.key();
            bool declared = member == "$type" && path.empty();
            ForEachField<T>([&](const auto& field) { declared = declared || field.name == member; });
            if (!declared) {
                context.unknownMembers->push_back(Child(path, member));
            }
        }
    }
    ForEachField<T>([&](const auto& field) {
        const auto found = json.find(std::string(field.name));
        if (found != json.end()) {
            ReadValue(*found, record.*field.member, context, Child(path, field.name));
        }
    });
}

template <class E>
E ReadEnum(const Json& json, const std::string& path) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (auto parsed = EnumCodec<E>::Parse(text)) {
            return *parsed;
        }
        throw FieldError(path, "\"" + text + "\" is not one of its names");
    }
    if (json.is_number_integer()) {
        const auto value = static_cast<E>(json.get<long long>());
        if (!EnumCodec<E>::Name(value).empty()) {
            return value;
        }
        throw FieldError(path, DescribeJson(json) + " is not one of its values");
    }
    Fail(path, "an enumerator name or number", json);
}

template <class T>
T ReadInteger(const Json& json, const std::string& path) {
    long double value = 0;
    if (json.is_number_integer()) {
        value = json.is_number_unsigned() ? static_cast<long double>(json.get<unsigned long long>())
                                          : static_cast<long double>(json.get<long long>());
    } else if (json.is_number_float() && std::trunc(json.get<double>()) == json.get<double>()) {
        value = json.get<double>();
    } else {
        Fail(path, "an integer", json);
    }
    if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
        value > static_cast<long double>(std::numeric_limits<T>::max())) {
        throw FieldError(path, DescribeJson(json) + " is out of range");
    }
    return static_cast<T>(value);
}

template <class T>
void ReadValue(const Json& json, T& out, ReadContext& context, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            Fail(path, "true or false", json);
        }
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = ReadEnum<T>(json, path);
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            Fail(path, "a number", json);
        }
        const double value = json.get<double>();
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            throw FieldError(path, DescribeJson(json) + " is out of range");
        }
        out = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            Fail(path, "a string", json);
        }
        out = json.get<std::string>();
    } else if constexpr (IsJsonVector<T>::value) {
        if (!json.is_array()) {
            Fail(path, "a list", json);
        }
        T list;
        list.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            ReadValue(json[i], list.emplace_back(), context, Index(path, i));
        }
        out = std::move(list);
    } else if constexpr (IsJsonOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type value = out ? *out : typename T::value_type{};
        ReadValue(json, value, context, path);
        out = std::move(value);
    } else if constexpr (IsLocalDateTime<T>) {
        if (!json.is_string()) {
            Fail(path, "a date-time", json);
        }
        const auto parsed = ParseLocalDateTime(json.get_ref<const std::string&>());
        if (!parsed) {
            throw FieldError(path, DescribeJson(json) + " is not a date-time like \"2026-12-23T14:05:09\"");
        }
        out = *parsed;
    } else if constexpr (IsJsonMap<T>::value) {
        if (!json.is_object()) {
            Fail(path, "an object", json);
        }
        T map;
        for (const auto& item : json.items()) {
            const std::string entryPath = path + "[\"" + item.key() + "\"]";
            auto key = ReadKey<typename T::key_type>(item.key(), entryPath);
            typename T::mapped_type value{};
            ReadValue(item.value(), value, context, entryPath);
            if (!map.emplace(std::move(key), std::move(value)).second) {
                throw FieldError(entryPath, "names a key twice");
            }
        }
        out = std::move(map);
    } else if constexpr (IsJsonSet<T>::value) {
        if (!json.is_array()) {
            Fail(path, "a list", json);
        }
        T set;
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::key_type value{};
            ReadValue(json[i], value, context, Index(path, i));
            set.insert(std::move(value));
        }
        out = std::move(set);
    } else if constexpr (IsJsonSharedPtr<T>::value) {
        using Target = typename T::element_type;
        if constexpr (IsAssetRecord<Target>) {
            if (json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty())) {
                out.reset();
                return;
            }
            if (!json.is_string()) {
                Fail(path, "a resource path", json);
            }
            const auto& assetPath = json.get_ref<const std::string&>();
            if (context.resolver == nullptr) {
                throw FieldError(path,
                                 "references \"" + assetPath + "\" but nothing resolves references here");
            }
            std::shared_ptr<void> asset;
            try {
                asset = context.resolver->ResolveAsset(typeid(Target), assetPath);
            } catch (const FieldError&) {
                throw;
            } catch (const std::exception& e) {
                throw FieldError(path, e.what());
            }
            if (!asset) {
                throw FieldError(path, "no asset of the referenced type at \"" + assetPath + "\"");
            }
            out = std::static_pointer_cast<Target>(asset);
        } else {
            // A nested object held by shared reference: read into a fresh object so that a copy of
            // the owning record never shares a half-read value with the original.
            auto fresh = out ? std::make_shared<Target>(*out) : std::make_shared<Target>();
            ReadValue(json, *fresh, context, path);
            out = std::move(fresh);
        }
    } else if constexpr (PairDictionary<T>) {
        if (!json.is_object() || !json.contains("pairs") || !json["pairs"].is_array()) {
            Fail(path, "an object with a \"pairs\" list", json);
        }
        const Json& pairs = json["pairs"];
        T dictionary;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Json& pair = pairs[i];
            const std::string pairPath = Index(Child(path, "pairs"), i);
            if (!pair.is_object() || !pair.contains("key") || !pair.contains("value")) {
                Fail(pairPath, "an object with \"key\" and \"value\"", pair);
            }
            auto& entry = dictionary.pairs.emplace_back();
            const Json& key = pair["key"];
            if (key.is_string()) {
                entry.key = key.get<std::string>();
            } else if (key.is_number_integer()) {
                entry.key = key.dump();
            } else {
                Fail(Child(pairPath, "key"), "a string", key);
            }
            ReadValue(pair["value"], entry.value, context, Child(pairPath, "value"));
        }
        dictionary.OnAfterDeserialize();
        out = std::move(dictionary);
    } else if constexpr (Record<T>) {
        ReadFieldsOf(json, out, context, path);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no stored form");
    }
}

/// A float written as the shortest decimal that reads back as the same float (0.1f as 0.1).
inline Json WriteFloat(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return static_cast<double>(value);
    }
    return std::stod(std::string(buffer, end));
}

template <class T>
Json WriteValue(const T& value, const WriteContext& context);

template <Record T>
Json WriteFieldsOf(const T& record, const WriteContext& context) {
    Json json = Json::object();
    ForEachField<T>([&](const auto& field) {
        json[std::string(field.name)] = WriteValue(record.*field.member, context);
    });
    return json;
}

template <class T>
Json WriteValue(const T& value, const WriteContext& context) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_integral_v<T> ||
                  std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_enum_v<T>) {
        std::string name = EnumCodec<T>::Name(value);
        if (name.empty()) {
            return static_cast<long long>(value);
        }
        return name;
    } else if constexpr (IsJsonVector<T>::value) {
        Json list = Json::array();
        for (const auto& element : value) {
            list.push_back(WriteValue(element, context));
        }
        return list;
    } else if constexpr (IsJsonOptional<T>::value) {
        if (!value) {
            return nullptr;
        }
        return WriteValue(*value, context);
    } else if constexpr (IsLocalDateTime<T>) {
        return FormatLocalDateTime(value);
    } else if constexpr (IsJsonMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) {
            object[KeyText(key)] = WriteValue(element, context);
        }
        return object;
    } else if constexpr (IsJsonSet<T>::value) {
        Json list = Json::array();
        for (const auto& element : value) {
            list.push_back(WriteValue(element, context));
        }
        return list;
    } else if constexpr (IsJsonSharedPtr<T>::value) {
        using Target = typename T::element_type;
        if (!value) {
            return nullptr;
        }
        if constexpr (IsAssetRecord<Target>) {
            const std::string path =
                context.resolver ? context.resolver->GetAssetPath(value.get()) : std::string();
            if (path.empty()) {
                throw std::logic_error("a referenced asset that was not loaded by path cannot be written");
            }
            return path;
        } else {
            return WriteValue(*value, context);
        }
    } else if constexpr (PairDictionary<T>) {
        T copy = value;
        copy.OnBeforeSerialize();
        Json pairs = Json::array();
        for (const auto& entry : copy.pairs) {
            pairs.push_back(Json{{"key", entry.key}, {"value", WriteValue(entry.value, context)}});
        }
        return Json{{"pairs", std::move(pairs)}};
    } else if constexpr (Record<T>) {
        return WriteFieldsOf(value, context);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no stored form");
    }
}

}  // namespace detail

/// Overwrites the fields of `record` that `json` names, leaving the others as they are. Throws
/// FieldError naming the first field whose value does not fit; `record` may then be partly
/// written, so callers that must keep a record intact read into a copy.
template <Record T>
void ReadRecord(const nlohmann::json& json, T& record, ReadContext& context) {
    detail::ReadFieldsOf(json, record, context, "");
}

/// Every serialized field of `record` as a JSON object, in declared order of the field list.
template <Record T>
nlohmann::json WriteRecord(const T& record, const WriteContext& context = {}) {
    return detail::WriteFieldsOf(record, context);
}

/// A record that can tell whether its values are usable as a whole: `Validate()` throws
/// FieldError naming the first field whose value would break its readers (a divisor of 0, a table
/// that never ends). Reading such a record from content or a remote text is refused.
template <class T>
concept ValidatedRecord = requires(const T& record) {
    record.Validate();
};

/// The type-erased operations of `T` under the stored type name `name`.
template <Record T>
RecordType MakeRecordType(std::string name) {
    RecordType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    type.read = [](void* record, const nlohmann::json& json, ReadContext& context) {
        ReadRecord(json, *static_cast<T*>(record), context);
        if constexpr (ValidatedRecord<T>) static_cast<const T*>(record)->Validate();
    };
    type.clone = [](const void* record) -> std::shared_ptr<void> {
        return std::make_shared<T>(*static_cast<const T*>(record));
    };
    type.assign = [](void* target, void* source) {
        *static_cast<T*>(target) = std::move(*static_cast<T*>(source));
    };
    type.write = [](const void* record, const WriteContext& context) {
        return WriteRecord(*static_cast<const T*>(record), context);
    };
    if constexpr (requires(T & record) { record.loadedPath.Set(std::string()); }) {
        type.setLoadedPath = [](void* record, const std::string& path) {
            static_cast<T*>(record)->loadedPath.Set(path);
        };
    }
    return type;
}

}  // namespace Mirefold::Engine::Serialization
