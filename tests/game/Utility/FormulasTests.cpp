/*
 * Pins the game's balance formulas to worked values: stage difficulty, item power, upgrade costs,
 * talent multipliers, summon levels and packed stage numbers. The functions are static and the
 * tests keep no state between them. Exact comparison is used where the precise bits matter, and a
 * tolerance where products are rounded. Inputs beyond a table are treated differently by formula:
 * some extend it, some hold its last value and others throw.
 */
#include "Utility/Formulas.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Mirefold::Utilities::Formulas;

// Upgrade costs indexed by level. The last step, 6 - 3 = 3, is what extends the table.
const std::vector<int> Costs{1, 3, 6};

TEST(Formulas, SingleAndDoublePrecisionConstantsKeepTheirExactValues) {
    // This is 0.8 in single precision widened to double, so writing the constant as a double 0.8
    // would fail.
    EXPECT_EQ(Formulas::BaseEquippedItemPower, 0.800000011920929);
    EXPECT_EQ(Formulas::FlatPowerMultiplier, 1.0 / 11.0);
}

TEST(Formulas, TheFirstTwoSubStagesHaveTheStartingDifficulty) {
    EXPECT_EQ(Formulas::GetStageDifficulty(2.0, 0.5, 1), 2.0);
    EXPECT_EQ(Formulas::GetStageDifficulty(2.0, 0.5, 0), 2.0);
    EXPECT_EQ(Formulas::GetStageDifficulty(2.0, 0.5, -4), 2.0);
}

// The values agree with start + growth * 10 * (1.1f^(n - 1) - 1). For n = 11 that is 2 + 0.5 * 10
// * 1.593743085861206 = 9.96871542930603.
TEST(Formulas, DifficultyGrowsWithTheSinglePrecisionPowerOfOnePointOne) {
    // 1.1f - 1 is 0.100000023841857910156250 exactly.
    EXPECT_EQ(Formulas::GetStageDifficulty(2.0, 0.5, 2), 2.50000011920928955078125);
    // 1.1f^10 rounds to 2.593743085861206 in single precision; in double it would be 2.5937424601.
    EXPECT_EQ(Formulas::GetStageDifficulty(2.0, 0.5, 11), 9.96871542930603);
}

// A level adds 0.2 percent of the base, so 500 levels double 1.05 to 2.1.
TEST(Formulas, EquippedPowerIsTheRarityProductRaisedByATenthOfAPercentEveryHalfLevel) {
    EXPECT_EQ(Formulas::GetEquippedPower(0, 0), 1.05);
    EXPECT_EQ(Formulas::GetEquippedPower(0, 500), 2.1);
    // Running products: from 1.05 the factors are 1.1, 1.15, 1.15, 1.5, 1.5 and 2.
    const std::array<double, 7> bases{1.05, 1.155, 1.32825, 1.5274875, 2.29123125, 3.436846875, 6.87369375};
    for (int rarity = 0; rarity < 7; ++rarity) {
        EXPECT_DOUBLE_EQ(Formulas::GetEquippedPower(rarity, 0), bases[static_cast<std::size_t>(rarity)])
            << rarity;
    }
    EXPECT_DOUBLE_EQ(Formulas::GetEquippedPower(1, 5), 1.155 * 1.01);
    EXPECT_THROW(Formulas::GetEquippedPower(7, 0), std::out_of_range);
}

TEST(Formulas, UpgradeCostsExtendPastTheTableByItsLastStep) {
    // Level 3 costs 6 + 3 = 9, and level 5 costs 6 + 3 * 3 = 15.
    const std::vector<std::pair<int, int>> cases{{0, 1}, {1, 3}, {2, 6}, {3, 9}, {5, 15}};
    for (const auto& [level, cost] : cases) EXPECT_EQ(Formulas::GetUpgradeCost(level, Costs), cost) << level;
}

TEST(Formulas, UpgradeCostsRefuseWhatTheTableCannotAnswer) {
    EXPECT_THROW(Formulas::GetUpgradeCost(-1, Costs), std::invalid_argument);
    EXPECT_THROW(Formulas::GetUpgradeCost(0, std::vector<int>{}), std::invalid_argument);
    // One entry has no last step to extend by, so level 1 has no answer while level 0 does.
    EXPECT_THROW(Formulas::GetUpgradeCost(1, std::vector<int>{4}), std::invalid_argument);
    EXPECT_EQ(Formulas::GetUpgradeCost(0, std::vector<int>{4}), 4);
}

// The results match the upgrade cost of the level before, divided by 11: level 3 uses 6 and level
// 6 uses 15. Level 0 gives the same as level 1, and rarity makes no difference at the levels
// tried.
TEST(Formulas, OwnedPowerCountsTheCopiesTheItemsLevelHasPassed) {
    for (int rarity = 0; rarity < 7; ++rarity) {
        EXPECT_EQ(Formulas::GetOwnedPower(rarity, 0, Costs), Formulas::FlatPowerMultiplier) << rarity;
        EXPECT_DOUBLE_EQ(Formulas::GetOwnedPower(rarity, 3, Costs), 6.0 / 11.0) << rarity;
    }
    EXPECT_DOUBLE_EQ(Formulas::GetOwnedPower(0, 1, Costs), 1.0 / 11.0);
    EXPECT_DOUBLE_EQ(Formulas::GetOwnedPower(0, 6, Costs), 15.0 / 11.0);
}

TEST(Formulas, EachTalentDrawAddsThreeFlatPower) {
    EXPECT_EQ(Formulas::GetFlatTalentPower(0), 0.0);
    EXPECT_EQ(Formulas::GetFlatTalentPower(1), 3.0);
    EXPECT_DOUBLE_EQ(Formulas::GetFlatTalentPower(10), 30.0);
}

// Tier 2 is 1.1 * 1.14 = 1.254. Later factors are smaller, since 1.14 throughout would reach about
// 13.3 at tier 20.
TEST(Formulas, TalentMultipliersAreRunningProductsThatStopAtTierTwenty) {
    EXPECT_EQ(Formulas::GetTalentPowerMultiplier(0), 1.0);
    EXPECT_EQ(Formulas::GetTalentPowerMultiplier(1), 1.1);
    EXPECT_DOUBLE_EQ(Formulas::GetTalentPowerMultiplier(2), 1.254);
    EXPECT_DOUBLE_EQ(Formulas::GetTalentPowerMultiplier(3), 1.42956);
    EXPECT_NEAR(Formulas::GetTalentPowerMultiplier(20), 10.3147, 1e-4);
    EXPECT_EQ(Formulas::GetTalentPowerMultiplier(25), Formulas::GetTalentPowerMultiplier(20));
    EXPECT_THROW(Formulas::GetTalentPowerMultiplier(-1), std::out_of_range);
}

// A requirement counts as met when it is reached exactly: 34 items are level 0 and 35 are level 1.
// Level 9 is the last.
TEST(Formulas, SummonLevelsRiseAtEachRequirement) {
    const std::vector<std::pair<int, int>> cases{{0, 0},     {34, 0},    {35, 1},    {104, 1},  {105, 2},
                                                 {16100, 8}, {36099, 8}, {36100, 9}, {99999, 9}};
    for (const auto& [items, level] : cases) {
        EXPECT_EQ(Formulas::GetSummonLevel(items), level) << items;
        EXPECT_EQ(Formulas::IsSummonMaxed(items), level == 9) << items;
    }
}

TEST(Formulas, SummonXpCountsAreProgressWithinTheCurrentLevel) {
    // Level 1 begins at 35 and level 2 at 105, so 40 items are 5 out of 70.
    EXPECT_EQ(Formulas::GetCurrentSummonXpCounts(40), std::make_pair(5, 70));
    EXPECT_EQ(Formulas::GetCurrentSummonXpCounts(0), std::make_pair(0, 35));
    EXPECT_EQ(Formulas::GetCurrentSummonXpCounts(34), std::make_pair(34, 35));
    EXPECT_EQ(Formulas::GetCurrentSummonXpCounts(36099), std::make_pair(19999, 20000));
    // Past the last requirement the bar reads full instead of reading beyond the table.
    EXPECT_EQ(Formulas::GetCurrentSummonXpCounts(50000), std::make_pair(20000, 20000));
}

TEST(Formulas, SummonWeightsAreTheTablesRowForTheLevel) {
    // Addresses are compared, so the function must return a reference to the table's row and not a
    // copy. The argument is the number of items, not the level: 40 items select row 1.
    EXPECT_EQ(&Formulas::GetSummonRarityWeights(0), &Formulas::SummonRarityWeights[0]);
    EXPECT_EQ(&Formulas::GetSummonRarityWeights(40), &Formulas::SummonRarityWeights[1]);
    EXPECT_EQ(&Formulas::GetSummonRarityWeights(40000), &Formulas::SummonRarityWeights[9]);
    EXPECT_EQ(Formulas::SummonRarityWeights[6][6], 0.0001);
    const auto& top = Formulas::SummonRarityWeights[9];
    // The top row adds up to 100, so its weights read as percentages.
    EXPECT_DOUBLE_EQ(std::accumulate(top.begin(), top.end(), 0.0), 100.0);
}

// The stage is multiplied by 10000 and the sub-stage added, so a sub-stage must stay below 10000
// to unpack correctly: 9999 is still stage 0, and 10000 is stage 1 with sub-stage 0.
TEST(Formulas, CumulativeStagesPackAndUnpack) {
    EXPECT_EQ(Formulas::GetCumulativeStage(3, 7), 30007);
    EXPECT_EQ(Formulas::GetStageAndSubStageFromCumulative(Formulas::GetCumulativeStage(3, 7)),
              std::make_pair(3, 7));
    EXPECT_EQ(Formulas::GetStageAndSubStageFromCumulative(9999), std::make_pair(0, 9999));
    EXPECT_EQ(Formulas::GetStageAndSubStageFromCumulative(10000), std::make_pair(1, 0));
}

}  // namespace
