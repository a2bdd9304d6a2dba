// Whole runs, headless: the bot clears a sub-stage, a run without input ends by death, a trial is
// the boss alone, the first run of a new save stops for its lesson, and two runs with the same
// inputs are the same run.

#include "Gameplay/Enemy.h"
#include "Gameplay/GameplayTutorialManager.h"
#include "Meta/Items/Item.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Enums::TutorialType;
using Mirefold::Kavo2::Gameplay::PlayerState;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::CompleteTutorials;
using Mirefold::Kavo2::Testing::EventLog;
using Mirefold::Kavo2::Testing::RunWorld;
using Mirefold::ObserverSystem::ObserverEvent;
namespace Meta = Mirefold::Kavo2::Meta;

namespace {

// A frame budget for RunUntil: at the 60 frames per second that RunSeconds assumes, 60 * 60 * 10 =
// 36000 frames.
constexpr int TenMinutes = 60 * 60 * 10;

bool IsOver(const RunWorld& world) {
    return world.Game().GetState() == GameState::GameOver;
}

/// Equips the epic cape, whose skill charges with the portal's hits.
void EquipSkillCape() {
    // RunWorld takes a single `prepare`, so the lessons are completed here too; otherwise the
    // first run would stop for its lesson.
    CompleteTutorials();
    auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    const std::string cape =
        Meta::Savables::ItemData::GetId(Meta::ItemSlot::Cape, Mirefold::Kavo2::Enums::ItemRarity::Epic, 0);
    // Gained before the lookup, so that the item fetched and equipped below is one the save
    // already owns.
    economy->Gain(cape, 1, false);
    items->EquipItem(items->GetItem(cape));
}

}  // namespace

TEST(Run, TheBotClearsTheFirstSubStageAndThePortalFallsOnce) {
    RunWorld world({.start = RunOptions::Start::Run, .bot = true}, CompleteTutorials);
    ASSERT_TRUE(world.RunUntil([&] { return IsOver(world); }, TenMinutes));
    EXPECT_EQ(world.Portal().GetCurrentHp(), 0.0);
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnPortalDestroyed), 1u);
    const auto overs = world.Events(ObserverEvent::Gameplay::OnGameOverUI);
    ASSERT_EQ(overs.size(), 1u);
    // The arguments are the trial flag, the progress and a third number; progress 1 means the
    // sub-stage was cleared.
    EXPECT_EQ(overs[0].arguments, "[false,1,1]");
    EXPECT_GT(world.Count(ObserverEvent::Gameplay::OnEnemyDeath), 5u);
}

TEST(Run, ARunWithoutInputEndsByDeathAfterTheCheatsAndTheDeclinedRevive) {
    RunWorld world({.start = RunOptions::Start::Run}, CompleteTutorials);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120));
    // Read as soon as the run has started, before a hit can cost anything: the test expects one
    // cheated death per hit point held at this moment.
    const int cheats = world.Hero().GetHp();
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Count(ObserverEvent::Gameplay::OnRevivePopup) > 0; }, TenMinutes));
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnPlayerCheatDeath), static_cast<std::size_t>(cheats));
    EXPECT_EQ(Mirefold::Engine::Time::GetTimeScale(), 0.0f) << "time stands still while the offer waits";
    // Frames still pass while the time scale is 0, so this shows that the run waits for an answer
    // and does not end by itself.
    world.RunFrames(3);
    EXPECT_FALSE(IsOver(world));

    // `false` declines the offer. The frame that follows lets the hero die and the game reach its
    // end state.
    world.Bus().Notify(ObserverEvent::Gameplay::OnRevive, false);
    world.RunFrames(1);
    EXPECT_EQ(world.Hero().GetCurrentState(), PlayerState::Dead);
    ASSERT_TRUE(IsOver(world));
    const auto overs = world.Events(ObserverEvent::Gameplay::OnGameOverUI);
    ASSERT_EQ(overs.size(), 1u);
    // The progress in the middle depends on how far the run came, so only the trial flag before it
    // and the number after it are compared.
    EXPECT_TRUE(overs[0].arguments.starts_with("[false,")) << overs[0].arguments;
    EXPECT_TRUE(overs[0].arguments.ends_with(",2.2]")) << overs[0].arguments;
    EXPECT_EQ(Mirefold::Engine::Time::GetTimeScale(), 1.0f);
}

TEST(Run, ATrialIsTheBossAlone) {
    RunWorld world({.start = RunOptions::Start::Run, .trial = true, .bot = true}, CompleteTutorials);
    ASSERT_TRUE(world.RunUntil([&] { return IsOver(world); }, TenMinutes));
    // The lanes are keyed by side, 1 and -1. The boss is the one spawn on side 1, and the other
    // side stays empty.
    EXPECT_EQ(world.Lanes().GetSpawnCount(1), 1);
    EXPECT_EQ(world.Lanes().GetSpawnCount(-1), 0);
    EXPECT_GT(world.Count(ObserverEvent::Gameplay::OnBossHit), 0u);
    const auto overs = world.Events(ObserverEvent::Gameplay::OnGameOverUI);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_TRUE(overs[0].arguments.starts_with("[true,")) << overs[0].arguments;
}

TEST(Run, AGeneratedTrialPastTheAuthoredChaptersIsItsBossAlone) {
    RunWorld world({.start = RunOptions::Start::Run, .trial = true, .stage = 14, .bot = true},
                   CompleteTutorials);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120));
    // One more frame after the state change, so that the boss has been spawned before it is looked
    // up.
    world.RunFrames(1);
    ASSERT_NE(world.Lanes().GetBoss(), nullptr) << "the generated trial has its boss";
    world.RunSeconds(30.0f);
    EXPECT_GT(world.Count(ObserverEvent::Gameplay::OnBossHit), 0u);
    // The two sides are added up, so the check holds whichever side the boss comes from; a single
    // further spawn would make it 2.
    EXPECT_EQ(world.Lanes().GetSpawnCount(1) + world.Lanes().GetSpawnCount(-1), 1) << "nobody else comes";
}

TEST(Run, TheFirstRunOfANewSaveStopsForItsLessonAndGoesOnOnceItIsLearnt) {
    // No `prepare` is given, and RunWorld completes the initial lesson by itself only for a trial
    // or the demonstration, so here it is still to be learnt.
    RunWorld world({.start = RunOptions::Start::Run, .bot = true});
    ASSERT_TRUE(
        world.RunUntil([&] { return world.Count(ObserverEvent::Gameplay::OnTutorialPopup) > 0; }, 60 * 30));
    const auto popups = world.Events(ObserverEvent::Gameplay::OnTutorialPopup);
    EXPECT_TRUE(popups[0].arguments.ends_with(",\"Initial\"]")) << popups[0].arguments;
    // While the lesson is on screen, enemies already in the lanes must hold still, and so must the
    // hero.
    for (const int side : {-1, 1}) {
        for (const auto* enemy : world.Lanes().GetLane(side)) {
            EXPECT_EQ(enemy->GetCurrentState(), Mirefold::Kavo2::Gameplay::EnemyState::WaitingPlayer);
        }
    }
    EXPECT_EQ(world.Hero().GetCurrentState(), PlayerState::Idle);

    auto* tutorials = Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>();
    // The test sends no input of its own, so the bot has to finish the lesson, within 600 frames.
    ASSERT_TRUE(world.RunUntil([&] { return tutorials->IsCompleted(TutorialType::Initial); }, 60 * 10));
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnTutorialPopupClose), 1u);
    // Kills may already have happened during the lesson, so the later count is compared with this
    // one and not with zero.
    const std::size_t deaths = world.Count(ObserverEvent::Gameplay::OnEnemyDeath);
    world.RunSeconds(10.0f);
    EXPECT_GT(world.Count(ObserverEvent::Gameplay::OnEnemyDeath), deaths) << "the run goes on";
}

TEST(Run, OneKillHitsTheSpawnerThenTheSkillThenThePortalThenTheGauge) {
    RunWorld world({.start = RunOptions::Start::Run, .bot = true}, EquipSkillCape);
    // Waits for a death by strike. The middle argument is true for a blast kill, and only a middle
    // value has a comma on both sides: "[1,false,true]" matches, while "[-1,true,false]" does not.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const auto& e : world.recorder->entries) {
                if (e.identifier == ObserverEvent::Gameplay::OnEnemyDeath &&
                    e.arguments.find(",false,") != std::string::npos)
                    return true;
            }
            return false;
        },
        60 * 60));
    ASSERT_NE(world.Game().GetSkill(), nullptr);
    const auto& events = world.recorder->entries;
    // Finds the same first strike kill again; the wait above succeeded, so the search cannot come
    // back with the end of the list.
    const auto death = std::find_if(events.begin(), events.end(), [](const EventLog::Entry& e) {
        return e.identifier == ObserverEvent::Gameplay::OnEnemyDeath &&
               e.arguments.find(",false,") != std::string::npos;
    });
    std::vector<std::string> order;
    // Walks on from that death and notes only the four kinds of interest, in the order the bus
    // sent them. Later kills may add more, hence the cap of 8.
    for (auto it = death; it != events.end() && order.size() < 8; ++it) {
        // Compared by prefix, because the identifier may go on after this text.
        if (it->identifier.starts_with("Gameplay_OnSkillFillChanged")) order.push_back("skill");
        if (it->identifier == ObserverEvent::Gameplay::OnPortalHit) order.push_back("hit");
        if (it->identifier == ObserverEvent::Gameplay::OnDealDamage) order.push_back("damage");
        if (it->identifier == ObserverEvent::Gameplay::OnPortalStaggerChanged) order.push_back("gauge");
    }
    // Guards the `begin() + 4` below, which needs at least four elements.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"hit", "skill", "damage", "gauge"}));
}

TEST(Run, TwoRunsWithTheSameSeedSaveAndInputsAreTheSameRun) {
    // Each call builds its own world and tears it down before returning, so the second run starts
    // from a fresh save and not from what the first one left.
    auto play = [] {
        RunWorld world({.start = RunOptions::Start::Run, .bot = true}, CompleteTutorials, 11);
        world.RunSeconds(40.0f);
        std::string trace;
        // The frame number is part of each line, so an event that comes one frame later already
        // makes the traces differ.
        for (const auto& e : world.recorder->entries)
            trace += std::to_string(e.frame) + " " + e.identifier + " " + e.arguments + "\n";
        return trace;
    };
    const std::string first = play();
    // Two empty traces would also be equal; this makes the comparison below mean something.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 300) << "a run with kills, not an empty street";
    EXPECT_EQ(first, play());
}
