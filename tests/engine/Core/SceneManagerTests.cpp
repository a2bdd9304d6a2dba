/*
 * Checks how scenes are loaded, activated, replaced and unloaded. The fixture registers two scenes
 * whose builders attach hook recorders, so the journal shows when objects wake and die. LoadScene
 * builds and wakes its scene at once, while additive loads and unloads return an AsyncOperation
 * that needs frames to finish. The tests therefore run the engine between a request and the checks
 * on its result.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine {
namespace {

using Testing::HookRecorder;
using Journal = std::vector<std::string>;

class SceneManagerTests : public ::testing::Test {
protected:
    // Runs after the members are built, so the engine already exists when the scenes are
    // registered. The builders run only when a scene is loaded, and write to this fixture's
    // journal.
    void SetUp() override {
        SceneManager::RegisterScene("LoadingScene", [this](Scene& scene) {
            scene.CreateObject("Loader").AddComponent<HookRecorder>(journal, "loader");
            scene.CreateObject("Keeper").AddComponent<HookRecorder>(journal, "keeper");
        });
        SceneManager::RegisterScene("MainScene", [this](Scene& scene) {
            SceneObject& menu = scene.CreateObject("Menu");
            menu.CreateChild("Play").AddComponent<HookRecorder>(journal, "play");
        });
    }

    // Declared before the engine, because the recorders still write to it while the engine is
    // destroyed.
    Journal journal;
    Engine engine;
};

TEST_F(SceneManagerTests, LoadSceneBuildsAndWakesAtOnceAndBecomesActive) {
    Scene* scene = SceneManager::LoadScene("LoadingScene");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsLoaded());
    EXPECT_EQ(&SceneManager::GetActiveScene(), scene);
    EXPECT_EQ(journal, (Journal{"loader.Awake", "loader.OnEnable", "keeper.Awake", "keeper.OnEnable"}));
    EXPECT_EQ(SceneManager::GetSceneByName("LoadingScene"), scene);
}

TEST_F(SceneManagerTests, AnAdditiveLoadHeldBackBuildsButDoesNotWakeUntilAllowed) {
    SceneManager::LoadScene("LoadingScene");
    journal.clear();
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAdditive("MainScene");
    // Set before any frame runs, since two frames would otherwise complete the load.
    load->allowSceneActivation = false;
    int completions = 0;
    load->AddCompletedCallback([&](AsyncOperation&) { ++completions; });
    EXPECT_EQ(load->GetProgress(), 0.0f);

    engine.RunFrames(5);
    // Progress stops at 0.9 while activation is held back, and reaches 1 only once the scene has
    // woken.
    EXPECT_FLOAT_EQ(load->GetProgress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    Scene* main = SceneManager::GetSceneByName("MainScene");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->IsLoaded());
    // The objects can already be found by path, although none of their hooks has run.
    EXPECT_NE(main->FindObject("Menu/Play"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "play.Awake"), 0);

    load->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->HasFailed());
    EXPECT_EQ(load->GetProgress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "play.Awake"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "LoadingScene")
        << "an additive load keeps the active scene";
    // The scene woke at the end of the previous frame, after the Start hooks of that frame, so
    // Start comes in this one.
    engine.RunFrames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "play.Start"), 1);
}

TEST_F(SceneManagerTests, UnloadingDestroysTheScenesObjectsButNotPersistentOnes) {
    Scene* loading = SceneManager::LoadScene("LoadingScene");
    SceneObject* keeper = loading->FindObject("Keeper");
    // Takes the keeper out of the reach of the unload below, while the loader stays in its scene.
    DontDestroyOnLoad(keeper);
    EXPECT_TRUE(keeper->IsPersistent());
    // A handle, because the object is destroyed below and a plain pointer could not tell.
    Handle<SceneObject> loader = loading->FindObject("Loader")->GetHandle();
    SceneManager::LoadSceneAdditive("MainScene");
    // An additive load builds in one frame and wakes in the next, so the scene is ready after two.
    engine.RunFrames(2);
    ASSERT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByName("MainScene")));
    // From here on the journal holds only what the unload and its frame cause.
    journal.clear();

    std::shared_ptr<AsyncOperation> unload = SceneManager::UnloadScene("LoadingScene");
    EXPECT_FALSE(unload->IsDone());
    engine.RunFrames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(loader);
    EXPECT_EQ(SceneManager::GetSceneByName("LoadingScene"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loader.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper.Update"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keeper.OnDestroy"), 0);
    EXPECT_EQ(SceneManager::FindObject("Keeper"), keeper);
}

// LoadingScene stays active through the additive load, so unloading it forces the manager to
// choose. MainScene is taken, not the persistent scene.
TEST_F(SceneManagerTests, UnloadingTheActiveSceneMakesAnotherOneActive) {
    SceneManager::LoadScene("LoadingScene");
    SceneManager::LoadSceneAdditive("MainScene");
    engine.RunFrames(2);
    SceneManager::UnloadScene("LoadingScene");
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "MainScene");
}

TEST_F(SceneManagerTests, UnknownScenesAndThePersistentSceneAreLoggedFailures) {
    LogCapture capture;
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
    auto load = SceneManager::LoadSceneAdditive("Nowhere");
    auto unload = SceneManager::UnloadScene("Nowhere");
    auto persistent = SceneManager::UnloadScene(SceneManager::GetPersistentScene());
    // The failed operations come back already done, so code waiting on one does not hang and no
    // frame is needed here.
    for (const auto& operation : {load, unload, persistent}) {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->HasFailed());
    }
    // One error for each of the four calls above.
    EXPECT_EQ(capture.GetErrors().size(), 4u);
}

TEST_F(SceneManagerTests, LoadSceneReplacesTheOtherScenesAtTheEndOfTheFrame) {
    SceneManager::LoadScene("LoadingScene");
    // The new scene is active at once, but the old one is removed only when the frame below ends.
    SceneManager::LoadScene("MainScene");
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "MainScene");
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::GetSceneByName("LoadingScene"), nullptr);
    std::vector<Scene*> scenes = SceneManager::GetScenes();
    // What remains is the persistent scene, listed first, and MainScene.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_TRUE(scenes[0]->IsPersistent());
}

}  // namespace
}  // namespace Mirefold::Engine
