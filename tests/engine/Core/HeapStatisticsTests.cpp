/*
 * Checks that the heap figures follow a large allocation and its release, and that they are worded
 * correctly for the log.
 */
#include "engine/Core/HeapStatistics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Mirefold::Engine::HeapStatistics;
using Mirefold::Engine::ReadHeapStatistics;

constexpr std::size_t Block = 16 * 1024 * 1024;

TEST(HeapStatistics, ABlockHeldIsCountedInUseAndFreedIsNot) {
    const HeapStatistics before = ReadHeapStatistics();
    if (!before.known) GTEST_SKIP() << "this allocator gives no figures";
    auto block = std::make_unique<char[]>(Block);
    // Writing to the whole block backs its pages with memory, which the check of peakResident
    // relies on.
    std::memset(block.get(), 1, Block);
    const HeapStatistics holding = ReadHeapStatistics();
    EXPECT_GE(holding.inUse, before.inUse + Block);
    EXPECT_GE(holding.reserved, holding.inUse);
    EXPECT_GE(holding.peakResident, Block);
    block.reset();
    // Half a block, 8 MB, is left as slack for other allocations made in between.
    EXPECT_LT(ReadHeapStatistics().inUse, holding.inUse - Block / 2);
}

TEST(HeapStatistics, TheLogLineGivesEachFigureInMegabytes) {
    HeapStatistics statistics;
    statistics.known = true;
    // 21 MB and 512 KB, which is printed as 21.5 MB.
    statistics.inUse = 21 * 1024 * 1024 + 512 * 1024;
    statistics.reserved = 30 * 1024 * 1024;
    statistics.mapped = 8 * 1024 * 1024;
    statistics.peakResident = 118 * 1024 * 1024;
    EXPECT_EQ(statistics.Describe(),
              "heap in use 21.5 MB, reserved 30.0 MB (8.0 MB mapped on its own); peak resident 118.0 MB");
    // Without known figures only the peak is still given.
    statistics.known = false;
    EXPECT_EQ(statistics.Describe(), "heap figures unknown on this system; peak resident 118.0 MB");
}

}  // namespace
