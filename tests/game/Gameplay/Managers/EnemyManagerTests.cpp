/*
 * Plays whole runs, or bare kill events on a stage outside any run, to check how the enemy manager
 * sets speed and gaps, spawns and orders its two lanes, and ends a fight. Side -1 is the left lane
 * and 1 the right; a lane runs from its first enemy, the one in front, to the last one spawned.
 * Kills and boss hits raise one difficulty counter, from which speed and smallest gap follow.
 * Spawning depends on where the last enemy stands, so those tests step frame by frame.
 */
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/EnemyPoolManager.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Utility/Math.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/CameraComponent.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::Kavo2::Gameplay::EnemyManager;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::RunWorld;
using Mirefold::ObserverSystem::ObserverEvent;

namespace {

/// A sub-stage outside any run, for the rules that only count kills.
std::shared_ptr<SubStageSettings> CountingStage() {
    // The values make the sums easy: the curve is a straight line from 0 to 1, so 50 kills of the
    // cap's 100 give a speed of 3 + 6 × 0.5 = 6.
    auto settings = std::make_shared<SubStageSettings>();
    settings->name = "Stage_3_2";
    settings->subStage = 2;
    settings->minEnemyGapMultiplier = 2;
    settings->maxEnemyGapMultiplier = 6;
    settings->minEnemySpeed = 3.0f;
    settings->maxEnemySpeed = 9.0f;
    settings->speedCapEnemyCount = 100.0f;
    settings->speedCurve.keys = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    return settings;
}

/// Counts `n` strikes' kills on empty lanes: the counter moves, nobody dies.
void CountKills(RunWorld& world, int n) {
    for (int i = 0; i < n; ++i) world.Bus().Notify(ObserverEvent::Gameplay::OnEnemyDeath, 1, false, false);
}

// Works out where a lane's spawn line lies now: half the view's width at a depth of 10, plus the
// offset, to the given side of the camera. It moves with the camera and the field of view, so it
// must be asked for again after each frame, while a world is alive.
float SpawnLine(int side) {
    auto& lanes = *EnemyManager::instance;
    const float width = Mirefold::Utilities::Math::GetHorizontalScreenWorldSize(
        lanes.camera->GetAspect(), lanes.camera->fieldOfView, 10.0f);
    return lanes.camera->GetTransform().GetPosition().x +
           (width * 0.5f + EnemyManager::ScreenBoundOffset) * side;
}

// Keeps the lane's order, so index 0 is the enemy in front.
std::vector<float> LaneXs(const EnemyManager& lanes, int side) {
    std::vector<float> xs;
    for (const Enemy* enemy : lanes.GetLane(side)) xs.push_back(enemy->GetTransform().GetPosition().x);
    return xs;
}

}  // namespace

TEST(EnemyManager, SpeedFollowsTheCurveToItsCapThenClimbsToFifteenAndOnByAHalfPerKill) {
    RunWorld world;
    world.Bus().Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::Loading);
    auto& lanes = world.Lanes();
    lanes.InitializeStage(CountingStage());
    // The first case counts no kill, so no event would bring the speed up to date before it is
    // read.
    lanes.SetEnemySpeed();
    struct Case {
        int kills;
        float speed;
    };
    // 3 + 6 × curve(1) at the cap; then 9 → 15 over 30 kills; then +0.5 per kill.
    const Case cases[] = {{0, 3.0f}, {50, 6.0f}, {100, 9.0f}, {115, 12.0f}, {130, 15.0f}, {140, 20.0f}};
    // The counter adds up over the cases, so each one sends just the missing kills. At 115 kills
    // the speed is 9 + 6 × 15 / 30 = 12, and at 140 it is 15 + 10 × 0.5 = 20.
    int counted = 0;
    for (const Case& c : cases) {
        CountKills(world, c.kills - counted);
        counted = c.kills;
        EXPECT_NEAR(lanes.GetCurrentEnemyMovementSpeed(), c.speed, 1e-4f) << c.kills << " kills";
    }
}

TEST(EnemyManager, TheSmallestGapGrowsToFourUnitsOverSixtyKillsRoundingHalvesToEven) {
    RunWorld world;
    world.Bus().Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::Loading);
    auto& lanes = world.Lanes();
    lanes.InitializeStage(CountingStage());
    // The gap grows from 2 to 4 in a straight line. After 15 kills it is 2.5, which rounds to the
    // even 2; after 45 it is 3.5, which rounds to the even 4. Past 60 kills it stays at 4.
    const std::pair<int, int> cases[] = {{0, 2}, {15, 2}, {30, 3}, {45, 4}, {60, 4}, {200, 4}};
    int counted = 0;
    for (const auto& [kills, gap] : cases) {
        CountKills(world, kills - counted);
        counted = kills;
        EXPECT_EQ(lanes.GetMinGap(), gap) << kills << " kills";
    }
}

TEST(EnemyManager, ABossHitCountsThreeUpToSixtyAndFivePastIt) {
    // From 57, three more land exactly on 60 and still count as three. From 58 they would pass it,
    // so the hit counts five. Each pair gets a new world, as the counter would carry over.
    for (const auto& [before, after] : {std::pair{57, 60}, std::pair{58, 63}}) {
        RunWorld world;
        world.Bus().Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::Loading);
        world.Lanes().InitializeStage(CountingStage());
        CountKills(world, before);
        world.Bus().Notify(ObserverEvent::Gameplay::OnBossHit);
        EXPECT_EQ(world.Lanes().GetDifficultyCounter(), after) << before;
        // Each kill and the boss hit strike the portal once, however much they add to the counter.
        EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnPortalHit), static_cast<std::size_t>(before + 1));
    }
}

TEST(EnemyManager,
     TheFirstEnemyOfALaneAppearsThreeToNineUnitsBeyondTheViewAndTheNextOnceItHasCrossedTheLine) {
    RunWorld world({.start = RunOptions::Start::Run, .stage = 2, .subStage = 2});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    world.RunFrames(1);
    auto& lanes = world.Lanes();
    for (const int side : {-1, 1}) {
        ASSERT_EQ(lanes.GetLane(side).size(), 1u) << side;
        // Multiplying by the side makes "beyond" positive in both lanes. The spawn line already
        // includes the offset from the view's edge, so the distance left is 0 to 6.
        const float beyond = (LaneXs(lanes, side)[0] - SpawnLine(side)) * static_cast<float>(side);
        EXPECT_GE(beyond, 0.0f) << side;
        EXPECT_LE(beyond, 6.0f) << side;
    }

    // The right lane's next enemy comes in the first frame after the last one crossed the line,
    // a whole number of gap units beyond it (within one frame's run of either).
    const auto& settings = *world.Game().GetSubStageSettings();
    bool checked = false;
    for (int frame = 0; frame < 900 && !checked; ++frame) {
        // Position, spawn count and gap are read before the frame, since the spawn is decided
        // inside it and may change them.
        const float lastBefore = lanes.GetLane(1).back()->GetTransform().GetPosition().x;
        const int spawnedBefore = lanes.GetSpawnCount(1);
        const int minGap = lanes.GetMinGap();
        world.RunFrames(1);
        // The distance an enemy runs in one frame, plus a little for rounding: positions are seen
        // a frame at a time, not at the moment of crossing.
        const float slack = lanes.GetCurrentEnemyMovementSpeed() / 60.0f + 1e-3f;
        // As long as nobody new has come, the last enemy must not yet be past the line by more
        // than a frame's run.
        if (lanes.GetSpawnCount(1) == spawnedBefore) {
            EXPECT_GE(lanes.GetLane(1).back()->GetTransform().GetPosition().x, SpawnLine(1) - slack);
            continue;
        }
        ASSERT_GE(lanes.GetLane(1).size(), 2u);
        // After a spawn, the enemy that was last is now second from the end.
        const float previous = (*std::prev(lanes.GetLane(1).end(), 2))->GetTransform().GetPosition().x;
        EXPECT_LT(previous, SpawnLine(1) + slack) << "the last enemy had crossed the line";
        EXPECT_GE(lastBefore, SpawnLine(1) - 2.0f * slack) << "and had not crossed it a frame earlier";
        const float units =
            (lanes.GetLane(1).back()->GetTransform().GetPosition().x - previous) / settings.enemyGapDistance;
        EXPECT_GE(units, static_cast<float>(minGap) - slack);
        // The upper bound is exclusive: a maximum multiplier of 6 would allow gaps of up to 5
        // units.
        EXPECT_LE(units, static_cast<float>(settings.maxEnemyGapMultiplier - 1) + slack);
        checked = true;
    }
    // Fails if the loop ran out without a spawn, in which case the gap checks were not reached.
    EXPECT_TRUE(checked) << "a second enemy came in on the right";
}

TEST(EnemyManager, TwoRunsOfTheSameSubStageMeetTheSameEnemiesInTheSamePlaces) {
    // Builds a new world on each call and drops it on return, so the second run cannot inherit
    // anything from the first world's objects.
    auto spawns = [] {
        RunWorld world({.start = RunOptions::Start::Run, .stage = 4, .subStage = 3});
        world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
        world.RunSeconds(4.0f);
        std::vector<std::string> seen;
        for (const int side : {-1, 1}) {
            for (const Enemy* enemy : world.Lanes().GetLane(side)) {
                // Side, weapon category and position go into one string, so a difference in who
                // came, where or in what order breaks the comparison.
                seen.push_back(std::to_string(side) + " " + enemy->GetWeaponCategoryName() + " " +
                               std::to_string(enemy->GetTransform().GetPosition().x));
            }
        }
        return seen;
    };
    const auto first = spawns();
    // Two empty lists would be equal too.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, spawns());
}

TEST(EnemyManager, AJumperMovesToTheHeadOfTheOtherLaneAndBothLanesKeepOneFirstEnemy) {
    RunWorld world({.start = RunOptions::Start::Run, .stage = 2, .subStage = 2});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    auto& lanes = world.Lanes();
    // The jump needs a second enemy on the right to move up and one on the left to be pushed back.
    world.RunUntil([&] { return lanes.GetLane(1).size() >= 2 && !lanes.GetLane(-1).empty(); }, 600);
    ASSERT_GE(lanes.GetLane(1).size(), 2u);
    // Looked up before the jump, because the same calls give other enemies afterwards.
    Enemy* jumper = lanes.GetFirstEnemy(1);
    Enemy* nextRight = *std::next(lanes.GetLane(1).begin());
    Enemy* oldLeft = lanes.GetFirstEnemy(-1);

    // The 1 is the side the jumper leaves.
    world.Bus().Notify(ObserverEvent::Gameplay::OnEnemyJumped, jumper, 1);
    EXPECT_EQ(lanes.GetFirstEnemy(-1), jumper);
    EXPECT_EQ(lanes.GetFirstEnemy(1), nextRight);
    EXPECT_TRUE(jumper->IsFirst());
    EXPECT_TRUE(nextRight->IsFirst());
    EXPECT_FALSE(oldLeft->IsFirst());
    // The mark belongs to the head of a lane, so the old head has to lose it along with its place.
    EXPECT_FALSE(oldLeft->IsHitMarked());
    EXPECT_EQ(lanes.GetLane(-1).GetInFrontOf(*oldLeft), jumper) << "the old head now runs behind it";
    EXPECT_FALSE(lanes.GetLane(1).Contains(*jumper));
}

TEST(EnemyManager, ABossFightsAloneEightUnitsRightOfTheHeroAndSurvivesASweepThatSparesIt) {
    RunWorld world({.start = RunOptions::Start::Run, .trial = true});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    world.RunFrames(1);
    auto& lanes = world.Lanes();
    ASSERT_TRUE(lanes.GetBossFight());
    ASSERT_EQ(lanes.GetLane(1).size(), 1u);
    Enemy* boss = lanes.GetFirstEnemy(1);
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_EQ(lanes.GetBoss(), boss);
    EXPECT_GT(boss->GetTransform().GetPosition().x, world.Hero().GetTransform().GetPosition().x + 7.0f);

    // Long enough for normal lanes to have spawned more enemies.
    world.RunSeconds(5.0f);
    EXPECT_EQ(lanes.GetLane(-1).size() + lanes.GetLane(1).size(), 1u) << "nobody else spawns";
    // The flag spares the boss. The second sweep, without it, takes him too and must also clear
    // the manager's boss pointer.
    lanes.KillAllEnemies(true);
    EXPECT_EQ(lanes.GetFirstEnemy(1), boss);
    lanes.KillAllEnemies(false);
    EXPECT_TRUE(lanes.GetLane(1).empty());
    EXPECT_EQ(lanes.GetBoss(), nullptr);
}

TEST(EnemyManager, ABossFightWithNobodyLeftOnTheStreetEndsTheRunWithTheProgressMade) {
    RunWorld world({.start = RunOptions::Start::Run, .trial = true});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    world.RunFrames(1);
    world.Lanes().KillAllEnemies(false);  // the one enemy of the fight is gone; no other comes
    world.RunFrames(2);
    EXPECT_EQ(world.Game().GetState(), GameState::GameOver);
    const auto overs = world.Events(ObserverEvent::Gameplay::OnGameOverUI);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].arguments, "[true,0,0]");
}

TEST(EnemyManager, ASubStageThatNamesNoEnemyEndsTheRunOnceTheStreetIsEmpty) {
    RunWorld world({.start = RunOptions::Start::Run, .stage = 2, .subStage = 2});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    auto& lanes = world.Lanes();
    auto empty = CountingStage();  // no spawn preset and no overrides: nobody to spawn
    // The stage is swapped before the street is cleared; the other way round, the old stage could
    // still fill the emptied lanes.
    lanes.InitializeStage(empty);
    lanes.KillAllEnemies(false);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == GameState::GameOver; }, 10))
        << "the run does not wait for enemies that never come";
    EXPECT_EQ(world.Events(ObserverEvent::Gameplay::OnGameOverUI).size(), 1u);
}

TEST(EnemyManager, KilledEnemiesGoBackToThePoolAndAreReused) {
    RunWorld world({.start = RunOptions::Start::Run, .stage = 2, .subStage = 2});
    world.RunUntil([&] { return world.Game().GetState() == GameState::Started; }, 120);
    world.RunFrames(2);
    auto& lanes = world.Lanes();
    auto& pool = *lanes.enemyPoolManager;
    // Counted before the sweep. The later match with the pool's spares also shows that the pool
    // held none until then.
    const std::size_t living = lanes.GetLane(1).size() + lanes.GetLane(-1).size();
    ASSERT_GT(living, 0u);
    std::vector<const Enemy*> killed;
    for (const int side : {1, -1}) {
        for (const Enemy* enemy : lanes.GetLane(side)) killed.push_back(enemy);
    }
    lanes.KillAllEnemies(false);
    EXPECT_EQ(pool.GetSpareCount(), living);
    // The pointers are still good after the kill because pooled enemies are switched off, not
    // destroyed.
    for (const Enemy* enemy : killed) EXPECT_FALSE(enemy->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnPortalHit), 0u) << "instant kills do not hit the portal";

    // The lanes are empty, so a single frame is enough for a new enemy to come in.
    world.RunFrames(1);
    // Either lane may be the one that spawned.
    const Enemy* reused = lanes.GetFirstEnemy(1) ? lanes.GetFirstEnemy(1) : lanes.GetFirstEnemy(-1);
    ASSERT_NE(reused, nullptr);
    // Compares addresses: the newcomer has to be one of the killed objects, not a new one.
    EXPECT_NE(std::find(killed.begin(), killed.end(), reused), killed.end());
}
