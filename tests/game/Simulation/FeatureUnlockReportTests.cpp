/*
 * Builds run histories by hand and checks at which run each feature is reported as unlocked, first
 * for one player and then as percentiles over a group. Player turns lists of held features into
 * the two bit sets a RunRecord carries: all features held, and those new in that run. GetUnlockRun
 * and Compute are then tested on these histories, including features held from the start and
 * features never gained.
 */
#include "Simulation/FeatureUnlockReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Mirefold::Kavo2::Enums::FeatureType;
using Mirefold::Kavo2::Simulation::FeatureUnlockReport;
using Mirefold::Kavo2::Simulation::RunRecord;

/// One player's runs: `unlockedAfter[i]` are the features held after run i + 1; `heldBefore` those
/// held before the first run.
std::vector<RunRecord> Player(const std::vector<std::vector<FeatureType>>& unlockedAfter,
                              std::vector<FeatureType> heldBefore = {}) {
    std::vector<RunRecord> runs;
    std::uint8_t before = 0;
    for (auto feature : heldBefore) before |= RunRecord::FeatureBit(feature);
    for (std::size_t i = 0; i < unlockedAfter.size(); ++i) {
        RunRecord record;
        record.run = static_cast<int>(i) + 1;
        // Features carry over from run to run, so a list may leave out what was already held.
        record.features = before;
        for (auto feature : unlockedAfter[i]) record.features |= RunRecord::FeatureBit(feature);
        // Only bits that were not set before the run count as new. With Shop held before and
        // Summon gained in run 2, run 1 has no new bits and run 2 has just Summon. The cast is
        // needed because the bit operators widen to int.
        record.newFeatures = static_cast<std::uint8_t>(record.features & ~before);
        before = record.features;
        runs.push_back(record);
    }
    return runs;
}

TEST(FeatureUnlockReport, TheUnlockRunIsTheRunThatFirstHeldTheFeature) {
    const auto runs =
        Player({{}, {FeatureType::Summon}, {FeatureType::Summon, FeatureType::Items}}, {FeatureType::Shop});
    EXPECT_EQ(FeatureUnlockReport::GetUnlockRun(runs, FeatureType::Summon), 2);
    EXPECT_EQ(FeatureUnlockReport::GetUnlockRun(runs, FeatureType::Items), 3);
    // Shop is held in run 1 but is not new there, which sets it apart from a feature unlocked by
    // run 1.
    EXPECT_EQ(FeatureUnlockReport::GetUnlockRun(runs, FeatureType::Shop), FeatureUnlockReport::FromStart);
    EXPECT_EQ(FeatureUnlockReport::GetUnlockRun(runs, FeatureType::Talents), FeatureUnlockReport::Never);
    // A player without runs counts as never having unlocked anything.
    EXPECT_EQ(FeatureUnlockReport::GetUnlockRun({}, FeatureType::Talents), FeatureUnlockReport::Never);
}

TEST(FeatureUnlockReport, ThePercentilesAreRunsPlayersReallyUnlockedAtAndNeverCountsAsLatest) {
    // Summons after runs 1, 1 and 3; items after run 2 for two players, never for the third.
    const std::vector<std::vector<RunRecord>> players = {
        Player({{FeatureType::Summon},
                {FeatureType::Summon, FeatureType::Items},
                {FeatureType::Summon, FeatureType::Items}}),
        Player({{FeatureType::Summon},
                {FeatureType::Summon, FeatureType::Items},
                {FeatureType::Summon, FeatureType::Items}}),
        Player({{}, {}, {FeatureType::Summon}}),
    };
    const FeatureUnlockReport report = FeatureUnlockReport::Compute(players);
    EXPECT_EQ(report.players, 3);
    // Every feature gets a row, even if no player unlocked it.
    ASSERT_EQ(report.rows.size(), 5u);

    // Ordered by median; the features nobody unlocked keep their enumeration order at the end.
    EXPECT_EQ(report.rows[0].feature, FeatureType::Summon);
    // The sorted unlock runs are 1, 1 and 3. By nearest rank, p10 takes the 1st, the median the
    // 2nd and p90 the 3rd.
    EXPECT_EQ(report.rows[0].p10, 1);
    EXPECT_EQ(report.rows[0].median, 1);
    EXPECT_EQ(report.rows[0].p90, 3);
    EXPECT_EQ(report.rows[0].unlockedBy, 3);

    EXPECT_EQ(report.rows[1].feature, FeatureType::Items);
    EXPECT_EQ(report.rows[1].median, 2);
    // The unlock runs are 2, 2 and Never. Never sorts last, so it reaches p90 but leaves the
    // median at 2.
    EXPECT_EQ(report.rows[1].p90, FeatureUnlockReport::Never);
    EXPECT_EQ(report.rows[1].unlockedBy, 2);

    EXPECT_EQ(report.rows[2].feature, FeatureType::Shop);
    EXPECT_EQ(report.rows[2].median, FeatureUnlockReport::Never);
    EXPECT_EQ(report.rows[2].unlockedBy, 0);
    EXPECT_EQ(report.rows[3].feature, FeatureType::Talents);
    EXPECT_EQ(report.rows[4].feature, FeatureType::DailyLogin);
}

}  // namespace
