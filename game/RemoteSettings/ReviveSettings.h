#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// Price and number of revives in a run; held by the run state machine.
/// A settings asset: one in-memory record shared read-only by every reader.
struct ReviveSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Gem price of one revive.
    double reviveGemCost = 0.0;
    /// Revives allowed per run.
    int reviveCount = 1;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = ReviveSettings;
        return std::tuple{Field{"reviveGemCost", &S::reviveGemCost}, Field{"reviveCount", &S::reviveCount}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
