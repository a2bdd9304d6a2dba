/*
 * Tests the loading screen's progress bar and its loading of the main scene. The fixture registers
 * a tiny main scene with a probe in it and builds the loading manager from a template, then the
 * tests step the engine frame by frame. Loading begins when the matching state event is sent
 * through the observer service.
 */
#include "Meta/LoadingManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

using ObserverSystem::ObserverEvent;

/// Notes when the main scene's objects wake.
class WakeProbe final : public Engine::Component {
public:
    static inline bool awake = false;
    void Awake() override { awake = true; }
};

class LoadingManagerTest : public ::testing::Test {
protected:
    LoadingManagerTest() {
        // The flag is static and outlives a test, so it must be cleared before the next main scene
        // is built.
        WakeProbe::awake = false;
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        Engine::SceneManager::RegisterScene(
            std::string(LoadingManager::MainSceneName),
            [](Engine::Scene& scene) { scene.CreateObject("Probe").AddComponent<WakeProbe>(); });
        // A template, so that the bar is set before the manager wakes.
        Engine::Templates::Register("Test/Loading", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::UI::RectTransform>();
            auto& fill = root.AddComponent<Engine::UI::Image>();
            fill.SetFill(Engine::UI::Image::FillMethod::Horizontal);
            fill.SetFillAmount(0);
            root.AddComponent<LoadingManager>().loadingFill = &fill;
        });
        loading = Engine::Templates::Instantiate("Test/Loading")->GetComponent<LoadingManager>();
    }

    // Declared as a member so that the engine exists before the constructor body creates objects,
    // and lasts until the test is over.
    Engine::Engine engine;
    LoadingManager* loading = nullptr;
};

TEST_F(LoadingManagerTest, TheBarOpensTowardsAFifthOverThreeSecondsAndNoFurtherUntilTheLoadBegins) {
    EXPECT_FLOAT_EQ(loading->GetFill(), 0.0f);
    // At 60 frames a second this is 1.5 of the 3 seconds, so the bar is half way to 0.2. The next
    // 150 frames make 4 seconds in all, well past the end of the opening.
    engine.RunFrames(90);
    EXPECT_NEAR(loading->GetFill(), 0.1f, 0.005f) << "linear: half way after half the time";
    engine.RunFrames(150);
    EXPECT_FLOAT_EQ(loading->GetFill(), 0.2f);
    EXPECT_FALSE(loading->IsLoaded());
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(LoadingManager::MainSceneName), nullptr);
}

TEST_F(LoadingManagerTest, TheMainScenesLoadJumpsTheBarToItsEndAndIsLoadedOnlyOnceTheSceneIsActive) {
    engine.RunFrames(30);
    ObserverSystem::ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::LoadingMainScene);
    EXPECT_FLOAT_EQ(loading->GetFill(), 0.2f) << "the opening is cut short";
    EXPECT_FALSE(loading->IsLoaded());

    // A set keeps each distinct value once, so the final comparison shows which fills ever
    // appeared, however many frames each lasted.
    std::set<float> fills{loading->GetFill()};
    bool loadedBeforeAwake = false;
    for (int i = 0; i < 6 && !loading->IsLoaded(); ++i) {
        engine.RunFrames(1);
        fills.insert(loading->GetFill());
        // Remembers whether the manager reported itself loaded in any frame before the probe had
        // woken.
        loadedBeforeAwake = loadedBeforeAwake || (loading->IsLoaded() && !WakeProbe::awake);
    }
    ASSERT_TRUE(loading->IsLoaded());
    EXPECT_TRUE(WakeProbe::awake);
    EXPECT_FALSE(loadedBeforeAwake);
    EXPECT_EQ(fills, (std::set<float>{0.2f, 1.0f})) << "a scene built in one frame: no values in between";
    // A second begin event loads nothing more.
    ObserverSystem::ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::LoadingMainScene);
    engine.RunFrames(3);
    // Counts the scenes by name, since a second load would add another scene of the same name
    // rather than fail.
    int mainScenes = 0;
    for (Engine::Scene* scene : Engine::SceneManager::GetScenes())
        mainScenes += scene->GetName() == LoadingManager::MainSceneName;
    EXPECT_EQ(mainScenes, 1);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
