/*
 * Checks a bag that hands out its elements in random order without repeating one until the cycle
 * is used up. Tests that draw whole cycles seed the global Random first, which makes their order
 * reproducible. Take draws through Next, and sorting the result removes the order where only the
 * contents matter.
 */
#include "Utility/UniqueRandom.h"
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Mirefold::Engine::Random;
using Mirefold::Utilities::UniqueRandom;

template <class T>
std::vector<T> Take(UniqueRandom<T>& bag, int count) {
    std::vector<T> items;
    for (int i = 0; i < count; ++i) items.push_back(bag.Next());
    return items;
}

TEST(UniqueRandom, EachCycleIsAPermutationAndTheNextStartsOnlyWhenItIsExhausted) {
    Random::InitState(3);
    UniqueRandom<std::string> bag({"a", "b", "c"});
    for (int cycle = 0; cycle < 20; ++cycle) {
        std::vector<std::string> items = Take(bag, 3);
        std::sort(items.begin(), items.end());
        ASSERT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
        // The bag stays empty after the last draw; refilling waits for the next call to Next.
        EXPECT_EQ(bag.GetAvailableCount(), 0u);
    }
    // Refills to three and takes one, leaving two.
    bag.Next();
    EXPECT_EQ(bag.GetAvailableCount(), 2u);
}

TEST(UniqueRandom, DuplicatesAreHandedOutSeparately) {
    Random::InitState(9);
    UniqueRandom<int> bag({1, 1, 2});
    std::vector<int> items = Take(bag, 3);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 1, 2}));
}

TEST(UniqueRandom, TheOrderVariesAndRepeatsForTheSameSeed) {
    std::vector<int> elements(8);
    for (int i = 0; i < 8; ++i) elements[static_cast<std::size_t>(i)] = i;
    Random::InitState(77);
    UniqueRandom<int> bag(elements);
    // Sixteen draws from eight elements are two full cycles, whose orders are compared below.
    const std::vector<int> first = Take(bag, 16);
    Random::InitState(77);
    UniqueRandom<int> again(elements);
    EXPECT_EQ(Take(again, 16), first);
    EXPECT_NE(std::vector<int>(first.begin(), first.begin() + 8),
              std::vector<int>(first.begin() + 8, first.end()));
}

TEST(UniqueRandom, ResetItemsStartsAFreshCycle) {
    UniqueRandom<int> bag({1, 2, 3, 4});
    bag.Next();
    bag.Next();
    // Two of four are already gone, so a count of four means they came back.
    bag.ResetItems();
    EXPECT_EQ(bag.GetAvailableCount(), 4u);
}

TEST(UniqueRandom, AnEmptyBagHasNothingToHandOut) {
    UniqueRandom<int> bag({});
    EXPECT_THROW(bag.Next(), std::logic_error);
}

}  // namespace
