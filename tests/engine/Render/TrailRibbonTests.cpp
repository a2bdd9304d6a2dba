/*
 * Moves a trail's head by hand and checks which positions it records and how long it stays
 * visible. Step takes the elapsed time and the head's position, and records only between Activate
 * and the stop.
 */
#include "engine/Render/TrailRibbon.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

TEST(TrailRibbon, RecordsOnlyWhileActive) {
    TrailRibbon trail;
    trail.Step(0.016f, {0, 0, 0});
    EXPECT_EQ(trail.GetPointCount(), 0);
    trail.Activate();
    // The head moves 0.2 units per step, far enough for each step to add its own point.
    for (int i = 0; i < 5; ++i) trail.Step(0.016f, {i * 0.2f, 0, 0});
    EXPECT_EQ(trail.GetPointCount(), 5);
    DrawList list;
    trail.Submit(list, DrawKey::World());
    ASSERT_EQ(list.GetItems().size(), 1u);
    EXPECT_EQ(list.GetItems()[0].key.blend, BlendMode::Additive);
}

TEST(TrailRibbon, StoppingSmoothlyFadesTheRibbonOutOverItsTime) {
    TrailSettings settings;
    settings.time = 0.2f;
    TrailRibbon trail(settings);
    trail.Activate();
    for (int i = 0; i < 5; ++i) trail.Step(0.02f, {i * 0.2f, 0, 0});
    trail.StopSmoothly();
    trail.Step(0.05f, {5, 0, 0});
    EXPECT_TRUE(trail.IsVisible());
    EXPECT_EQ(trail.GetPointCount(), 5);  // nothing new is recorded
    // Now 0.25 s have passed since the stop, more than the ribbon's 0.2 s.
    trail.Step(0.2f, {6, 0, 0});
    EXPECT_FALSE(trail.IsVisible());
}

TEST(TrailRibbon, ANearlyStillHeadMovesTheLastPointInsteadOfAddingOne) {
    TrailRibbon trail;
    trail.Activate();
    trail.Step(0.01f, {0, 0, 0});
    trail.Step(0.01f, {0.5f, 0, 0});
    // Only 0.01 further, too near for a point of its own, so the count stays at 2.
    trail.Step(0.01f, {0.51f, 0, 0});
    EXPECT_EQ(trail.GetPointCount(), 2);
}
