/*
 * Steps the engine with fixed frame times and checks the text that the overlay makes from the
 * recorder's figures. The fixture creates the recorder first and the overlay after it. The
 * recorder gives no figures until its warm-up frames have passed, so tests that need numbers run
 * through those first. The last two tests check the report logged on quitting and the draw items.
 */
#include "Scenes/FpsOverlay.h"
#include "Utility/FPSRecorder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;
using Utilities::FPSRecorder;

class FpsOverlayTest : public ::testing::Test {
protected:
    FpsOverlayTest() {
        recorder = &SceneObject::Create("Services").AddComponent<FPSRecorder>();
        overlay = &FpsOverlay::Create();
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine.Step(seconds);
    }
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    FPSRecorder* recorder = nullptr;
    FpsOverlay* overlay = nullptr;
};

TEST_F(FpsOverlayTest, TheTextShowsTheRecordersFiguresAndTheMeanFrameTime) {
    // 40 frames of 0.016 s are 0.64 s, enough for the text to refresh while the recorder is still
    // warming up: the frame time is shown but the rates are null.
    Frames(40, 0.016f);
    EXPECT_EQ(overlay->GetText(), "FPS Average(null)-Highest(null)-Lowest(null)  frame 16.0 ms");
    Frames(FPSRecorder::WarmUpFrames, 0.016f);
    // 1 / 0.016 is 62.5, which is shown cut down to 62.
    EXPECT_EQ(overlay->GetText(), "FPS Average(62)-Highest(62)-Lowest(62)  frame 16.0 ms");
}

TEST_F(FpsOverlayTest, TheTextChangesTwiceASecondAndLeavesTheRecordersReportAlone) {
    Frames(FPSRecorder::WarmUpFrames + 40, 0.016f);
    const std::string before = overlay->GetText();
    Frames(10, 0.0625f);  // 0.625 s of slow frames: at least one refresh
    EXPECT_NE(overlay->GetText(), before);
    // 1 / 0.0625 is 16, the new lowest rate. The average is left out of the match, as it mixes
    // fast and slow frames.
    EXPECT_NE(overlay->GetText().find("-Highest(62)-Lowest(16)"), std::string::npos) << overlay->GetText();
    const std::string report = recorder->GetDeviceFpsString();
    EXPECT_NE(report.find("-Highest(62)-Lowest(16)"), std::string::npos) << report;
}

TEST_F(FpsOverlayTest, QuittingWritesTheReportToTheLogWhateverItsThreshold) {
    Frames(FPSRecorder::WarmUpFrames + 5, 0.016f);
    std::vector<std::string> lines;
    // The sink copies each line, as a string_view need not outlive the call. It holds a reference
    // to lines and is therefore removed before that goes out of scope.
    const int sink = Log::AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const LogLevel threshold = Log::GetThreshold();
    // At this threshold an ordinary message would be held back, so the report has to get past it.
    // The old threshold is put back afterwards for the tests that follow.
    Log::SetThreshold(LogLevel::Error);
    engine.NotifyApplicationQuit();
    Log::SetThreshold(threshold);
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, (std::vector<std::string>{"Frame rate: Average(62)-Highest(62)-Lowest(62)"}));
}

TEST_F(FpsOverlayTest, TheOverlayDrawsOverEveryOtherScreenItem) {
    Frames(2, 0.016f);
    const DrawList& list = RenderSystem::Get().BuildFrame();
    ASSERT_FALSE(list.GetItems().empty());
    // The scene holds just the recorder and the overlay, so the items found here are the overlay's
    // own.
    for (const DrawItem& item : list.GetItems()) {
        EXPECT_EQ(item.key.space, DrawSpace::Screen);
        EXPECT_EQ(item.key.sortingLayer, overlay->sortingLayer);
    }
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
