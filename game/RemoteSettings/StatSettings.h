#pragma once

#include "RemoteSettings/SerializableDictionaries.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// The hero's base power and base stats; "RemoteConfigSettings/StatSettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct StatSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Power with no items and no talents.
    double basePower = 0.0;
    /// Base value of each stat; an absent stat has base 0.
    SerializableDictionaries::StatDictionary baseStats;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = StatSettings;
        return std::tuple{Field{"basePower", &S::basePower}, Field{"baseStats", &S::baseStats}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
