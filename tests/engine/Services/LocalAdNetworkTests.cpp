/*
 * Runs the simulated advert network on engine frames and checks its timing, its state and the
 * callbacks it sends. The network moves through start-up, loading, showing and closing as frames
 * pass, and queues each callback for a later frame instead of calling the listener at once. The
 * recording listener keeps the callbacks in order, so most tests compare that list after an exact
 * number of frames. State queries such as IsRewardedAvailable, in contrast, answer straight away.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Services/HouseAdvertPanel.h"
#include "engine/Services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

// Writes down every callback by name, and whether it came from inside a call into the network.
class RecordingListener final : public AdNetworkListener {
public:
    std::vector<std::string> calls;
    bool insideNetworkCall = false;
    bool calledInsideNetworkCall = false;

    void OnNetworkInitialized() override { Note("Initialized"); }
    void OnRewardedPaid() override { Note("RewardedPaid"); }
    void OnRewardedAvailable() override { Note("RewardedAvailable"); }
    void OnRewardedUnavailable() override { Note("RewardedUnavailable"); }
    void OnRewardedClosed() override { Note("RewardedClosed"); }
    void OnRewardedShowFailed() override { Note("RewardedShowFailed"); }
    void OnInterstitialClosed() override { Note("InterstitialClosed"); }
    void OnInterstitialShowFailed() override { Note("InterstitialShowFailed"); }

private:
    // The flag is set and never cleared, so one callback at the wrong moment is still visible at
    // the end of the test.
    void Note(std::string name) {
        if (insideNetworkCall) calledInsideNetworkCall = true;
        calls.push_back(std::move(name));
    }
};

// 1/60 s frames: start-up 0.5 s = 30 frames, a load 1 s = 60 frames, an advert 5 s = 300 frames.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The console is silenced for the length of one test and switched back on by the destructor.
    LocalAdNetworkTest() {
        Log::SetConsoleEnabled(false);
        network.SetListener(&listener);
    }
    ~LocalAdNetworkTest() override { Log::SetConsoleEnabled(true); }

    // Static because it is called while the members are being initialised, to build the network.
    static LocalAdNetworkSettings TestSettings() {
        LocalAdNetworkSettings settings;
        settings.networkName = "test-network";
        settings.startUpSeconds = 0.5f;
        settings.loadSeconds = 1.0f;
        settings.advertSeconds = 5.0f;
        return settings;
    }
    // Brings the network to the point where a rewarded advert is ready, then empties the record so
    // that a test sees only the callbacks it causes. A failed ASSERT ends only this helper, not
    // the test that called it.
    void StartAndLoad() {
        network.Start("0d5e7a1c9");
        engine.RunFrames(30 + 60);
        ASSERT_TRUE(network.IsRewardedAvailable());
        listener.calls.clear();
    }

    // Declared before the network, which takes it in its constructor and therefore needs it first.
    Engine engine{{.rethrowExceptions = true}};
    LocalAdNetwork network{engine, TestSettings()};
    RecordingListener listener;
};

using Calls = std::vector<std::string>;

TEST_F(LocalAdNetworkTest, StartUpAndTheFirstRewardedLoadTakeTheirSimulatedTimes) {
    network.Start("0d5e7a1c9");
    // One frame short of the 30 that make up 0.5 s, so nothing may have happened yet.
    engine.RunFrames(29);
    EXPECT_FALSE(network.IsStarted());
    EXPECT_TRUE(listener.calls.empty());
    engine.RunFrames(1);
    EXPECT_TRUE(network.IsStarted());
    EXPECT_EQ(listener.calls, Calls{"Initialized"});
    EXPECT_FALSE(network.IsRewardedAvailable());
    // The load starts when start-up ends, so its 60 frames are counted from there: 59 are too few
    // and the next one completes it.
    engine.RunFrames(59);
    EXPECT_FALSE(network.IsRewardedAvailable());
    engine.RunFrames(1);
    EXPECT_TRUE(network.IsRewardedAvailable());
    EXPECT_EQ(listener.calls, (Calls{"Initialized", "RewardedAvailable"}));
}

TEST_F(LocalAdNetworkTest, WithoutAnApplicationKeyTheNetworkNeverStarts) {
    LogCapture log;
    network.Start("");
    // Far more than the 90 frames in which a normal start would also have loaded an advert.
    engine.RunFrames(200);
    EXPECT_FALSE(network.IsStarted());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(log.GetErrors().size(), 1u);
}

TEST_F(LocalAdNetworkTest, TheApplicationKeyIsNeverWrittenToTheLogInFull) {
    const LogLevel threshold = Log::GetThreshold();
    // Lowered so that debug lines are captured as well, and put back before the checks.
    Log::SetThreshold(LogLevel::Debug);
    LogCapture log;
    network.StartAdQualityMonitor("0d5e7a1c9");
    network.Start("0d5e7a1c9");
    Log::SetThreshold(threshold);
    EXPECT_TRUE(network.IsAdQualityMonitorStarted());
    EXPECT_EQ(log.Count("0d5e7a1c9"), 0);
    // The first three of nine characters stay readable and six become stars. The count is 2
    // because the monitor and the network each log the key once.
    EXPECT_EQ(log.Count("0d5******"), 2);
    // A key this short has no part left to show and is masked completely.
    EXPECT_EQ(AdNetwork::MaskKey("ab"), "**");
}

TEST_F(LocalAdNetworkTest, ACallbackNeverRunsInsideTheCallThatCausedIt) {
    StartAndLoad();
    // Raised only around the three calls, so a callback made directly from one of them would be
    // caught by Note.
    listener.insideNetworkCall = true;
    network.ShowInterstitial("endgame");  // nothing loaded: fails
    network.ShowRewarded("Energy");
    network.ShowRewarded("Energy");  // one is on screen already: fails
    listener.insideNetworkCall = false;
    EXPECT_TRUE(listener.calls.empty());
    // The middle one comes from the first ShowRewarded, which uses up the loaded advert and so
    // makes rewarded adverts unavailable. One frame then delivers all three in the order they were
    // caused.
    EXPECT_EQ(network.GetPendingCallbackCount(), 3u);
    engine.RunFrames(1);
    EXPECT_FALSE(listener.calledInsideNetworkCall);
    EXPECT_EQ(listener.calls, (Calls{"InterstitialShowFailed", "RewardedUnavailable", "RewardedShowFailed"}));
}

TEST_F(LocalAdNetworkTest, AWatchedRewardedAdvertPaysClosesAndLoadsTheNextOne) {
    StartAndLoad();
    network.SetPauseGameWhileShowing(true);
    // Not 1, so that the check after closing can tell a restored time scale from one that is
    // merely reset.
    Time::SetTimeScale(0.5f);
    network.ShowRewarded("Revive");
    EXPECT_TRUE(network.IsShowing());
    EXPECT_EQ(network.GetShowingPlacement(), "Revive");
    ASSERT_NE(network.GetPanel(), nullptr);
    EXPECT_EQ(Time::GetTimeScale(), 0.0f) << "the game stands still under the advert";

    // 299 frames are about 4.98 s, and the remaining 0.02 s are rounded up to "1". The countdown
    // runs although the time scale is 0, so it does not depend on game time.
    engine.RunFrames(299);
    EXPECT_TRUE(network.IsShowing());
    EXPECT_EQ(network.GetPanel()->GetCountdownText(), "1");
    engine.RunFrames(1);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_EQ(listener.calls, (Calls{"RewardedUnavailable", "RewardedPaid", "RewardedClosed"}));
    EXPECT_EQ(Time::GetTimeScale(), 0.5f);
    engine.RunFrames(1);
    EXPECT_EQ(network.GetPanel(), nullptr) << "the panel's object is gone at the end of its frame";

    // With the frame before, this makes 60 since the advert closed: the next load begins at the
    // close, without being asked for.
    engine.RunFrames(59);
    EXPECT_TRUE(network.IsRewardedAvailable());
    EXPECT_EQ(listener.calls.back(), "RewardedAvailable");
}

TEST_F(LocalAdNetworkTest, ARewardedAdvertClosedEarlyPaysNothing) {
    StartAndLoad();
    network.ShowRewarded("Energy");
    // About 1.7 s of the 5 s, so closing now must not produce RewardedPaid.
    engine.RunFrames(100);
    network.CloseAdvert();
    engine.RunFrames(1);
    EXPECT_EQ(listener.calls, (Calls{"RewardedUnavailable", "RewardedClosed"}));
}

TEST_F(LocalAdNetworkTest, TheHouseAdvertCoversTheWholeScreenAboveEverything) {
    StartAndLoad();
    RenderSystem& render = RenderSystem::Get();
    render.SetScreenSize(800, 600);
    network.ShowRewarded("Energy");
    const DrawList& frame = render.BuildFrame();
    ASSERT_FALSE(frame.GetItems().empty());
    const DrawItem& panel = frame.GetItems().front();
    EXPECT_EQ(panel.key.space, DrawSpace::Screen);
    EXPECT_EQ(panel.key.sortingLayer, HouseAdvertPanel::PanelSortingLayer);
    // The limits start far outside the screen on the wrong side, so the first vertex replaces all
    // four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (std::uint32_t i = 0; i < panel.vertexCount; ++i) {
        // The vertices of all items share one list, and firstVertex tells where this item's part
        // begins.
        const Vector3& p = frame.GetVertices()[panel.firstVertex + i].position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, 0.0f);
    EXPECT_EQ(maxX, 800.0f);
    EXPECT_EQ(minY, 0.0f);
    EXPECT_EQ(maxY, 600.0f);
}

TEST_F(LocalAdNetworkTest, TheCountdownRoundsUpAndNeverGoesBelowZero) {
    HouseAdvertPanel panel;
    // Whole seconds are rounded up, so 4.01 still shows 5 and "0" appears only when no time is
    // left. Negative time also shows "0".
    const std::pair<float, const char*> cases[] = {
        {5.0f, "5"}, {4.01f, "5"}, {0.2f, "1"}, {0.0f, "0"}, {-1.0f, "0"}};
    for (const auto& [seconds, text] : cases) {
        panel.remainingSeconds = seconds;
        EXPECT_EQ(panel.GetCountdownText(), text) << seconds;
    }
}

TEST_F(LocalAdNetworkTest, NoFillDropsWhatIsLoadedAndLoadsNothingUntilSwitchedOff) {
    StartAndLoad();
    network.LoadInterstitial();
    engine.RunFrames(60);
    ASSERT_TRUE(network.IsInterstitialReady());

    // The loaded adverts are gone at once, before the next frame has delivered the callback about
    // it.
    network.SetNoFill(true);
    EXPECT_FALSE(network.IsRewardedAvailable());
    EXPECT_FALSE(network.IsInterstitialReady());
    network.LoadInterstitial();
    // Ten times the length of a load, so neither the rewarded advert nor the interstitial asked
    // for above can still be on its way.
    engine.RunFrames(600);
    EXPECT_EQ(listener.calls, Calls{"RewardedUnavailable"});
    EXPECT_FALSE(network.IsInterstitialReady());
    network.ShowRewarded("Energy");
    engine.RunFrames(1);
    EXPECT_EQ(listener.calls.back(), "RewardedShowFailed");

    // Switching it off starts a rewarded load by itself, which is complete 60 frames later.
    network.SetNoFill(false);
    engine.RunFrames(60);
    EXPECT_TRUE(network.IsRewardedAvailable());
    EXPECT_EQ(listener.calls.back(), "RewardedAvailable");
}

TEST_F(LocalAdNetworkTest, AnInterstitialLoadsWhenAskedAndClosesAfterItsDuration) {
    StartAndLoad();
    EXPECT_FALSE(network.IsInterstitialReady()) << "interstitials load only when asked";
    network.LoadInterstitial();
    engine.RunFrames(60);
    ASSERT_TRUE(network.IsInterstitialReady());
    network.ShowInterstitial("endgame");
    // Used up as soon as it is shown, not when it closes.
    EXPECT_FALSE(network.IsInterstitialReady());
    engine.RunFrames(300);
    EXPECT_EQ(listener.calls, Calls{"InterstitialClosed"});
    EXPECT_FALSE(network.IsInterstitialReady()) << "the next one loads when asked";
}

TEST_F(LocalAdNetworkTest, TimersStandStillWhileTheApplicationIsPaused) {
    network.Start("0d5e7a1c9");
    network.SetApplicationPaused(true);
    // More than three times the start-up time, none of which may count while paused.
    engine.RunFrames(100);
    EXPECT_FALSE(network.IsStarted());
    network.SetApplicationPaused(false);
    engine.RunFrames(30);
    EXPECT_TRUE(network.IsStarted());
}

TEST_F(LocalAdNetworkTest, CallbacksWithoutAListenerAreDropped) {
    network.SetListener(nullptr);
    network.Start("0d5e7a1c9");
    // Long enough for start-up (30) and the first load (60), whose callbacks both find no
    // listener.
    engine.RunFrames(90);
    network.SetListener(&listener);
    // Gives anything still queued a chance to arrive, so the empty list shows that missed
    // callbacks are not delivered later.
    engine.RunFrames(1);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(network.IsRewardedAvailable()) << "the state is still there to be asked";
}

}  // namespace
}  // namespace Mirefold::Engine
