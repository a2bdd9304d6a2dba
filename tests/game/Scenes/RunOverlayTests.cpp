/*
 * Makes saving fail on purpose in a running world, then lets it succeed, and follows the warning
 * in the overlay's text both times. The overlay is reached through the main scene by object name,
 * after the world has built that scene.
 */
#include "Meta/SaveLoadManager.h"
#include "Scenes/MainScene.h"
#include "Scenes/RunOverlay.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::RunWorld;
namespace Meta = Mirefold::Kavo2::Meta;

TEST(RunOverlay, ShowsThatProgressIsNotBeingSavedWhileSavesFailAndStopsOnceOneWrites) {
    RunWorld world({.start = RunOptions::Start::Run});
    const auto* scene =
        Mirefold::Engine::SceneManager::GetSceneByName(Mirefold::Kavo2::Scenes::MainSceneName);
    ASSERT_NE(scene, nullptr);
    const auto* object = scene->FindObject("Run Overlay");
    ASSERT_NE(object, nullptr);
    const auto* overlay = object->GetComponent<Mirefold::Kavo2::Scenes::RunOverlay>();
    ASSERT_NE(overlay, nullptr);

    // A folder where the save's temporary file must go: every write fails, as on a full disk.
    const std::filesystem::path blocker = Meta::SaveLoadManager::GetFilePath().string() + ".tmp";
    // The inner folder keeps the blocker from being empty, so a plain file removal cannot clear it
    // out of the way.
    std::filesystem::create_directories(blocker / "inside");
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120));
    Meta::SaveLoadManager::SaveAllDirty();
    // A frame must pass between the save and the check, so that the overlay can refresh its text.
    world.RunFrames(1);
    EXPECT_NE(overlay->GetText().find("Progress is not being saved"), std::string::npos)
        << overlay->GetText();

    // The same save call now finds its temporary path free, and the warning has to go without a
    // restart.
    std::filesystem::remove_all(blocker);
    Meta::SaveLoadManager::SaveAllDirty();
    world.RunFrames(1);
    EXPECT_EQ(overlay->GetText().find("Progress is not being saved"), std::string::npos)
        << overlay->GetText();
}
