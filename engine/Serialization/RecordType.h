#pragma once

#include "engine/Serialization/AssetResolver.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <typeindex>

namespace Mirefold::Engine::Serialization {

/// The operations of one record type, with the type erased, so that a store can create, read,
/// copy and write records it knows only by their stored type name. Made by `MakeRecordType<T>`
/// (JsonFields.h); only the translation units that (de)serialize see this header.
struct RecordType {
    /// The name stored in "$type".
    std::string name;
    std::type_index type = typeid(void);
    /// A freshly created record with its constructor defaults.
    std::shared_ptr<void> (*create)() = nullptr;
    /// Overwrites the fields `json` names; throws FieldError naming the field on a wrong value.
    void (*read)(void* record, const nlohmann::json& json, ReadContext& context) = nullptr;
    /// A separate copy of `record`.
    std::shared_ptr<void> (*clone)(const void* record) = nullptr;
    /// Moves `source`'s fields into `target` (both of this type); the target keeps its identity.
    void (*assign)(void* target, void* source) = nullptr;
    /// Every serialized field of `record` as a JSON object.
    nlohmann::json (*write)(const void* record, const WriteContext& context) = nullptr;
    /// Tells a record that keeps the path it was loaded from (a `LoadedPath loadedPath` member)
    /// where that was; null for the types without one.
    void (*setLoadedPath)(void* record, const std::string& path) = nullptr;
};

}  // namespace Mirefold::Engine::Serialization
