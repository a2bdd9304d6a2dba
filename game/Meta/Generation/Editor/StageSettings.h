#pragma once

#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/EnemySpawnPresetSettings.h"
#include "engine/Core/AnimationCurve.h"
#include "engine/Core/Vector2Int.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class SubStageSettings;

namespace Mirefold::Kavo2::RemoteSettings {

/// The input of the sub-stage generator and of run rewards; "RemoteConfigSettings/StageSettings".
/// Each candidate list is read with its weight list at the same position, so both are equally long.
/// A settings asset shared read-only by every reader.
struct StageSettings : Engine::Serialization::AssetRecord {
    /// Folder of the authored sub-stage assets in the project tree (authoring only; runtime loads
    /// use "RemoteConfigSettings/Stages/").
    static constexpr std::string_view Path = "Assets/Settings/Resources/RemoteConfigSettings/Stages";

    /// Enemy mix given to every generated sub-stage.
    std::shared_ptr<EnemySpawnPresetSettings> defaultSpawnPreset;
    /// Text whose hash is mixed into every generator seed; changing it reshuffles all generated
    /// sub-stages.
    std::string generationSeed;
    /// Portal hit points of a generated sub-stage before length and difficulty scaling.
    double baseHp = 100.0;
    /// Difficulty count to reach top speed in a generated sub-stage before length scaling.
    int baseSpeedCapEnemyCount = 100;
    /// Top enemy running speed copied into every generated sub-stage.
    float maxEnemySpeed = 7.0f;
    /// Candidate speed ramps.
    std::vector<Engine::AnimationCurve> SpeedCurves;
    /// Weight of each speed ramp.
    std::vector<int> SpeedCurveWeights;
    /// Candidate gap multiplier ranges: x becomes the minimum, y the maximum.
    std::vector<Engine::Vector2Int> StartingGaps;
    /// Weight of each gap range.
    std::vector<int> StartingGapWeights;
    /// Candidate length factors, scaling both portal hit points and the kills to top speed.
    std::vector<double> StageLengths;
    /// Weight of each length factor.
    std::vector<int> StageLengthWeights;
    /// The bosses of generated trials: chapter N's trial takes entry N − 1 (chapter 0's the first),
    /// the list repeating past its end.
    std::vector<std::shared_ptr<EnemySettings>> Bosses;
    /// Share of the base amounts paid for any finished run.
    float rewardEnergyMultiplier = 0.0f;
    /// Share of the base amounts paid in proportion to progress.
    float rewardMaxProgressMultiplier = 0.0f;
    /// Share of the base amounts paid for a cleared run.
    float rewardCompleteMultiplier = 0.0f;
    /// Base gem amount of a run reward.
    int gemBase = 0;
    /// Base gold amount of a run reward.
    int goldBase = 0;

    /// A new sub-stage record for (stage, subStage), named by its stage id "Stage_{0}_{1}". The
    /// same arguments and `generationSeed` always give the same record: the shared random
    /// generator is seeded with stage * 100 + subStage + the hash of `generationSeed` (wrapping
    /// 32-bit) for three weighted picks (gap range, speed ramp, length factor, in that order); the
    /// seeding replaces the generator's state for every later draw. A trial (sub-stage 0) gets its
    /// boss from `Bosses`. A candidate list that cannot be picked from (empty, weights summing to 0, weights
    /// longer than the candidates) is logged as an error and leaves the constructor value (a
    /// length factor of 1). The caller owns the record.
    std::shared_ptr<SubStageSettings> GetSubStageSettings(int stage, int subStage) const;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        using S = StageSettings;
        return std::tuple{Field{"defaultSpawnPreset", &S::defaultSpawnPreset},
                          Field{"generationSeed", &S::generationSeed},
                          Field{"baseHp", &S::baseHp},
                          Field{"baseSpeedCapEnemyCount", &S::baseSpeedCapEnemyCount},
                          Field{"maxEnemySpeed", &S::maxEnemySpeed},
                          Field{"SpeedCurves", &S::SpeedCurves},
                          Field{"SpeedCurveWeights", &S::SpeedCurveWeights},
                          Field{"StartingGaps", &S::StartingGaps},
                          Field{"StartingGapWeights", &S::StartingGapWeights},
                          Field{"StageLengths", &S::StageLengths},
                          Field{"StageLengthWeights", &S::StageLengthWeights},
                          Field{"Bosses", &S::Bosses},
                          Field{"rewardEnergyMultiplier", &S::rewardEnergyMultiplier},
                          Field{"rewardMaxProgressMultiplier", &S::rewardMaxProgressMultiplier},
                          Field{"rewardCompleteMultiplier", &S::rewardCompleteMultiplier},
                          Field{"gemBase", &S::gemBase},
                          Field{"goldBase", &S::goldBase}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
