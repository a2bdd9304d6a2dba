#pragma once

#include "Structs/Enums/FeatureType.h"

#include <array>
#include <cstdint>
#include <string>

namespace Mirefold::Kavo2::Simulation {

/// What one simulated run left behind: the outcome and the player's state right after it. A plain
/// value; compare records with ==, never byte for byte (the layout has padding).
struct RunRecord {
    /// The simulated player, from 0.
    int player = 0;
    /// The run's number for its player, from 1.
    int run = 0;
    bool won = false;
    int stage = 0;
    int subStage = 1;
    /// sub-stage + stage * 10000 of the position after the run.
    int cumulativeStage = 1;
    /// Damage-per-hit estimate after the run.
    double dph = 0;
    double totalPower = 0;
    /// Balances after the run's summons.
    double gems = 0;
    double gold = 0;
    /// Talent draws made so far.
    int talentDraws = 0;
    /// Sub-stages past the last authored one (`StageData::GetEndlessDepth`); 0 in the chapters.
    int endlessDepth = 0;
    /// Summon level per type (Weapon, Hat, Accessory) as the summon screen shows it, from 1.
    std::array<int, 3> summonLevels{};
    /// The features unlocked after the run, one bit per `FeatureType` (bit 1 << value).
    std::uint8_t features = 0;
    /// Those of them that the run unlocked (not held before it).
    std::uint8_t newFeatures = 0;

    /// "Stage_{0}_{1}" of the position after the run.
    std::string GetStageId() const;
    bool HasFeature(Enums::FeatureType feature) const { return (features & FeatureBit(feature)) != 0; }
    bool UnlockedFeature(Enums::FeatureType feature) const {
        return (newFeatures & FeatureBit(feature)) != 0;
    }

    /// The loaded records' state after run `run` of `player`; `won` as the run decided it;
    /// `featuresBefore` the features held before the run (`GetFeatureMask` then).
    static RunRecord Capture(int player, int run, bool won, std::uint8_t featuresBefore);
    /// The features the loaded economy holds now, one bit per `FeatureType`.
    static std::uint8_t GetFeatureMask();
    static constexpr std::uint8_t FeatureBit(Enums::FeatureType feature) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(feature));
    }

    bool operator==(const RunRecord&) const = default;
};

}  // namespace Mirefold::Kavo2::Simulation
