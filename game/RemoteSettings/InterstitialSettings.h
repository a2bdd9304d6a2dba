#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// When an interstitial of one type is due; "RemoteConfigSettings/AdSettings/Interstitial/{0}Int".
/// A settings asset: one in-memory record shared read-only by every reader.
struct InterstitialSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Interstitials of this type are shown at all.
    bool enabled = false;
    /// An interstitial is due on every `cdCount`-th occasion.
    int cdCount = 0;
    /// An interstitial is also due when this many minutes have passed since the last one.
    float cdMinutes = 0.0f;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = InterstitialSettings;
        return std::tuple{Field{"enabled", &S::enabled}, Field{"cdCount", &S::cdCount},
                          Field{"cdMinutes", &S::cdMinutes}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
