#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// Limits of a counted attempt: a refilling counter or a per-day allowance (advert rewards, advert summons,
/// advert talent draws). A settings asset: one in-memory record shared read-only by every reader.
struct TimedAttemptSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Seconds: to regain one attempt (0: always full), or least time between two daily uses.
    int cooldown = 0;
    /// Most attempts stored, or uses per day.
    int maxAttempt = 0;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = TimedAttemptSettings;
        return std::tuple{Field{"cooldown", &S::cooldown}, Field{"maxAttempt", &S::maxAttempt}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
