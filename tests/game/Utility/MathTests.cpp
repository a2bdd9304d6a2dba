/*
 * Checks weighted draws, cooldown arithmetic, view width and rounding. Integer weights draw from
 * the shared Random generator, so those tests seed it and can repeat a sequence. Real weights
 * leave that generator untouched, so their results are checked by share, within a tolerance. Both
 * kinds return an index into the weights, or -1 when nothing can be drawn.
 */
#include "Utility/Math.h"
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Mirefold::Engine::Random;
using Mirefold::Utilities::DateTime;
using Mirefold::Utilities::Math;

// Uses the shared generator as it stands; the caller seeds it first if the sequence has to repeat.
std::vector<int> DrawMany(std::span<const int> weights, int count) {
    std::vector<int> results;
    for (int i = 0; i < count; ++i) results.push_back(Math::GetWeightedRandom(weights));
    return results;
}

TEST(Math, OnlyTheOneNonZeroWeightIsEverDrawn) {
    Random::InitState(11);
    const std::array<int, 3> intWeights{0, 0, 5};
    const std::array<double, 3> doubleWeights{0.0, 0.0, 5.0};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Math::GetWeightedRandom(intWeights), 2);
        ASSERT_EQ(Math::GetWeightedRandom(doubleWeights), 2);
    }
}

TEST(Math, NoWeightsOrZeroWeightsDrawNothing) {
    EXPECT_EQ(Math::GetWeightedRandom(std::vector<int>{0, 0}), -1);
    EXPECT_EQ(Math::GetWeightedRandom(std::vector<int>{}), -1);
    EXPECT_EQ(Math::GetWeightedRandom(std::vector<double>{0.0, 0.0}), -1);
    EXPECT_EQ(Math::GetWeightedRandom(std::vector<double>{}), -1);
    // Negative weights can leave every running total at or below the draw.
    EXPECT_EQ(Math::GetWeightedRandom(std::vector<int>{-5, 2}), -1);
}

TEST(Math, IntegerDrawsRepeatForTheSameSeedAndFollowTheWeights) {
    const std::array<int, 3> weights{1, 0, 3};
    Random::InitState(42);
    const std::vector<int> first = DrawMany(weights, 4000);
    Random::InitState(42);
    EXPECT_EQ(DrawMany(weights, 4000), first);

    // Index 1 has weight 0, so indexes 0 and 2 must account for all 4000 draws. Index 0 has 1 of 4
    // parts, a share of 0.25; the allowed 0.03 is about four standard deviations at this count.
    const auto zeros = std::count(first.begin(), first.end(), 0);
    const auto twos = std::count(first.begin(), first.end(), 2);
    EXPECT_EQ(zeros + twos, 4000);
    EXPECT_NEAR(static_cast<double>(zeros) / 4000.0, 0.25, 0.03);
}

// The state is compared before and after because a draw from the shared generator would shift
// every seeded sequence that follows. The expected share is 0.5 / (0.5 + 1.5) = 0.25, and the seed
// above doesn't fix these draws.
TEST(Math, RealDrawsFollowTheWeightsAndLeaveTheSharedGeneratorAlone) {
    Random::InitState(5);
    const Random::State before = Random::GetState();
    const std::array<double, 2> weights{0.5, 1.5};
    int firsts = 0;
    for (int i = 0; i < 4000; ++i) firsts += Math::GetWeightedRandom(weights) == 0 ? 1 : 0;
    EXPECT_EQ(Random::GetState(), before);
    EXPECT_NEAR(firsts / 4000.0, 0.25, 0.03);
}

// The three weights add up to 6442450941, more than 32 bits can hold, so the total needs a wider
// type. Equal weights should give about 100 of the 300 draws each; more than 50 is asked for.
TEST(Math, IntegerWeightsBeyondThirtyTwoBitsStillDraw) {
    const int max = std::numeric_limits<int>::max();
    const std::array<int, 3> weights{max, max, max};
    Random::InitState(1);
    std::array<int, 3> seen{};
    for (int i = 0; i < 300; ++i) {
        const int index = Math::GetWeightedRandom(weights);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 2);
        ++seen[static_cast<std::size_t>(index)];
    }
    for (int count : seen) EXPECT_GT(count, 50);
}

// The result is the cooldown minus the time passed, not held at zero: 60 - 20 = 40, and 60 - 90 =
// -30. Callers can tell from the sign that the time is up.
TEST(Math, RemainingTimeCountsDownToTheEndOfTheCooldownAndThenGoesNegative) {
    using namespace std::chrono_literals;
    const DateTime last{std::chrono::local_days{std::chrono::year{2024} / 3 / 1} + 10h};
    EXPECT_DOUBLE_EQ(Math::RemainingTime(last, last + 20s, 60.0f).count(), 40.0);
    EXPECT_DOUBLE_EQ(Math::RemainingTime(last, last + 90s, 60.0f).count(), -30.0);
    EXPECT_DOUBLE_EQ(Math::RemainingTime(last, last, 1.5f).count(), 1.5);
}

// The angle is the vertical one, and the width is 2 * distance * tan(angle / 2) * aspect. For 90
// degrees at distance 5 that is 2 * 5 * 1 * 1 = 10; at distance 0 there is no width.
TEST(Math, HorizontalWorldSizeIsTheViewWidthAtThatDistance) {
    EXPECT_FLOAT_EQ(Math::GetHorizontalScreenWorldSize(1.0f, 90.0f, 5.0f), 10.0f);
    EXPECT_NEAR(Math::GetHorizontalScreenWorldSize(16.0f / 9.0f, 60.0f, 10.0f), 20.5280f, 1e-3f);
    EXPECT_FLOAT_EQ(Math::GetHorizontalScreenWorldSize(2.0f, 60.0f, 0.0f), 0.0f);
}

}  // namespace

// 2.5 goes down to 2 and 3.5 up to 4, since both are exact halves. Rounding halves away from zero
// would give 3 for the first.
TEST(Math, RoundingSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{2.5f, 2},  {3.5f, 4},   {1.4f, 1},   {1.6f, 2}, {0.5f, 0},
                                           {-0.5f, 0}, {-1.5f, -2}, {-2.6f, -3}, {7.0f, 7}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Math::RoundToEven(value), rounded) << value;
}

TEST(Math, Clamp01HoldsValuesToTheUnitRange) {
    EXPECT_EQ(Math::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Math::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Math::Clamp01(3.0f), 1.0f);
}
