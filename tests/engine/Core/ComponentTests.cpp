/*
 * Checks the life of components: when each hook runs, in which order, and what happens when one
 * throws. Most tests share a fixture with an engine and a journal; recorder components write a
 * line per hook, and the test compares the whole journal after calling RunFrames or changing the
 * active state. Awake and OnEnable run at once when a component is added to an active object,
 * Start waits for a frame, and destruction waits for the end of a frame or an explicit flush.
 * Subscriptions a component collects last from its OnEnable to just after its OnDisable.
 */
#include "engine/Core/Component.h"
#include "engine/Core/Engine.h"
#include "engine/Core/FakeConnectionSource.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Mirefold::Engine {
namespace {

using Testing::HookRecorder;
using Journal = std::vector<std::string>;

class ComponentTests : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose tear-down still writes to it
    Engine engine;
};

TEST_F(ComponentTests, HooksRunInOrderAndStartWaitsForTheFirstFrame) {
    SceneObject& object = SceneObject::Create("Hero");
    object.AddComponent<HookRecorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

    // Two frames, to show that Start comes once, ahead of the first Update only.
    engine.RunFrames(2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                "a.LateUpdate"}));
    journal.clear();

    // Only marks the object: it still gets Update and LateUpdate in the next frame and is taken
    // down after them.
    Destroy(&object);
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ComponentTests, ComponentsUpdateInCreationOrderAcrossObjects) {
    SceneObject& first = SceneObject::Create("First");
    SceneObject& second = SceneObject::Create("Second");
    // Components are added in a different order from their objects, so the result shows which
    // order counts. All Updates finish before the first LateUpdate.
    second.AddComponent<HookRecorder>(journal, "b");
    first.AddComponent<HookRecorder>(journal, "a");
    second.AddComponent<HookRecorder>(journal, "c");
    // Gets Awake, OnEnable and Start out of the way, so that the journal cleared below holds one
    // plain frame.
    engine.RunFrames(1);
    journal.clear();
    engine.RunFrames(1);
    EXPECT_EQ(journal,
              (Journal{"b.Update", "a.Update", "c.Update", "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(ComponentTests, AnInactiveObjectWakesOnlyWhenActivatedAndThenOnce) {
    SceneObject& object = SceneObject::Create("Popup");
    // Must come before the component is added; on an active object Awake would run at once.
    object.SetActive(false);
    object.AddComponent<HookRecorder>(journal, "a");
    engine.RunFrames(1);
    EXPECT_TRUE(journal.empty());

    // Going on, off and on again shows that Awake is not repeated while OnEnable is.
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(ComponentTests, DeactivatingAParentDisablesTheWholeSubtree) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& child = root.CreateChild("Child");
    SceneObject& grandchild = child.CreateChild("Grandchild");
    root.AddComponent<HookRecorder>(journal, "root");
    grandchild.AddComponent<HookRecorder>(journal, "grandchild");
    // Switched off before the journal is cleared, so the grandchild's own OnDisable does not
    // appear in the check below.
    child.SetActive(false);
    journal.clear();

    root.SetActive(false);
    EXPECT_EQ(journal, (Journal{"root.OnDisable"}));  // the grandchild was already inactive
    EXPECT_FALSE(grandchild.IsActiveInHierarchy());
    // An object's own flag is not touched by its parents; only the state in the hierarchy changes.
    EXPECT_TRUE(grandchild.IsActiveSelf());

    journal.clear();
    root.SetActive(true);
    // The grandchild is enabled by this call and not by the one before, since its direct parent
    // was still off.
    child.SetActive(true);
    EXPECT_EQ(journal, (Journal{"root.OnEnable", "grandchild.OnEnable"}));
    EXPECT_TRUE(grandchild.IsActiveInHierarchy());
}

TEST_F(ComponentTests, ADisabledComponentWakesButIsNotEnabledNorUpdated) {
    SceneObject& object = SceneObject::Create("Object");
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(journal, "a");
    // Set while the object is inactive, so the component is already disabled when it wakes.
    recorder.SetEnabled(false);
    object.SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));

    // Enabling brings OnEnable at once, while Start, held back until now, comes with the next
    // frame.
    recorder.SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    recorder.SetEnabled(false);
    EXPECT_EQ(journal.back(), "a.OnDisable");
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
}

/// Runs a callback from its Update.
class Callback : public Component {
public:
    // Takes the function by value and moves it in; the function gets the component itself, so it
    // can reach the owning object.
    explicit Callback(std::function<void(Callback&)> onUpdate) : _onUpdate(std::move(onUpdate)) {}
    void Update() override { _onUpdate(*this); }

private:
    std::function<void(Callback&)> _onUpdate;
};

TEST_F(ComponentTests, AComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    SceneObject& object = SceneObject::Create("Spawner");
    bool added = false;
    object.AddComponent<Callback>([&](Callback& self) {
        // Without this guard each later frame would add another recorder.
        if (added) return;
        added = true;
        self.GetSceneObject()->AddComponent<HookRecorder>(journal, "late");
    });
    engine.RunFrames(1);
    // The new component wakes inside the running frame, yet gets neither Start nor Update until
    // the next one.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    engine.RunFrames(1);
    EXPECT_EQ(journal,
              (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

/// Throws from the hook named at construction.
class Thrower : public Component {
public:
    explicit Thrower(std::string hook) : _hook(std::move(hook)) {}
    void Awake() override { ThrowIf("Awake"); }
    void Start() override { ThrowIf("Start"); }
    void Update() override { ThrowIf("Update"); }
    void OnDestroy() override { ThrowIf("OnDestroy"); }

private:
    // Throws only from the chosen hook, so one class serves all the cases; the others pass
    // silently.
    void ThrowIf(const char* hook) {
        if (_hook == hook) throw std::runtime_error("boom in " + _hook);
    }
    std::string _hook;
};

// Joins the engine fixture with a parameter, the name of the hook that throws.
class HookExceptionTests : public ComponentTests, public ::testing::WithParamInterface<const char*> {};

TEST_P(HookExceptionTests, AnExceptionIsLoggedWithHookTypeAndObjectAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    LogCapture capture;
    SceneObject& object = SceneObject::Create("Faulty");
    object.AddComponent<Thrower>(hook);
    // Created after the faulty object, so its updates prove that the frame went on past the
    // exception.
    SceneObject::Create("Healthy").AddComponent<HookRecorder>(journal, "next");
    engine.RunFrames(1);
    Destroy(&object);
    engine.RunFrames(1);

    const std::vector<std::string> errors = capture.GetErrors();
    // The object is destroyed only after the second frame's updates, which is why a throwing
    // Update is logged twice and the other hooks once.
    ASSERT_EQ(errors.size(), hook == "Update" ? 2u : 1u);  // Update threw in both frames
    const std::string& error = errors[0];
    EXPECT_NE(error.find(hook + " of Mirefold::Engine::(anonymous namespace)::Thrower on 'Faulty'"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("boom in " + hook), std::string::npos) << error;
    // One update in each of the two frames, whichever hook threw.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "next.Update"), 2);
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookExceptionTests,
                         ::testing::Values("Awake", "Start", "Update", "OnDestroy"));

TEST_F(ComponentTests, RethrowModeLetsTheExceptionOut) {
    engine.SetRethrowExceptions(true);
    SceneObject& object = SceneObject::Create("Faulty");
    EXPECT_THROW(object.AddComponent<Thrower>("Awake"), std::runtime_error);
    object.AddComponent<Thrower>("Update");
    EXPECT_THROW(engine.RunFrames(1), std::runtime_error);
    // The exception must not leave the engine believing that it is still inside a frame.
    EXPECT_FALSE(engine.IsInFrame());

    SceneObject& other = SceneObject::Create("Doomed");
    other.AddComponent<Thrower>("OnDestroy");
    // Taken before the destruction, as the reference may not be used after it. An emptied handle
    // shows that the object is really gone.
    Handle<SceneObject> handle = other.GetHandle();
    Destroy(&other);
    // Flushed directly instead of running a frame, because the component added above still throws
    // from Update and would get in first.
    EXPECT_THROW(engine.FlushDestroyed(), std::runtime_error);
    EXPECT_FALSE(handle) << "the flush completes before the exception leaves it";
}

TEST_F(ComponentTests, ApplicationNoticesReachEveryAwakeComponentInCreationOrder) {
    SceneObject::Create("A").AddComponent<HookRecorder>(journal, "a");
    SceneObject& inactive = SceneObject::Create("B");
    // Inactive before its component is added, so that component never wakes and gets no notices.
    // The disabled one below did wake, and does get them.
    inactive.SetActive(false);
    inactive.AddComponent<HookRecorder>(journal, "asleep");
    auto& disabled = SceneObject::Create("C").AddComponent<HookRecorder>(journal, "c");
    disabled.SetEnabled(false);
    journal.clear();

    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationFocus(false);
    engine.NotifyApplicationQuit();
    EXPECT_EQ(journal, (Journal{"a.Pause(true)", "c.Pause(true)", "a.Focus(false)", "c.Focus(false)",
                                "a.Quit", "c.Quit"}));
}

TEST_F(ComponentTests, GetComponentFindsOnTheObjectItsChildrenAndItsParents) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& child = root.CreateChild("Child");
    auto& onRoot = root.AddComponent<HookRecorder>(journal, "root");
    auto& onChild = child.AddComponent<Callback>([](Callback&) {});
    // A plain lookup stays on the object itself; parents and children are searched only by the
    // calls named for them.
    EXPECT_EQ(onChild.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(onChild.GetComponentInParent<HookRecorder>(), &onRoot);
    EXPECT_EQ(onRoot.GetComponentInChildren<Callback>(), &onChild);
    // A search by base type finds derived components too.
    EXPECT_EQ(onRoot.GetComponent<Component>(), &onRoot);
    child.SetActive(false);
    EXPECT_EQ(onRoot.GetComponentInChildren<Callback>(), nullptr);
    // The extra argument includes inactive children, which the search otherwise passes over.
    EXPECT_EQ(onRoot.GetComponentInChildren<Callback>(true), &onChild);
    EXPECT_EQ(&onChild.GetTransform(), &child.GetTransform());
}

/// Registers with a source while enabled and notes, in its OnDisable, what is still registered.
class Subscriber : public Component {
public:
    Subscriber(Testing::FakeConnectionSource& source, Journal& journal, bool throwOnDisable = false)
        : _source(source), _journal(journal), _throwOnDisable(throwOnDisable) {}
    void OnEnable() override {
        // Numbers the registrations, so a test can tell a new one from an old one that was kept by
        // mistake.
        GetSubscriptions() += _source.Register("enabled" + std::to_string(++_enables));
    }
    void OnDisable() override {
        // Noted before the optional throw, so the count is recorded in both cases.
        _journal.push_back("OnDisable, live " + std::to_string(_source.live.size()));
        if (_throwOnDisable) throw std::runtime_error("boom in OnDisable");
    }

private:
    Testing::FakeConnectionSource& _source;
    Journal& _journal;
    bool _throwOnDisable;
    int _enables = 0;
};

TEST_F(ComponentTests, AComponentsSubscriptionsEndRightAfterItsOnDisableAndComeBackWithItsOnEnable) {
    Testing::FakeConnectionSource source;
    SceneObject& object = SceneObject::Create("Listener");
    auto& subscriber = object.AddComponent<Subscriber>(source, journal);
    EXPECT_TRUE(source.IsLive("enabled1"));
    object.SetActive(false);
    EXPECT_EQ(journal, (Journal{"OnDisable, live 1"})) << "still subscribed inside OnDisable";
    EXPECT_TRUE(source.live.empty());
    object.SetActive(true);
    subscriber.SetEnabled(false);
    // Enabling again registered a second time, and disabling only the component ends it just as
    // deactivating the object did.
    EXPECT_EQ(source.ended, (std::vector<std::string>{"enabled1", "enabled2"}));
    subscriber.SetEnabled(true);
    Destroy(&object);
    // The source is a local that goes before the fixture's engine, so the listener, which holds a
    // reference to it, is taken down here.
    engine.FlushDestroyed();
    EXPECT_EQ(source.ended, (std::vector<std::string>{"enabled1", "enabled2", "enabled3"}));
}

TEST_F(ComponentTests, AComponentsSubscriptionsEndEvenWhenItsOnDisableThrows) {
    Testing::FakeConnectionSource source;
    LogCapture capture;
    SceneObject& object = SceneObject::Create("Faulty");
    // The last argument makes OnDisable throw. The subscription must end anyway, both when the
    // error is logged and when it is rethrown.
    object.AddComponent<Subscriber>(source, journal, true);
    object.SetActive(false);
    EXPECT_TRUE(source.live.empty());
    EXPECT_EQ(capture.GetErrors().size(), 1u);

    engine.SetRethrowExceptions(true);
    // Subscribes again, so that the second half starts with something to end.
    object.SetActive(true);
    EXPECT_THROW(object.SetActive(false), std::runtime_error);
    EXPECT_TRUE(source.live.empty());
}

// Built without an engine or an object. Lookups answer null or an empty name, but the transform is
// returned as a reference, so with no owner it has to throw.
TEST(StandaloneComponentTests, AComponentWithoutOwnerIsInertButUsable) {
    Journal journal;
    HookRecorder recorder(journal, "alone");
    recorder.Update();
    EXPECT_EQ(journal, (Journal{"alone.Update"}));
    EXPECT_EQ(recorder.GetSceneObject(), nullptr);
    EXPECT_EQ(recorder.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(recorder.GetName(), "");
    EXPECT_THROW(recorder.GetTransform(), std::logic_error);
    recorder.SetEnabled(false);
    EXPECT_FALSE(recorder.IsEnabled());
    Destroy(&recorder);  // harmless: nothing owns it
    // Destroy left it alive, so its handle still holds.
    EXPECT_TRUE(recorder.GetHandle());
}

}  // namespace
}  // namespace Mirefold::Engine
