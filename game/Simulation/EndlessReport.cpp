/*
 * Reduces each player to two numbers, the final endless depth and the run that first reached
 * endless play, then takes percentiles of each list separately. The P10 depth and the P10 run may
 * therefore belong to different players.
 */
#include "Simulation/EndlessReport.h"

#include "Simulation/ProgressBand.h"

namespace Mirefold::Kavo2::Simulation {

int EndlessReport::GetReachRun(std::span<const RunRecord> runs) {
    if (runs.empty()) return Never;
    // Each won run moves one sub-stage on: the depth before the first run follows from its record.
    const RunRecord& first = runs.front();
    // A first run won at depth 3 started from depth 2, so FromStart; won at depth 1 it started
    // from 0, and the loop returns that run.
    if (first.endlessDepth - (first.won ? 1 : 0) > 0) return FromStart;
    for (const RunRecord& record : runs) {
        if (record.endlessDepth > 0) return record.run;
    }
    return Never;
}

EndlessReport EndlessReport::Compute(std::span<const std::vector<RunRecord>> players) {
    EndlessReport report;
    report.players = static_cast<int>(players.size());
    // Leaves the defaults, as there is nothing to rank.
    if (players.empty()) return report;
    std::vector<int> depths;
    std::vector<int> runs;
    for (const auto& player : players) {
        const int depth = player.empty() ? 0 : player.back().endlessDepth;
        depths.push_back(depth);
        runs.push_back(GetReachRun(player));
        if (depth > 0) ++report.reachedBy;
    }
    report.depthP10 = ProgressBand::Percentile(depths, 10);
    report.depthMedian = ProgressBand::Percentile(depths, 50);
    report.depthP90 = ProgressBand::Percentile(depths, 90);
    report.runP10 = ProgressBand::Percentile(runs, 10);
    report.runMedian = ProgressBand::Percentile(runs, 50);
    report.runP90 = ProgressBand::Percentile(runs, 90);
    return report;
}

}  // namespace Mirefold::Kavo2::Simulation
