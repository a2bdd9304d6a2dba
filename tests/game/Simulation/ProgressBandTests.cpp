/*
 * Checks how stages reached by many players are reduced to the 10th percentile, median and 90th
 * percentile for each run number. Percentile is tested by itself on small lists, then Compute on
 * whole groups built with At. Percentiles pick an existing value by nearest rank and do not
 * interpolate.
 */
#include "Simulation/ProgressBand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Simulation::ProgressBand;
using Mirefold::Kavo2::Simulation::RunRecord;

struct PercentileCase {
    const char* name;
    std::vector<int> values;
    // On a scale of 0 to 100, not 0 to 1.
    double percent;
    int expected;
};

class PercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, TheNearestRankNamesAValueSomePlayerHeld) {
    std::vector<int> values = GetParam().values;
    EXPECT_EQ(ProgressBand::Percentile(values, GetParam().percent), GetParam().expected);
}

// The expected values follow from the rank, percent / 100 * count rounded up and kept between 1
// and the count. For 10 of 11 values that is 1.1, so the 2nd; for 90 of 10 values it is exactly 9,
// which must not slip to 10 through rounding error. Percent 0 gives rank 0, raised to 1, and 250
// is held at the last value. Lists need not be sorted, and an empty one gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentileTest,
    ::testing::Values(PercentileCase{"NoValues", {}, 50, 0}, PercentileCase{"OneValue", {7}, 90, 7},
                      PercentileCase{"MedianOfOdd", {5, 1, 3}, 50, 3},
                      PercentileCase{"MedianOfEvenIsTheLowerMiddle", {4, 1, 3, 2}, 50, 2},
                      PercentileCase{"TenthOfTenIsTheSmallest", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 1},
                      PercentileCase{"NinetiethOfTenIsTheNinth", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
                      PercentileCase{"TenthOfElevenIsTheSecond", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10, 2},
                      PercentileCase{
                          "NinetiethOfElevenIsTheTenth", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 90, 10},
                      PercentileCase{"ZeroIsTheSmallest", {3, 2, 9}, 0, 2},
                      PercentileCase{"HundredIsTheLargest", {3, 2, 9}, 100, 9},
                      PercentileCase{"OutOfRangeIsClamped", {3, 2, 9}, 250, 9},
                      PercentileCase{"TiesStayTies", {6, 6, 6, 10001}, 50, 6},
                      // Between chapters: the median is a stage some player reached, never 5003.5.
                      PercentileCase{"AcrossChapters", {6, 10001}, 50, 6}),
    [](const auto& info) { return std::string(info.param.name); });

RunRecord At(int run, int cumulativeStage) {
    RunRecord record;
    record.run = run;
    record.cumulativeStage = cumulativeStage;
    return record;
}

TEST(ProgressBand, EachRunNumberGathersThatRunOfEveryPlayer) {
    // Ten players; after run 1 player i is at sub-stage i + 1, after run 2 at twice that.
    std::vector<std::vector<RunRecord>> players;
    for (int i = 0; i < 10; ++i) players.push_back({At(1, i + 1), At(2, 2 * (i + 1))});

    const ProgressBand band = ProgressBand::Compute(players);

    EXPECT_EQ(band.players, 10);
    ASSERT_EQ(band.points.size(), 2u);
    EXPECT_EQ(band.points[0].run, 1);
    EXPECT_EQ(band.points[0].p10, 1);
    // With ten players the ranks are 1, 5 and 9, so run 1 gives stages 1, 5 and 9.
    EXPECT_EQ(band.points[0].median, 5);
    EXPECT_EQ(band.points[0].p90, 9);
    EXPECT_EQ(band.points[1].run, 2);
    // The same ranks over the doubled stages 2, 4, ... 20 give 2, 10 and 18.
    EXPECT_EQ(band.points[1].p10, 2);
    EXPECT_EQ(band.points[1].median, 10);
    EXPECT_EQ(band.points[1].p90, 18);
}

TEST(ProgressBand, OnlyRunsThatEveryPlayerReachedArePlotted) {
    // The second player stops after run 1, so runs 2 and 3 would compare fewer players and are
    // left out.
    const std::vector<std::vector<RunRecord>> players = {{At(1, 1), At(2, 2), At(3, 3)}, {At(1, 1)}};
    EXPECT_EQ(ProgressBand::Compute(players).points.size(), 1u);
    EXPECT_TRUE(ProgressBand::Compute({}).points.empty());
}

}  // namespace
