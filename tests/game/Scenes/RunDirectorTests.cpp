/*
 * Starts a RunWorld on a save in chapter 2 and checks which background index is showing once the
 * run is going. RunOf builds the launch options, with or without a stage, and the save helper is
 * handed to the world as its preparation step. The tests then drive the world by frames or until a
 * game state is reached, and read the index from the EnvironmentManager singleton.
 */
#include "Background/EnvironmentManager.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/RunOptions.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace Mirefold::Kavo2::Scenes {
namespace {

using Background::EnvironmentManager;
using Enums::GameState;
using ObserverSystem::ObserverEvent;
using Testing::RunWorld;

RunOptions RunOf(std::optional<int> stage) {
    RunOptions options;
    options.start = RunOptions::Start::Run;
    options.stage = stage;
    return options;
}

/// A save whose progress is in chapter 2.
void SaveInChapterTwo() {
    Testing::CompleteTutorials();
    auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    // A failed ASSERT leaves this helper but not the test that uses it.
    ASSERT_NE(stages, nullptr);
    while (stages->GetCurrentStage() < 2) stages->IncreaseStage();
}

int SceneryShown() {
    return EnvironmentManager::instance->GetCurrentBackgroundIndex();
}

TEST(RunDirector, TheRunsSceneryIsTheSavedChaptersOrTheChapterChosenAtLaunch) {
    struct Case {
        std::optional<int> stage;
        int expected;
    };
    // With no stage the saved chapter 2 decides. Stage 0 is a real choice and must not be taken
    // for "none". Stage 11 shows index 3, so the index is not simply the stage number.
    for (const Case& c : {Case{std::nullopt, 2}, Case{5, 5}, Case{0, 0}, Case{11, 3}}) {
        RunWorld world(RunOf(c.stage), SaveInChapterTwo);
        world.RunFrames(2);
        // In a failure message, -1 stands for no stage chosen.
        EXPECT_EQ(SceneryShown(), c.expected) << (c.stage ? *c.stage : -1);
    }
}

TEST(RunDirector, TheNextRunOfAChapterChosenAtLaunchKeepsItsScenery) {
    RunOptions options = RunOf(5);
    options.bot = true;  // goes on to the next run by itself
    RunWorld world(options, SaveInChapterTwo);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 240));
    world.Bus().Notify(ObserverEvent::Gameplay::OnGiveUp);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::GameOver; }, 60));
    // The next run goes through the menu's fade-in, which shows the saved chapter's scenery.
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::Starting; }, 600));
    // The save is still in chapter 2, so 5 means the launch choice won over the menu's scenery.
    EXPECT_EQ(SceneryShown(), 5);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
