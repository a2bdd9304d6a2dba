#pragma once

#include "RemoteSettings/EnemySettings.h"
#include "engine/Core/AnimationCurve.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// One enemy of a spawn mix and its share over the sub-stage's progress.
struct EnemySpawnPreset {
    /// The enemy kind.
    std::shared_ptr<EnemySettings> Enemy;
    /// The enemy's share of spawns, in hundredths, over the sub-stage's progress 0..1.
    ::Mirefold::Engine::AnimationCurve WeightGraph;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = EnemySpawnPreset;
        return std::tuple{Field{"Enemy", &S::Enemy}, Field{"WeightGraph", &S::WeightGraph}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
