#pragma once

#include "Simulation/RunRecord.h"
#include "Structs/Enums/FeatureType.h"

#include <limits>
#include <span>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// When a group of simulated players unlocked each feature screen: per feature, the 10th
/// percentile, the median and the 90th percentile of the run after which its button first showed.
/// Percentiles are nearest-rank, as in `ProgressBand`, so each figure is a run some player really
/// unlocked it at; a player who never unlocked it counts as later than every run.
struct FeatureUnlockReport {
    /// The feature was held before the first run (a long-played start save).
    static constexpr int FromStart = 0;
    /// The feature was still locked after the last run.
    static constexpr int Never = std::numeric_limits<int>::max();

    struct Row {
        Enums::FeatureType feature{};
        int p10 = Never;
        int median = Never;
        int p90 = Never;
        /// Players who had it after their last run.
        int unlockedBy = 0;
    };

    /// One row per feature, ordered by median run (then by `FeatureType`).
    std::vector<Row> rows;
    int players = 0;

    /// The run (from 1) of `runs` that unlocked `feature`; `FromStart` when the first run found it
    /// unlocked, `Never` when no run did.
    static int GetUnlockRun(std::span<const RunRecord> runs, Enums::FeatureType feature);

    /// The rows over the players' records (each list one player's runs in order).
    static FeatureUnlockReport Compute(std::span<const std::vector<RunRecord>> players);
};

}  // namespace Mirefold::Kavo2::Simulation
