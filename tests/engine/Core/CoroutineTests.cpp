/*
 * Drives coroutines through a live Engine and checks in which frame each step runs. A coroutine
 * appends to the fixture's frame list as it goes, RunFrames moves time forward, and the list is
 * then compared with the expected frame numbers. The cases go from plain frame waits through timed
 * and conditional waits, nested coroutines and scene loads to the ways a coroutine ends: by
 * returning, by being stopped, by losing its owner or by throwing.
 */
#include "engine/Core/Coroutine.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Mirefold::Engine {
namespace {

using Frames = std::vector<int>;

class CoroutineTests : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: coroutines hold a reference to
    // this list.
    Frames frames;  // the frame count at each step of a coroutine
    Engine engine;
};

Coroutine Steps(Frames& frames) {
    frames.push_back(Time::GetFrameCount());
    co_await NextFrame{};
    frames.push_back(Time::GetFrameCount());
    co_await NextFrame{};
    frames.push_back(Time::GetFrameCount());
}

// StartCoroutine itself runs the first step, hence the 0 before any frame. Frames 1 and 2 run the
// other two steps, and the third frame adds nothing because the coroutine has ended.
TEST_F(CoroutineTests, ItRunsToItsFirstWaitAtOnceThenOneStepPerFrame) {
    CoroutineId id = engine.StartCoroutine(Steps(frames));
    EXPECT_EQ(frames, (Frames{0}));
    EXPECT_TRUE(engine.IsCoroutineRunning(id));
    engine.RunFrames(3);
    EXPECT_EQ(frames, (Frames{0, 1, 2}));
    EXPECT_FALSE(engine.IsCoroutineRunning(id));
}

Coroutine WaitScaledThenRealtime(Frames& frames) {
    co_await WaitForSeconds{0.5f};
    frames.push_back(Time::GetFrameCount());
    co_await WaitForSecondsRealtime{0.5f};
    frames.push_back(Time::GetFrameCount());
}

// Scaled time grows by 0.1 * 0.5 = 0.05 s a frame, so the first wait takes 10 frames. The realtime
// wait counts the full 0.1 s even at scale 0 and ends 5 frames later, in frame 15.
TEST_F(CoroutineTests, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsIgnoreIt) {
    Time::SetFixedDeltaTime(0.1f);
    Time::SetTimeScale(0.5f);
    engine.StartCoroutine(WaitScaledThenRealtime(frames));
    engine.RunFrames(9);
    EXPECT_TRUE(frames.empty());
    engine.RunFrames(1);  // 10 frames of 0.05 s scaled
    EXPECT_EQ(frames, (Frames{10}));
    Time::SetTimeScale(0.0f);
    engine.RunFrames(5);
    EXPECT_EQ(frames, (Frames{10, 15}));
}

TEST_F(CoroutineTests, WaitUntilGoesOnAtOnceOrInTheFirstFrameItHolds) {
    bool ready = false;
    // The list and flag are passed as parameters, not captured: the lambda object dies with this
    // statement, while the coroutine's frame keeps its parameters for later steps.
    engine.StartCoroutine([](Frames& out, bool& flag) -> Coroutine {
        co_await WaitUntil{[] { return true; }};
        out.push_back(Time::GetFrameCount());
        co_await WaitUntil{[&flag] { return flag; }};
        out.push_back(Time::GetFrameCount());
    }(frames, ready));
    EXPECT_EQ(frames, (Frames{0}));
    engine.RunFrames(3);
    ready = true;
    engine.RunFrames(1);
    EXPECT_EQ(frames, (Frames{0, 4}));
}

Coroutine Nested(Frames& frames, int tag) {
    co_await NextFrame{};
    frames.push_back(tag);
}

Coroutine Outer(Frames& frames) {
    co_await Nested(frames, 1);
    co_await Nested(frames, 2);
    frames.push_back(Time::GetFrameCount());
}

// Frame 1 ends the first nested coroutine and starts the second in the same step. Frame 2 ends
// that one, and Outer goes on at once to add the frame count 2 after the tag 2.
TEST_F(CoroutineTests, AwaitingACoroutineRunsItAsANestedStep) {
    engine.StartCoroutine(Outer(frames));
    engine.RunFrames(2);
    EXPECT_EQ(frames, (Frames{1, 2, 2}));
}

TEST_F(CoroutineTests, ItCanAwaitASceneLoad) {
    SceneManager::RegisterScene("MainScene", [](Scene& scene) { scene.CreateObject("Menu"); });
    engine.StartCoroutine([](Frames& out) -> Coroutine {
        std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAdditive("MainScene");
        co_await load;
        out.push_back(Time::GetFrameCount());
    }(frames));
    engine.RunFrames(4);
    EXPECT_EQ(frames, (Frames{3})) << "built at the end of frame 1, woken at the end of frame 2";
}

/// Starts an endless coroutine from Awake.
class Ticker : public Component {
public:
    int ticks = 0;
    CoroutineId id = 0;
    void Awake() override { id = StartCoroutine(Tick()); }

private:
    Coroutine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

TEST_F(CoroutineTests, ACoroutineStopsWhenItsOwnerIsDestroyed) {
    SceneObject& object = SceneObject::Create("Ticker");
    Ticker& ticker = object.AddComponent<Ticker>();
    engine.RunFrames(2);
    // One tick comes from Awake, which runs inside AddComponent, and two from the frames.
    EXPECT_EQ(ticker.ticks, 3);
    // Copied now, because the component is gone once the frames below have run.
    CoroutineId id = ticker.id;
    Destroy(&object);
    engine.RunFrames(2);
    EXPECT_FALSE(engine.IsCoroutineRunning(id));
}

TEST_F(CoroutineTests, StoppingOneOfAComponentsCoroutinesLeavesTheOthers) {
    Ticker& ticker = SceneObject::Create("Ticker").AddComponent<Ticker>();
    CoroutineId second = ticker.StartCoroutine(Steps(frames));
    ticker.StopCoroutine(ticker.id);
    engine.RunFrames(2);
    EXPECT_EQ(ticker.ticks, 1);
    EXPECT_EQ(frames, (Frames{0, 1, 2}));
    EXPECT_FALSE(engine.IsCoroutineRunning(second));
}

Coroutine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("platform start-up failed");
}

TEST_F(CoroutineTests, AnExceptionEndsTheCoroutineAndIsLoggedOrRethrown) {
    LogCapture capture;
    CoroutineId id = engine.StartCoroutine(Failing());
    engine.RunFrames(1);
    EXPECT_FALSE(engine.IsCoroutineRunning(id));
    EXPECT_EQ(capture.Count("platform start-up failed"), 1);

    engine.SetRethrowExceptions(true);
    engine.StartCoroutine(Outer(frames));  // unaffected
    // The exception passes from the nested coroutine through the one awaiting it, and with
    // rethrowing on it leaves RunFrames.
    engine.StartCoroutine([]() -> Coroutine { co_await Failing(); }());
    EXPECT_THROW(engine.RunFrames(1), std::runtime_error);
}

}  // namespace
}  // namespace Mirefold::Engine
