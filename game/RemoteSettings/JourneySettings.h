#pragma once

#include "RemoteSettings/ObjectiveSetting.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// The journey's objectives in the order they are offered; "RemoteConfigSettings/JourneySettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct JourneySettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// The journey's objectives in order.
    std::vector<ObjectiveSetting> objectives;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = JourneySettings;
        return std::tuple{Field{"objectives", &S::objectives}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
