/*
 * Feeds the statistics tracker with the bus notices a run sends and reads the counters back from
 * the save. The fixture loads the save and adds the tracker; its helpers then announce a start,
 * strikes, misses and an end. Order matters: kills, combos and time count only between a start and
 * the first end after it. Two further tests look at the stored data itself, its rising record and
 * its repair on loading.
 */
#include "Gameplay/StatisticsTracker.h"
#include "Meta/Savables/StatisticsData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "engine/Core/SceneObject.h"
#include "game/Meta/MetaTestEnvironment.h"

namespace Mirefold::Kavo2::Meta {
namespace {

using Gameplay::PlayerState;
using Gameplay::StatisticsTracker;
using ObserverSystem::ObserverEvent;
using Savables::StatisticsData;

class StatisticsTrackerTest : public Testing::MetaTest {
protected:
    StatisticsTrackerTest() {
        Load();
        Engine::SceneObject::Create("Statistics").AddComponent<StatisticsTracker>();
    }
    StatisticsData& Statistics() { return *SaveLoadManager::GetSavable<StatisticsData>(); }
    void Start(bool trial) { bus->Notify(ObserverEvent::Gameplay::OnGameplayType, trial); }
    void End(bool trial, float progress) {
        bus->Notify(ObserverEvent::Gameplay::OnGameOverUI, trial, progress, 1.0f);
    }
    // A strike is two notices, the coming hit and then the death. They are kept apart because a
    // blast kill sends the death alone.
    void Hit(int times) {
        for (int i = 0; i < times; ++i) {
            bus->Notify(ObserverEvent::Gameplay::OnPlayWillHitEnemy, 1);
            bus->Notify(ObserverEvent::Gameplay::OnEnemyDeath, 1, false, false);
        }
    }
    // The tracker learns of a miss from the player's change to the staggered state.
    void Miss() { bus->Notify(ObserverEvent::Gameplay::OnPlayerStateChanged, PlayerState::Staggered); }
};

TEST_F(StatisticsTrackerTest, TheDemonstrationCountsNothing) {
    Hit(5);
    End(false, 1.0f);
    EXPECT_EQ(Statistics().GetRunsPlayed(), 0);
    EXPECT_EQ(Statistics().GetKills(), 0);
    EXPECT_EQ(Statistics().GetRunsWon(), 0);
    EXPECT_EQ(Statistics().GetBestCombo(), 0);
    EXPECT_FALSE(Statistics().IsDirty());
}

TEST_F(StatisticsTrackerTest, EveryEventOfARunCountsOnceAndAMissEndsTheCombo) {
    Start(false);
    Hit(3);
    Miss();
    Hit(2);
    bus->Notify(ObserverEvent::Gameplay::OnEnemyDeath, -1, true, false);  // a blast kill: no strike
    End(false, 1.0f);
    End(false, 1.0f);  // a repeated notice is no second ending
    Hit(4);            // after its end: the demonstration again
    EXPECT_EQ(Statistics().GetRunsPlayed(), 1);
    EXPECT_EQ(Statistics().GetRunsWon(), 1);
    // 3 + 2 strikes and 1 blast kill make 6; the 4 hits after the end are left out. The miss
    // splits the strikes into 3 and 2, so the best combo is 3.
    EXPECT_EQ(Statistics().GetKills(), 6);
    EXPECT_EQ(Statistics().GetBestCombo(), 3);
    EXPECT_EQ(Statistics().GetBossesBeaten(), 0);

    Start(true);
    Hit(1);
    End(true, 0.4f);  // a lost trial beats no boss
    Start(true);
    End(true, 1.0f);
    // One normal run and two trials make 3. Progress 1 counts as a win and 0.4 does not, which
    // leaves 2 wins, one of them over a boss.
    EXPECT_EQ(Statistics().GetRunsPlayed(), 3);
    EXPECT_EQ(Statistics().GetRunsWon(), 2);
    EXPECT_EQ(Statistics().GetBossesBeaten(), 1);
    EXPECT_EQ(Statistics().GetBestCombo(), 3) << "a combo ends with its run";
}

TEST_F(StatisticsTrackerTest, TimeCountsOnlyWhileARunLastsAndEverythingSurvivesARelaunch) {
    engine.RunFrames(30);
    EXPECT_EQ(Statistics().GetTimePlayed(), 0.0);
    Start(false);
    engine.RunFrames(60);
    Hit(2);
    End(false, 0.5f);
    engine.RunFrames(60);
    const double played = Statistics().GetTimePlayed();
    // Of the 150 frames only the 60 between start and end count, which is one second at 60 frames
    // per second.
    EXPECT_NEAR(played, 1.0, 0.05);
    SaveLoadManager::SaveAllDirty();
    Relaunch();
    // Compared exactly, so the save must give back the very same double.
    EXPECT_EQ(Statistics().GetTimePlayed(), played);
    EXPECT_EQ(Statistics().GetKills(), 2);
    EXPECT_EQ(Statistics().GetRunsPlayed(), 1);
    EXPECT_EQ(Statistics().GetRunsWon(), 0);
}

// The return value tells whether the record rose: a smaller depth and an equal one both give false
// and leave it alone.
TEST(StatisticsData, TheBestEndlessDepthOnlyRises) {
    StatisticsData statistics;
    EXPECT_TRUE(statistics.CountEndlessCleared(3));
    EXPECT_FALSE(statistics.CountEndlessCleared(2));
    EXPECT_FALSE(statistics.CountEndlessCleared(3));
    EXPECT_TRUE(statistics.CountEndlessCleared(4));
    EXPECT_EQ(statistics.GetBestEndlessDepth(), 4);
}

TEST_F(StatisticsTrackerTest, DamagedStoredCountsAreCutIntoRange) {
    // Writes the save file directly, then loads it: negative values become 0, while the valid 12
    // beside them is kept.
    Testing::WriteText(SaveFile(), R"({"v1_Mirefold.Kavo2.Meta.Savables.StatisticsData":
        {"_kills": -4, "_runsPlayed": 12, "_timePlayed": -1.0}})");
    Relaunch();
    EXPECT_EQ(Statistics().GetKills(), 0);
    EXPECT_EQ(Statistics().GetRunsPlayed(), 12);
    EXPECT_EQ(Statistics().GetTimePlayed(), 0.0);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
