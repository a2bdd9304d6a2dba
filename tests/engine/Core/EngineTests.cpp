/*
 * Checks the engine context: the order of stages within a frame, callbacks and systems attached to
 * it, and what happens when it is made, stepped and torn down. Most cases use a fixture with one
 * engine and a journal that hooks and callbacks write to. The EngineContextTests build their own
 * engines instead, because they look at what is left after one is destroyed or at a second one on
 * another thread.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace Mirefold::Engine {
namespace {

using Testing::HookRecorder;
using Journal = std::vector<std::string>;

class EngineTests : public ::testing::Test {
protected:
    // Outlives the engine, whose tear-down still runs hooks that write here.
    Journal journal;
    Engine engine;
};

TEST_F(EngineTests, OneFrameRunsItsStagesInOrder) {
    // Registered in the reverse of the running order, so the journal can only come out right if
    // the stage decides and not the order of registration.
    for (FrameStage stage : {FrameStage::EndOfFrame, FrameStage::Render, FrameStage::Animation,
                             FrameStage::Physics, FrameStage::LateUpdate, FrameStage::Tweens,
                             FrameStage::Coroutines, FrameStage::Update, FrameStage::Input}) {
        engine.AddStageCallback(stage, [this, stage] { journal.push_back(GetFrameStageName(stage)); });
    }
    SceneObject& object = SceneObject::Create("Object");
    object.AddComponent<HookRecorder>(journal, "a");
    // Drops the hooks that ran while the component was added.
    journal.clear();
    // Destruction waits for the end of the frame: the object still gets Start, Update and
    // LateUpdate, and its last hooks come between the Render and EndOfFrame callbacks.
    Destroy(&object);
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"Input", "a.Start", "a.Update", "Update", "Coroutines", "Tweens",
                                "a.LateUpdate", "LateUpdate", "Physics", "Animation", "Render", "a.OnDisable",
                                "a.OnDestroy", "EndOfFrame"}));
}

// In frame 1 the removable callback runs before the second one removes it. Frame 2 runs the
// callback added in frame 1 and adds another, which would first run in frame 3, so both counts are
// 1.
TEST_F(EngineTests, StageCallbacksCanBeAddedAndRemovedWhileTheyRun) {
    int removable = 0;
    int added = 0;
    int removableId = engine.AddStageCallback(FrameStage::Physics, [&] { ++removable; });
    engine.AddStageCallback(FrameStage::Physics, [&] {
        engine.RemoveStageCallback(removableId);
        engine.AddStageCallback(FrameStage::Physics, [&] { ++added; });
    });
    engine.RunFrames(2);
    EXPECT_EQ(removable, 1);
    EXPECT_EQ(added, 1) << "the first added callback runs from the second frame";
}

// Without rethrowing, the exception ends only the callback that threw it, and the next one in the
// stage still runs.
TEST_F(EngineTests, AThrowingStageCallbackIsLoggedWithItsStage) {
    LogCapture capture;
    int after = 0;
    engine.AddStageCallback(FrameStage::Physics, [] { throw std::runtime_error("bad body"); });
    engine.AddStageCallback(FrameStage::Physics, [&] { ++after; });
    engine.RunFrames(1);
    EXPECT_EQ(capture.Count("frame stage Physics: bad body"), 1);
    EXPECT_EQ(after, 1);
}

struct CountingSystem {
    explicit CountingSystem(Engine& engine) {
        // The callback keeps this pointer and is not removed here, so the system has to stay at
        // its address for as long as frames run.
        engine.AddStageCallback(FrameStage::Tweens, [this] { ++frames; });
    }
    int frames = 0;
};

TEST_F(EngineTests, ASystemIsMadeOnceAndLivesWithTheContext) {
    // FindSystem only looks, while GetSystem makes the system on its first call.
    EXPECT_EQ(engine.FindSystem<CountingSystem>(), nullptr);
    CountingSystem& system = engine.GetSystem<CountingSystem>();
    EXPECT_EQ(&engine.GetSystem<CountingSystem>(), &system);
    engine.RunFrames(3);
    EXPECT_EQ(system.frames, 3);
}

TEST_F(EngineTests, RunUntilStopsWhenTheConditionHolds) {
    EXPECT_TRUE(engine.RunUntil([] { return Time::GetFrameCount() == 5; }, 100));
    EXPECT_EQ(Time::GetFrameCount(), 5);
    // The limit of 3 frames ends this run, which takes the count from 5 to 8.
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 3));
    EXPECT_EQ(Time::GetFrameCount(), 8);
}

/// Steps the engine from inside a frame, which is a programming error.
class Reentrant : public Component {
public:
    void Update() override { Engine::Current().Step(0.1f); }
};

TEST_F(EngineTests, SteppingFromInsideAFrameIsRefused) {
    // Lets the exception thrown inside Update reach the caller of RunFrames.
    engine.SetRethrowExceptions(true);
    SceneObject::Create("Object").AddComponent<Reentrant>();
    EXPECT_THROW(engine.RunFrames(1), std::logic_error);
}

TEST(EngineContextTests, AFreshContextStartsEmptyAndOnlyOneMayExist) {
    Handle<SceneObject> leftover;
    Journal journal;
    {
        Engine engine;
        SceneObject& object = SceneObject::Create("Leftover");
        object.AddComponent<HookRecorder>(journal, "a");
        // A handle can be tested after its object is gone, which a plain reference could not.
        leftover = object.GetHandle();
        EXPECT_THROW(Engine second, std::logic_error);
        Time::SetTimeScale(0.5f);
        engine.RunFrames(3);
    }
    EXPECT_EQ(journal.back(), "a.OnDestroy") << "tear-down runs the last hooks";
    EXPECT_FALSE(leftover);
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    Engine fresh;
    EXPECT_EQ(Time::GetFrameCount(), 0);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 0u);
}

TEST(EngineContextTests, EveryThreadHasAContextOfItsOwn) {
    Engine engine;
    SceneObject::Create("Here");
    engine.GetSystem<CountingSystem>();
    engine.RunFrames(2);
    Engine* there = nullptr;
    // Starting values that no check expects, so the zeros below must have been written by the
    // thread.
    std::size_t thereRoots = 99;
    int thereFrames = -1;
    std::thread([&] {
        EXPECT_EQ(Engine::TryCurrent(), nullptr) << "a new thread starts without a context";
        Engine other;
        there = &Engine::Current();
        thereRoots = SceneManager::GetActiveScene().GetRootCount();
        other.RunFrames(5);
        thereFrames = other.GetSystem<CountingSystem>().frames;
    }).join();
    EXPECT_NE(there, &engine);
    EXPECT_EQ(thereRoots, 0u);
    EXPECT_EQ(thereFrames, 0) << "made after the frames ran";
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(Time::GetFrameCount(), 2);
    EXPECT_EQ(engine.GetSystem<CountingSystem>().frames, 2);
}

/// A system whose tear-down reaches a system made after it, and so deleted before it (a record
/// unsubscribing from a table that is already gone).
struct Table {
    Table() { ++made, ++alive; }
    ~Table() { --alive; }
    static inline int made = 0;
    static inline int alive = 0;
};
struct Subscriber {
    explicit Subscriber(Engine& engine) : engine(engine) {}
    // Asking for the table here makes a new one if the first is already deleted.
    ~Subscriber() { engine.GetSystem<Table>(); }
    Engine& engine;
};

// Systems are deleted in reverse order of making. The table goes first, then the subscriber's
// destructor makes a second one, which the engine has to delete as well: 2 made, 0 alive.
TEST(EngineContextTests, ASystemReachedDuringTheTearDownIsMadeAgainAndDeletedToo) {
    // The counters are static and would carry over from an earlier run in the same process.
    Table::made = Table::alive = 0;
    {
        Engine engine;
        engine.GetSystem<Subscriber>();
        engine.GetSystem<Table>();
        EXPECT_EQ(Table::alive, 1);
    }
    EXPECT_EQ(Table::made, 2) << "the subscriber's tear-down made the table again";
    EXPECT_EQ(Table::alive, 0) << "and that one went with the context too";
}

}  // namespace
}  // namespace Mirefold::Engine
