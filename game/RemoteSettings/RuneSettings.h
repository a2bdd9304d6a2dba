#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// Where and how often the run's rune shows up; held by the run state machine.
/// A settings asset: one in-memory record shared read-only by every reader.
struct RuneSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Carried in the record; nothing reads it.
    float duration = 0.0f;
    /// Seconds after the rune was last placed or hidden before it shows up again.
    float cooldown = 0.0f;
    /// Smallest horizontal distance of a new rune from the hero, world units.
    float minDistance = 0.0f;
    /// Largest horizontal distance of a new rune from the hero, world units.
    float maxDistance = 0.0f;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = RuneSettings;
        return std::tuple{Field{"duration", &S::duration}, Field{"cooldown", &S::cooldown},
                          Field{"minDistance", &S::minDistance}, Field{"maxDistance", &S::maxDistance}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
