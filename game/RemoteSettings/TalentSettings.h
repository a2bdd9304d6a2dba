#pragma once

#include "RemoteSettings/SerializableDictionaries.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// Talent draw price, the stats a draw raises and the tier draws;
/// "RemoteConfigSettings/Features/TalentSettings". A settings asset: one in-memory record shared read-only by
/// every reader.
struct TalentSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Gold price of one talent draw.
    int cost = 500;
    /// The stats a draw can raise, with their rules.
    SerializableDictionaries::TalentStatDictionary stats;
    /// Draw numbers (from 1) that raise the power tier instead of a stat; after the last L, L+5, L+9, L+13 …
    /// too. Not empty.
    std::vector<int> tierIncreaseLevels;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = TalentSettings;
        return std::tuple{Field{"cost", &S::cost}, Field{"stats", &S::stats},
                          Field{"tierIncreaseLevels", &S::tierIncreaseLevels}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
