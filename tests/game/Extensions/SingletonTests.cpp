/*
 * Checks the class-wide instance that Singleton keeps: which service claims it, what becomes of a
 * later copy, and when it is empty again. CounterService counts wake-ups and initializations
 * apart, so a test can tell a service that merely woke from one that was registered. Scenes are
 * registered as builder callbacks, filled on load, and then frames are run because a duplicate is
 * removed only at the end of a frame. The instance is static and so shared by the tests, each of
 * which relies on its own engine context to start empty.
 */
#include "Extensions/Singleton.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Mirefold::Extensions {
namespace {

using Mirefold::Engine::Handle;
using Mirefold::Engine::Scene;
using Mirefold::Engine::SceneManager;
using Mirefold::Engine::SceneObject;
using EngineContext = Mirefold::Engine::Engine;

/// A service that counts its start-ups and does wake-up work of its own after the base step.
class CounterService : public Singleton<CounterService> {
public:
    int initializations = 0;
    int ownWakeUps = 0;
    int state = 0;

    // Awake is protected, so this gives a test a way to wake a service that is already registered.
    void WakeAgain() { Awake(); }

protected:
    void Awake() override {
        // The base step settles the registration and returns normally for a duplicate too, so code
        // placed after it runs for the losing copy as well.
        Singleton::Awake();
        ++ownWakeUps;
    }
    void Initialize() override { ++initializations; }
};

class OtherService : public Singleton<OtherService> {};

// The flag is written after AddComponent has returned, so persistence has to be decided later than
// that call. The persistent scene test sees the object marked once LoadScene is done.
SceneObject& AddService(Scene& scene, const char* name, bool persistent) {
    SceneObject& object = scene.CreateObject(name);
    object.AddComponent<CounterService>().dontDestroyOnLoad = persistent;
    return object;
}

class SingletonTests : public ::testing::Test {
protected:
    EngineContext engine;
};

TEST_F(SingletonTests, TheFirstToWakeStaysAndADuplicateDisappearsAtTheEndOfTheFrame) {
    SceneManager::RegisterScene("LoadingScene", [](Scene& scene) {
        AddService(scene, "First", false);
        AddService(scene, "Second", false);
    });
    Scene* scene = SceneManager::LoadScene("LoadingScene");
    SceneObject* first = scene->FindObject("First");
    // The second object is about to be destroyed, and a handle then tests false where a raw
    // pointer would dangle.
    Handle<SceneObject> second = scene->FindObject("Second")->GetHandle();

    ASSERT_TRUE(CounterService::instance);
    EXPECT_EQ(CounterService::instance.Get(), first->GetComponent<CounterService>());
    EXPECT_TRUE(second) << "the duplicate lives until the end of the frame";
    EXPECT_EQ(second->GetComponent<CounterService>()->ownWakeUps, 1) << "its own wake-up work still ran";
    EXPECT_EQ(second->GetComponent<CounterService>()->initializations, 0);

    engine.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(scene->GetRootCount(), 1u);
    EXPECT_EQ(CounterService::instance->initializations, 1);
    EXPECT_FALSE(OtherService::instance) << "each service class has its own instance";
}

TEST_F(SingletonTests, AfterItsSceneUnloadsTheClassHasNoInstanceAndANewOneRegisters) {
    SceneManager::RegisterScene("LoadingScene", [](Scene& scene) { AddService(scene, "Service", false); });
    SceneManager::LoadScene("LoadingScene");
    ASSERT_TRUE(CounterService::instance);
    SceneManager::UnloadScene("LoadingScene");
    engine.RunFrames(1);
    EXPECT_FALSE(CounterService::instance);
    EXPECT_EQ(CounterService::instance.Get(), nullptr);
    // Get() reports an empty instance as null, while the arrow operator throws instead of
    // dereferencing it.
    EXPECT_THROW(CounterService::instance->state++, std::logic_error);

    SceneObject& replacement = SceneObject::Create("Replacement");
    // Outside a scene builder the component wakes within AddComponent, so the checks below need no
    // frame.
    CounterService& service = replacement.AddComponent<CounterService>();
    EXPECT_EQ(CounterService::instance.Get(), &service);
    EXPECT_EQ(service.initializations, 1);
}

TEST_F(SingletonTests, ACopyInANewlyLoadedSceneIsRemovedAndThePersistentInstanceKeepsItsState) {
    SceneManager::RegisterScene("LoadingScene", [](Scene& scene) { AddService(scene, "Service", true); });
    SceneManager::RegisterScene("MainScene", [](Scene& scene) {
        AddService(scene, "Service", true);
        scene.CreateObject("Menu");
    });
    SceneManager::LoadScene("LoadingScene");
    CounterService* persistent = CounterService::instance.Get();
    ASSERT_NE(persistent, nullptr);
    EXPECT_TRUE(persistent->GetSceneObject()->IsPersistent());
    // A fresh service starts with state 0, so finding 42 later proves that the original object
    // survived and was not rebuilt.
    persistent->state = 42;

    // The additive load keeps the first scene open while the second copy wakes. Unloading the
    // first scene afterwards shows that the persistent service does not depend on it.
    SceneManager::LoadSceneAdditive("MainScene");
    engine.RunFrames(2);
    SceneManager::UnloadScene("LoadingScene");
    engine.RunFrames(1);

    Scene* main = SceneManager::GetSceneByName("MainScene");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->FindObject("Service"), nullptr);
    EXPECT_NE(main->FindObject("Menu"), nullptr);
    EXPECT_EQ(CounterService::instance.Get(), persistent);
    EXPECT_EQ(CounterService::instance->state, 42);
    EXPECT_EQ(CounterService::instance->initializations, 1);
}

TEST_F(SingletonTests, TheRegisteredInstanceWokenAgainInitializesAgain) {
    CounterService& service = SceneObject::Create("Service").AddComponent<CounterService>();
    // Adding the component initialized it once and this call makes it two: the registered service
    // is not taken for its own duplicate, so Initialize must cope with running again.
    service.WakeAgain();
    EXPECT_EQ(CounterService::instance.Get(), &service);
    EXPECT_EQ(service.initializations, 2);
}

TEST(SingletonContextTests, AFreshEngineContextHasNoInstance) {
    {
        // The inner scope ends the first context before the next is built, so a stale instance
        // would show up in the fresh one.
        EngineContext engine;
        SceneObject::Create("Service").AddComponent<CounterService>();
        ASSERT_TRUE(CounterService::instance);
    }
    EngineContext fresh;
    EXPECT_FALSE(CounterService::instance);
}

}  // namespace
}  // namespace Mirefold::Extensions
