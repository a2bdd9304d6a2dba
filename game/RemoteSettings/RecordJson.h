#pragma once

// JSON reading and writing of the game's records (settings now, saved records too): the engine's
// field-driven JSON code with the game's enumerations written by name. Pulls in nlohmann/json, so
// only the few translation units that (de)serialize include it.

#include "Utility/EnumText.h"
#include "engine/Serialization/JsonFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace Mirefold::Engine::Serialization {

/// The game's enumerations are stored by enumerator name; a name or a number is read.
template <Utilities::NamedEnum E>
struct EnumCodec<E> {
    static std::string Name(E value) { return std::string(Utilities::EnumToString(value)); }
    static std::optional<E> Parse(std::string_view text) { return Utilities::ParseEnum<E>(text); }
};

}  // namespace Mirefold::Engine::Serialization
