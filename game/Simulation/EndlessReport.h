#pragma once

#include "Simulation/RunRecord.h"

#include <limits>
#include <span>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// How far a group of simulated players got into endless play, past the last authored sub-stage:
/// the 10th percentile, the median and the 90th percentile over the players of the endless depth
/// after their last run, and of the run that first took them into endless play. Percentiles are
/// nearest-rank, as in `ProgressBand`; a player who never got there has depth 0 and counts as later
/// than every run.
struct EndlessReport {
    /// The player was in endless play before the first run (a long-played start save).
    static constexpr int FromStart = 0;
    /// The player was still in the authored chapters after the last run.
    static constexpr int Never = std::numeric_limits<int>::max();

    int players = 0;
    /// Players in endless play after their last run.
    int reachedBy = 0;
    int depthP10 = 0;
    int depthMedian = 0;
    int depthP90 = 0;
    int runP10 = Never;
    int runMedian = Never;
    int runP90 = Never;

    /// The run (from 1) of `runs` after which the player first was in endless play; `FromStart`
    /// when it already was before the first run, `Never` when no run got there.
    static int GetReachRun(std::span<const RunRecord> runs);

    /// The figures over the players' records (each list one player's runs in order).
    static EndlessReport Compute(std::span<const std::vector<RunRecord>> players);
};

}  // namespace Mirefold::Kavo2::Simulation
