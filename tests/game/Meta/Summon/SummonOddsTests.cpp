/*
 * Checks that the summon chances shown to players agree with the weight table, with the item
 * counts that select a level, and with the draw itself. The first test ties the chances to the
 * normalized weights and the second ties item counts to levels. The last one draws from a seeded
 * stream at each level and compares the frequencies with those same chances.
 */
#include "Meta/Summon/SummonOdds.h"
#include "Utility/Formulas.h"
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

namespace {

using Mirefold::Engine::UnseededRandom;
using Mirefold::Kavo2::Meta::Summon::SummonOdds;
using Mirefold::Utilities::Formulas;

/// The first item count that reaches each summon level.
int FirstCountOfLevel(int level) {
    // Level 0 needs no items and has no entry in the table, so the entry for a level sits one
    // place lower: level 1 reads entry 0.
    return level == 0 ? 0 : Formulas::SummonXpRequirements[static_cast<std::size_t>(level - 1)];
}

TEST(SummonOddsTests, ChancesAreEachLevelsWeightsOverTheirSum) {
    for (int level = 0; level <= Formulas::MaxSummonLevel; ++level) {
        const auto& weights = Formulas::SummonRarityWeights[static_cast<std::size_t>(level)];
        const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
        const SummonOdds::Chances chances = SummonOdds::GetChancesAtLevel(level);
        // The quotients are rounded one by one, so their sum may miss 1 by a few rounding errors;
        // hence a tolerance instead of equality.
        EXPECT_NEAR(std::accumulate(chances.begin(), chances.end(), 0.0), 1.0, 1e-12) << "level " << level;
        for (std::size_t rarity = 0; rarity < chances.size(); ++rarity)
            EXPECT_DOUBLE_EQ(chances[rarity], weights[rarity] / sum)
                << "level " << level << " rarity " << rarity;
    }
}

TEST(SummonOddsTests, CurrentAndNextFollowTheItemCountAndStopAtTheLastLevel) {
    struct Case {
        int itemCount;
        int current;
        int next;
    };
    // 34 and 35 lie on the two sides of the first threshold, 36099 and 36100 on those of the last.
    // From 36100 on there is no higher level, so current and next are both 9.
    for (const Case c : {Case{0, 0, 1}, Case{34, 0, 1}, Case{35, 1, 2}, Case{36099, 8, 9}, Case{36100, 9, 9},
                         Case{1'000'000, 9, 9}}) {
        EXPECT_EQ(SummonOdds::GetChances(c.itemCount), SummonOdds::GetChancesAtLevel(c.current))
            << c.itemCount;
        EXPECT_EQ(SummonOdds::GetNextLevelChances(c.itemCount), SummonOdds::GetChancesAtLevel(c.next))
            << c.itemCount;
    }
    EXPECT_EQ(SummonOdds::GetChancesAtLevel(-3), SummonOdds::GetChancesAtLevel(0));
    EXPECT_EQ(SummonOdds::GetChancesAtLevel(42), SummonOdds::GetChancesAtLevel(Formulas::MaxSummonLevel));
}

// The draw the summons make, 200,000 times per level: every rarity's frequency lies within three
// standard deviations of its disclosed chance, and a rarity disclosed at 0 never comes out. The
// stream is seeded so that the run repeats.
TEST(SummonOddsTests, DrawnFrequenciesMatchTheDisclosedChancesAtEveryLevel) {
    constexpr int Draws = 200'000;
    UnseededRandom::Seed(20261226);
    for (int level = 0; level <= Formulas::MaxSummonLevel; ++level) {
        const int itemCount = FirstCountOfLevel(level);
        // Stops the test if table and level lookup disagree, because the draws below would then be
        // judged under the wrong level.
        ASSERT_EQ(Formulas::GetSummonLevel(itemCount), level);
        std::array<int, 7> counts{};
        for (int i = 0; i < Draws; ++i) {
            const int rarity = SummonOdds::DrawRarity(itemCount);
            ASSERT_GE(rarity, 0);
            ASSERT_LT(rarity, 7);
            ++counts[static_cast<std::size_t>(rarity)];
        }
        const SummonOdds::Chances chances = SummonOdds::GetChances(itemCount);
        for (std::size_t rarity = 0; rarity < chances.size(); ++rarity) {
            const double p = chances[rarity];
            if (p == 0.0) {
                EXPECT_EQ(counts[rarity], 0) << "level " << level << " rarity " << rarity;
                continue;
            }
            const double expected = Draws * p;
            // Standard deviation of a binomial count. For p = 0.5 it is about 223.6 around 100,000
            // expected, so counts from 99,330 to 100,670 pass.
            const double sigma = std::sqrt(Draws * p * (1.0 - p));
            EXPECT_LE(std::abs(counts[rarity] - expected), 3.0 * sigma)
                << "level " << level << " rarity " << rarity << ": " << counts[rarity] << " drawn, "
                << expected << " expected";
        }
    }
}

}  // namespace
