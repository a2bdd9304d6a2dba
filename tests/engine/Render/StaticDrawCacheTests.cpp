/*
 * Plans frames for the cache that keeps still draws as one picture, using only hashes and
 * rectangles, so no renderer is needed. A hash stands for all that a draw looks like: the same
 * hash in the next frame means unchanged, another one means it moved or changed. Each call to
 * Frame is one frame, and its plan tells whether a picture is used, whether it must be rebuilt and
 * which draws it serves. The cache remembers earlier frames, so the number and order of calls
 * decide the results.
 */
#include "engine/Render/StaticDrawCache.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mirefold::Engine;

namespace {

constexpr int CacheW = 320, CacheH = 180;

/// A draw covering the whole output.
StaticDrawCache::Draw Full(std::uint64_t hash) {
    return {hash, {0, 0, CacheW, CacheH}};
}

StaticDrawCache::Draw At(std::uint64_t hash, float x0, float y0, float x1, float y1) {
    return {hash, {x0, y0, x1, y1}};
}

/// The top and the bottom 80 % of the output: together, but not alone, worth a picture.
StaticDrawCache::Draw Top(std::uint64_t hash) {
    // Covers rows 0 to 144 of 180, which is 0.8 of an output. With Bottom that makes 1.6 outputs,
    // enough for a picture, while one of them alone is too little.
    return At(hash, 0, 0, CacheW, CacheH * 0.8f);
}
StaticDrawCache::Draw Bottom(std::uint64_t hash) {
    return At(hash, 0, CacheH * 0.2f, CacheW, CacheH);
}

class StaticDrawCacheTest : public ::testing::Test {
protected:
    const StaticDrawCache::Plan& Frame(const std::vector<StaticDrawCache::Draw>& draws,
                                       std::uint64_t key = 1) {
        // Hands the plan on by reference, so read it before planning the next frame. `key` stands
        // for what else the picture depends on, such as the clear colour.
        return cache.PlanFrame(draws, CacheW, CacheH, key);
    }
    StaticDrawCache cache;
};

}  // namespace

TEST_F(StaticDrawCacheTest, DrawsUnchangedForThreeFramesAreKeptAndThenShownFromThePicture) {
    const std::vector<StaticDrawCache::Draw> still = {Full(1), Full(9), At(2, 10, 10, 50, 50)};
    EXPECT_FALSE(Frame(still).use);
    EXPECT_FALSE(Frame(still).use);
    // The first two frames only establish that nothing changes. The third builds the picture and
    // already shows from it, and the fourth reuses it without a rebuild.
    const auto& third = Frame(still);
    EXPECT_TRUE(third.use);
    EXPECT_TRUE(third.rebuild);
    EXPECT_EQ(third.served, (std::vector<bool>{true, true, true}));
    const auto& fourth = Frame(still);
    EXPECT_TRUE(fourth.use);
    EXPECT_FALSE(fourth.rebuild);
    EXPECT_EQ(fourth.served, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(cache.HasPicture());
}

TEST_F(StaticDrawCacheTest, AChangeInAKeptDrawDropsThePictureAtOnce) {
    for (int i = 0; i < 4; ++i) Frame({Top(1), Bottom(2)});
    ASSERT_TRUE(cache.HasPicture());
    // Only the lower draw changes. What stays still covers 0.8 of an output, which is not worth a
    // new picture, so nothing is served.
    const auto& moved = Frame({Top(1), Bottom(3)});
    EXPECT_FALSE(moved.use);
    EXPECT_EQ(moved.served, (std::vector<bool>{false, false}));
    EXPECT_FALSE(cache.HasPicture());
    // A draw that went away drops it too.
    for (int i = 0; i < 4; ++i) Frame({Top(1), Bottom(2)});
    ASSERT_TRUE(cache.HasPicture());
    EXPECT_FALSE(Frame({Top(1)}).use);
    EXPECT_FALSE(cache.HasPicture());
}

TEST_F(StaticDrawCacheTest, WhatStaysStillAfterAChangeIsKeptAgainIfItIsWorthIt) {
    for (int i = 0; i < 4; ++i) Frame({Full(1), Full(9), At(2, 10, 10, 50, 50)});
    EXPECT_FALSE(Frame({Full(1), Full(9), At(3, 12, 10, 52, 50)}).use);
    // The small draw changes again, but the two full ones have been still all along, so they need
    // no new wait of three frames: a picture of just those two is built one frame after the drop.
    const auto& next = Frame({Full(1), Full(9), At(4, 14, 10, 54, 50)});
    EXPECT_TRUE(next.rebuild);
    EXPECT_EQ(next.served, (std::vector<bool>{true, true, false}));
}

TEST_F(StaticDrawCacheTest, AStillDrawOverAMovingOneIsDrawnAnewButOneBesideItIsKept) {
    // Order: a still backdrop, a moving figure, a still label over the figure, a still label apart.
    std::uint64_t figure = 100;
    auto frame = [&] {
        // The label with hash 2 overlaps the figure at x 110 to 130, y 100 to 110. The picture
        // lies under everything drawn anew, so a label kept in it would vanish behind the figure.
        // The last label touches nothing that moves and can be kept.
        return std::vector<StaticDrawCache::Draw>{Full(1), Full(9), At(++figure, 100, 100, 140, 160),
                                                  At(2, 110, 90, 130, 110), At(3, 250, 10, 300, 40)};
    };
    for (int i = 0; i < 3; ++i) Frame(frame());
    const auto& plan = Frame(frame());
    EXPECT_TRUE(plan.use);
    EXPECT_EQ(plan.served, (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(StaticDrawCacheTest, TouchingCellsCountAsOverlapSoAnEdgeNeverTakesTheWrongSide) {
    std::uint64_t figure = 100;
    auto frame = [&] {  // the label starts one cell right of where the figure ends
        // Half a pixel separates the figure's end at 31.5 from the label at 32, yet the label is
        // not served. The one at 96 is far enough away.
        return std::vector<StaticDrawCache::Draw>{Full(1), Full(9), At(++figure, 0, 0, 31.5f, 20),
                                                  At(2, 32, 0, 60, 20), At(3, 96, 0, 120, 20)};
    };
    for (int i = 0; i < 3; ++i) Frame(frame());
    EXPECT_EQ(Frame(frame()).served, (std::vector<bool>{true, true, false, false, true}));
}

TEST_F(StaticDrawCacheTest, ALaterDrawThatChangesLeavesThePictureInUse) {
    std::uint64_t hud = 100;
    auto frame = [&] {
        // The changing draw comes last, above the kept ones, so it can be drawn over the picture
        // without spoiling it.
        return std::vector<StaticDrawCache::Draw>{Full(1), Full(2), At(++hud, 0, 0, 80, 20)};
    };
    for (int i = 0; i < 3; ++i) Frame(frame());
    for (int i = 0; i < 3; ++i) {
        const auto& plan = Frame(frame());
        EXPECT_TRUE(plan.use);
        EXPECT_FALSE(plan.rebuild);
        EXPECT_EQ(plan.served, (std::vector<bool>{true, true, false}));
    }
}

TEST_F(StaticDrawCacheTest, DrawsCoveringTooLittleAreNotWorthAPicture) {
    // One and a bit outputs: less than a picture's copy is worth.
    const std::vector<StaticDrawCache::Draw> small = {Full(1), At(2, 0, 0, CacheW, CacheH * 0.4f)};
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Frame(small).use) << i;
}

TEST_F(StaticDrawCacheTest, ADrawChangingEveryOtherFrameNeverGetsAPictureNorDoesAStillOneOverIt) {
    // The lower draw alternates between hashes 3 and 2 and is never the same twice in a row. The
    // still one covers it completely, so it cannot be kept either.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Frame({Full(i % 2 ? 2 : 3), Full(1)}).use) << i;
}

TEST_F(StaticDrawCacheTest, ANewOutputSizeOrKeyStartsOver) {
    const std::vector<StaticDrawCache::Draw> still = {Full(1), Full(2)};
    for (int i = 0; i < 4; ++i) Frame(still);
    EXPECT_FALSE(Frame(still, 2).use);  // the clear colour under the picture changed
    // Earns a picture under the new key first, so that the next line tests the changed size alone.
    for (int i = 0; i < 4; ++i) Frame(still, 2);
    EXPECT_FALSE(cache.PlanFrame(still, CacheW * 2, CacheH * 2, 2).use);
}

TEST_F(StaticDrawCacheTest, AFrameWithMoreStillDrawsReplacesASmallerPicture) {
    std::uint64_t moving = 100;
    // The changing draw lies on top, so the two below it get their picture meanwhile.
    for (int i = 0; i < 4; ++i) Frame({Full(1), Full(9), Full(++moving)});
    ASSERT_TRUE(cache.HasPicture());
    // The moving draw comes to rest: after three frames it joins the picture.
    Frame({Full(1), Full(9), Full(7)});
    Frame({Full(1), Full(9), Full(7)});
    const auto& plan = Frame({Full(1), Full(9), Full(7)});
    EXPECT_TRUE(plan.rebuild);
    EXPECT_EQ(plan.served, (std::vector<bool>{true, true, true}));
}
