/*
 * Checks the engine clock: how one step turns a raw delta into scaled and unscaled time, and which
 * settings it accepts. Time is read through static calls, so each test makes its own engine to
 * start from fresh values.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"

#include <gtest/gtest.h>

#include <limits>

namespace Mirefold::Engine {
namespace {

TEST(TimeTests, WithoutAnEngineTheClockReadsAsAtStart) {
    EXPECT_EQ(Time::GetTime(), 0.0);
    EXPECT_EQ(Time::GetFrameCount(), 0);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST(TimeTests, ScaledTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
    Engine engine;
    engine.Step(0.1f);
    Time::SetTimeScale(0.5f);
    engine.Step(0.1f);
    Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    EXPECT_EQ(Time::GetFrameCount(), 3);
    // Three steps of 0.1 at scales 1, 0.5 and 0 add 0.1 + 0.05 + 0 = 0.15, while unscaled time
    // adds all 0.3.
    EXPECT_NEAR(Time::GetTime(), 0.15, 1e-6);
    EXPECT_NEAR(Time::GetUnscaledTime(), 0.3, 1e-6);
    EXPECT_EQ(Time::GetDeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::GetUnscaledDeltaTime(), 0.1f);
}

TEST(TimeTests, OneFrameAdvancesAtMostTheMaximumDelta) {
    struct Case {
        float delta;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Too long a delta is cut to a third of a second, and a negative one counts as zero. NaN needs
    // care of its own, because every ordered comparison with it is false and a plain clamp can let
    // it through.
    for (const Case& c : {Case{5.0f, 1.0f / 3.0f}, Case{0.02f, 0.02f}, Case{-1.0f, 0.0f}, Case{nan, 0.0f}}) {
        Engine engine;
        engine.Step(c.delta);
        EXPECT_FLOAT_EQ(Time::GetUnscaledDeltaTime(), c.expected) << c.delta;
    }
    Engine engine;
    Time::SetMaximumDeltaTime(0.05f);
    engine.Step(1.0f);
    EXPECT_FLOAT_EQ(Time::GetDeltaTime(), 0.05f);
}

TEST(TimeTests, TheHeadlessDriverUsesTheFixedDelta) {
    Engine engine;
    EXPECT_FLOAT_EQ(Time::GetFixedDeltaTime(), 1.0f / 60.0f);
    engine.RunFrames(60);
    EXPECT_NEAR(Time::GetTime(), 1.0, 1e-5);
}

TEST(TimeTests, InvalidSettingsAreRefusedWithALogLine) {
    Engine engine;
    LogCapture capture;
    // One bad value for each setting: negative, zero and infinite. A time scale of zero is valid,
    // as a pause, but a maximum delta of zero is not.
    Time::SetTimeScale(-1.0f);
    Time::SetMaximumDeltaTime(0.0f);
    Time::SetFixedDeltaTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(capture.GetErrors().size(), 3u);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::GetMaximumDeltaTime(), 1.0f / 3.0f);
}

}  // namespace
}  // namespace Mirefold::Engine
