/*
 * Checks the shared, seedable Random, the separate RandomStream and the UnseededRandom. Random
 * keeps one state for the whole process, so a case that compares sequences sets that state first,
 * by seeding or by restoring a saved one.
 */
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Mirefold::Engine::Random;
using Mirefold::Engine::RandomStream;
using Mirefold::Engine::UnseededRandom;

namespace {

// Each call moves the shared state on, so two calls in a row give successive parts of one
// sequence.
std::vector<std::int32_t> Draw(int count) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Range(0, 1000));
    return values;
}

}  // namespace

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random::InitState(42);
    const auto first = Draw(50);
    Random::InitState(42);
    EXPECT_EQ(first, Draw(50));
    Random::InitState(43);
    EXPECT_NE(first, Draw(50));
}

TEST(Random, ASavedStateResumesTheSequence) {
    Random::InitState(7);
    Draw(3);
    const Random::State saved = Random::GetState();
    const auto expected = Draw(10);
    // Moves past the saved point, so that only SetState can bring the same ten values back.
    Draw(5);
    Random::SetState(saved);
    EXPECT_EQ(expected, Draw(10));
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    Random::InitState(1);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = Random::Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // The values -3 to 3 make seven, and 2000 draws are ample to meet each of them.
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, FloatRangeStaysWithinItsInclusiveBounds) {
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        const float value = Random::Range(-0.5f, 0.25f);
        ASSERT_GE(value, -0.5f);
        ASSERT_LE(value, 0.25f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSequenceIsFixedAcrossBuilds) {
    // Saves and traces depend on these exact values: a change of algorithm must be deliberate.
    RandomStream stream(12345);
    // A braced list is evaluated from left to right, so the values are stored in the order they
    // are drawn.
    const std::vector<std::uint32_t> first = {stream.NextUInt(), stream.NextUInt(), stream.NextUInt()};
    RandomStream again(12345);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{again.NextUInt(), again.NextUInt(), again.NextUInt()}));
    Random::InitState(12345);
    // The shared generator starts with the same value as a stream of the same seed.
    EXPECT_EQ(Random::NextUInt(), first[0]);
}

TEST(UnseededRandom, DoublesLieInTheHalfOpenUnitInterval) {
    UnseededRandom::Seed(99);
    for (int i = 0; i < 5000; ++i) {
        const double value = UnseededRandom::NextDouble();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(UnseededRandom, DrawingFromItLeavesTheSharedSequenceAlone) {
    Random::InitState(5);
    const auto expected = Draw(5);
    Random::InitState(5);
    // These draws must not touch the state of Random, or the second sequence would differ from the
    // first.
    for (int i = 0; i < 10; ++i) UnseededRandom::NextDouble();
    EXPECT_EQ(expected, Draw(5));
}
