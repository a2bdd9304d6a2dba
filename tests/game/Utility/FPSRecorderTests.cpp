/*
 * Checks the frame-rate statistics of a recorder component that samples as the engine steps, after
 * a warm-up. Frames of a chosen length give known rates, and the tests then either take a report,
 * which clears the figures, or peek, which leaves them.
 */
#include "Utility/FPSRecorder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

#include <gtest/gtest.h>

namespace Mirefold::Utilities {
namespace {

using namespace Mirefold::Engine;

class FPSRecorderTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine already exists when the object is
    // created. The pointer does not own the component.
    FPSRecorderTest() { recorder = &SceneObject::Create("Fps").AddComponent<FPSRecorder>(); }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine.Step(seconds);
    }
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    FPSRecorder* recorder = nullptr;
};

TEST_F(FPSRecorderTest, NothingIsReportedDuringTheFirstTwoHundredFrames) {
    Frames(FPSRecorder::WarmUpFrames - 2, 0.016f);
    EXPECT_EQ(recorder->GetDeviceFpsString(), "Average(null)-Highest(null)-Lowest(null)");
}

// 1 / 0.016 is 62.5, and the fraction is cut off.
TEST_F(FPSRecorderTest, SixteenMillisecondFramesSampleSixtyTwo) {
    Frames(FPSRecorder::WarmUpFrames + 10, 0.016f);
    EXPECT_EQ(recorder->GetDeviceFpsString(), "Average(62)-Highest(62)-Lowest(62)");
}

TEST_F(FPSRecorderTest, AReportClearsTheStatisticsButSamplingGoesOn) {
    Frames(FPSRecorder::WarmUpFrames + 5, 0.016f);
    ASSERT_TRUE(recorder->GetFpsInfo().has_value());
    // An emptied report has a value but no samples. Lowest starts at the largest int, so the first
    // sample is sure to replace it.
    EXPECT_EQ(recorder->GetFpsInfo(), (FPSRecorder::FpsInfo{0, 0, 2147483647}));
    // 1 / 0.0625 is exactly 16; a trace of the earlier 62 would raise the highest and the average.
    Frames(1, 0.0625f);
    EXPECT_EQ(recorder->GetDeviceFpsString(), "Average(16)-Highest(16)-Lowest(16)");
}

TEST_F(FPSRecorderTest, PeekingShowsTheFiguresWithoutTakingThemFromTheNextReport) {
    EXPECT_FALSE(recorder->PeekFpsInfo().has_value());
    Frames(FPSRecorder::WarmUpFrames + 3, 0.016f);
    EXPECT_EQ(recorder->PeekFpsInfo(), (FPSRecorder::FpsInfo{62, 62, 62}));
    EXPECT_EQ(recorder->PeekFpsInfo(), (FPSRecorder::FpsInfo{62, 62, 62}));
    EXPECT_EQ(recorder->GetDeviceFpsString(), "Average(62)-Highest(62)-Lowest(62)");
}

TEST_F(FPSRecorderTest, AverageIsIntegerDivisionAndFramesWithoutDurationAreSkipped) {
    Frames(FPSRecorder::WarmUpFrames + 1, 0.016f);
    // Taking a report discards the warm-up's rates, leaving just the samples below.
    ASSERT_TRUE(recorder->GetFpsInfo().has_value());
    recorder->Sample(0.0078125f);  // 128
    recorder->Sample(0.015625f);   // 64
    recorder->Sample(0.03125f);    // 32
    recorder->Sample(0.0f);        // no rate: skipped, no division by zero
    recorder->Sample(1e-12f);      // a rate beyond int: clamped
    const auto info = recorder->GetFpsInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->highest, 2147483647);
    EXPECT_EQ(info->lowest, 32);
    // The sum 2147483871 does not fit an int, so it needs 64 bits. Divided by 4 and cut off it
    // gives 536870967; the skipped frame does not count in the divisor.
    EXPECT_EQ(info->average, static_cast<int>((128LL + 64 + 32 + 2147483647LL) / 4));
}

}  // namespace
}  // namespace Mirefold::Utilities
