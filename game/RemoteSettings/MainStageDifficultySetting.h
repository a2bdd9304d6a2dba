#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Simulation::Mirefold::RemoteSettings {

/// Difficulty and reward values of one stage (chapter).
struct MainStageDifficultySetting {
    /// Difficulty of sub-stage 1.
    double StartingDifficulty = 0.0;
    /// Growth parameter of the difficulty curve.
    double DifficultyIncrement = 0.0;
    /// Number of regular sub-stages, numbered 1..`SubstageCount`.
    int SubstageCount = 0;
    /// Factor on gold and gem rewards earned while the player is in that stage.
    float RewardMultiplier = 0.0f;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = MainStageDifficultySetting;
        return std::tuple{Field{"StartingDifficulty", &S::StartingDifficulty},
                          Field{"DifficultyIncrement", &S::DifficultyIncrement},
                          Field{"SubstageCount", &S::SubstageCount},
                          Field{"RewardMultiplier", &S::RewardMultiplier}};
    }
};

}  // namespace Simulation::Mirefold::RemoteSettings
