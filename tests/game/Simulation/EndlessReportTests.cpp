#include "Simulation/EndlessReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Mirefold::Kavo2::Simulation::EndlessReport;
using Mirefold::Kavo2::Simulation::RunRecord;

/// One player's runs: the endless depth after each run; a run is won when it moved the depth on
/// (or, with `firstWon`, the first run whatever its depth).
std::vector<RunRecord> Player(const std::vector<int>& depths, bool firstWon = false) {
    std::vector<RunRecord> runs;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        RunRecord record;
        record.run = static_cast<int>(i) + 1;
        record.endlessDepth = depths[i];
        record.won = i == 0 ? firstWon : depths[i] != depths[i - 1];
        runs.push_back(record);
    }
    return runs;
}

struct ReachCase {
    const char* name;
    std::vector<int> depths;
    bool firstWon;
    int run;
};

class EndlessReachRun : public ::testing::TestWithParam<ReachCase> {};

TEST_P(EndlessReachRun, IsTheFirstRunAfterWhichThePlayerWasPastTheLastAuthoredSubStage) {
    EXPECT_EQ(EndlessReport::GetReachRun(Player(GetParam().depths, GetParam().firstWon)), GetParam().run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessReachRun,
    ::testing::Values(ReachCase{"NoRuns", {}, false, EndlessReport::Never},
                      ReachCase{"NeverThere", {0, 0, 0}, false, EndlessReport::Never},
                      ReachCase{"ThereAfterTheThirdRun", {0, 0, 1, 1, 2}, false, 3},
                      // Won into depth 1 by the first run: it was not there before.
                      ReachCase{"ThereAfterTheFirstRun", {1, 2}, true, 1},
                      // A start save already in endless play: a lost first run keeps its depth.
                      ReachCase{"ThereBeforeALostFirstRun", {1, 1}, false, EndlessReport::FromStart},
                      ReachCase{"ThereBeforeAWonFirstRun", {2, 3}, true, EndlessReport::FromStart}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndlessReport, FiguresAreOverPlayersWithThoseNeverThereAtDepthZeroAndLatest) {
    const std::vector<std::vector<RunRecord>> players = {
        Player({0, 1, 2, 3}),  // there after run 2, depth 3
        Player({0, 0, 1, 1}),  // after run 3, depth 1
        Player({0, 0, 0, 0}),  // never
        Player({0, 1, 2, 2}),  // after run 2, depth 2
    };
    const EndlessReport report = EndlessReport::Compute(players);
    EXPECT_EQ(report.players, 4);
    EXPECT_EQ(report.reachedBy, 3);
    // Nearest rank over 4 players: p10 is the 1st value, the median the 2nd, p90 the 4th.
    EXPECT_EQ(report.depthP10, 0);
    EXPECT_EQ(report.depthMedian, 1);
    EXPECT_EQ(report.depthP90, 3);
    EXPECT_EQ(report.runP10, 2);
    EXPECT_EQ(report.runMedian, 2);
    EXPECT_EQ(report.runP90, EndlessReport::Never);
}

TEST(EndlessReport, NoPlayersGiveNoFigures) {
    const EndlessReport report = EndlessReport::Compute({});
    EXPECT_EQ(report.players, 0);
    EXPECT_EQ(report.reachedBy, 0);
    EXPECT_EQ(report.depthMedian, 0);
    EXPECT_EQ(report.runMedian, EndlessReport::Never);
}

}  // namespace
