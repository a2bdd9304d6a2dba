/*
 * Drives enemies through a started run and checks how they answer strikes, attack the hero, queue
 * up and go back to the pool. The fixture silences the run's own spawning, so a test deals with
 * the enemies it spawns itself. A strike has two halves: WillGetHit announces it and lets the
 * enemy react, and HitEnemy on the lanes lands it. Between them the world runs some frames, after
 * which state, position and recorded events are compared. Distances count from the hero's x, read
 * once during setup.
 */
#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/InputManager.h"
#include "RemoteSettings/EnemySettings.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Skeleton/AnimationState.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Enums::HitReactionType;
using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::Kavo2::Gameplay::EnemyState;
using Mirefold::Kavo2::RemoteSettings::EnemySettings;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::RunWorld;
using Mirefold::ObserverSystem::ObserverEvent;

namespace {

// Reactions are used up in the order given: with Dodge then JumpBehind, the first announced strike
// is dodged and the second jumped. An empty list makes a plain enemy that dies of its first
// strike. The Spear category comes back in the expected animation name and in the arguments of the
// blow event.
EnemySettings EnemySettingsWith(std::vector<HitReactionType> reactions, bool boss = false) {
    EnemySettings settings;
    settings.boss = boss;
    settings.hitReactions = std::move(reactions);
    settings.weaponCategory = Mirefold::Kavo2::Enums::WeaponCategory::Spear;
    settings.color = {0.2f, 0.2f, 0.2f, 1.0f};
    return settings;
}

/// A started run with empty lanes that stay empty: each test puts its own enemies on the street.
class EnemyTest : public ::testing::Test {
protected:
    // Spawning is switched off before the lanes are emptied, so nobody new walks in after the
    // kill. The recorder is cleared last, which also drops whatever that kill announced; otherwise
    // the death and jump counts in the tests would be off.
    EnemyTest() {
        world.RunUntil([this] { return world.Game().GetState() == GameState::Started; }, 120);
        world.Lanes().ToggleSpawning(false);
        world.Lanes().KillAllEnemies(false);
        // The street is the test's from here: what the menu's demonstration did is not counted.
        world.recorder->Clear();
        heroX = world.Hero().GetTransform().GetPosition().x;
    }

    // The side, 1 or -1, is also the sign of the offset: distance 6 on side -1 means heroX - 6.
    Enemy& Spawn(int side, float distance, const EnemySettings& settings) {
        Enemy* enemy = world.Lanes().SpawnEnemy(side, heroX + distance * side, &settings, false);
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }

    float X(const Enemy& enemy) const { return enemy.GetTransform().GetPosition().x; }
    // Uses the side the enemy is on now, so the distance still points away from the hero after a
    // jump to the other lane.
    void Place(Enemy& enemy, float distance) {
        enemy.GetTransform().SetPosition({heroX + distance * enemy.GetSide(), 0, 0});
    }

    /// Waits out a reaction and its recovery.
    void Recover(Enemy& enemy) {
        world.RunUntil(
            [&] {
                return enemy.GetCurrentState() != EnemyState::Dodging &&
                       enemy.GetCurrentState() != EnemyState::JumpingBehind &&
                       enemy.GetCurrentState() != EnemyState::Recovering;
            },
            120);
    }

    // Lessons are completed beforehand because an open one would put the enemies into
    // WaitingPlayer as soon as a mark turned white.
    RunWorld world{{.start = RunOptions::Start::Run, .stage = 2, .subStage = 2},
                   Mirefold::Kavo2::Testing::CompleteTutorials};
    float heroX = 0.0f;
};

}  // namespace

TEST_F(EnemyTest, ADodgerAndJumperSurvivesTwoStrikesTurnsWhiteAndDiesOfTheThird) {
    Enemy& enemy = Spawn(1, 6.0f, EnemySettingsWith({HitReactionType::Dodge, HitReactionType::JumpBehind}));
    ASSERT_TRUE(enemy.IsSpecial());
    EXPECT_TRUE(enemy.IsTank());

    const float before = X(enemy);
    enemy.WillGetHit();
    // The strike lands while the enemy is still dodging, so it must neither kill it nor use up the
    // jump that is left.
    world.Lanes().HitEnemy(1, {1, 1}, false);
    EXPECT_EQ(enemy.GetCurrentState(), EnemyState::Dodging) << "a strike during a dodge does nothing";
    world.RunFrames(7);
    EXPECT_NEAR(X(enemy), before + 1.0f, 0.2f) << "one unit back, minus the running since";
    EXPECT_TRUE(enemy.IsJumper());
    Recover(enemy);

    enemy.WillGetHit();
    EXPECT_EQ(enemy.GetCurrentState(), EnemyState::JumpingBehind);
    // The jump has begun, but the enemy still heads its old lane; it changes lanes during the
    // frames that follow.
    EXPECT_EQ(world.Lanes().GetFirstEnemy(1), &enemy);
    world.RunFrames(7);
    EXPECT_EQ(enemy.GetSide(), -1) << "it jumped over the hero";
    EXPECT_EQ(world.Lanes().GetFirstEnemy(-1), &enemy);
    EXPECT_TRUE(world.Lanes().GetLane(1).empty());
    // The landing spot is measured from where the hero's strike ends, not from the hero: 1.5 units
    // past it, towards negative x.
    EXPECT_NEAR(X(enemy), world.Hero().GetAttackEndPos() - 1.5f, 0.3f);
    EXPECT_FALSE(enemy.HasReaction());
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnEnemyJumped), 1u);
    Recover(enemy);

    // Both reactions are spent, so this strike needs no announcement and kills at once.
    world.Lanes().HitEnemy(-1, {5, 5}, false);
    EXPECT_TRUE(world.Lanes().GetLane(-1).empty());
    const auto deaths = world.Events(ObserverEvent::Gameplay::OnEnemyDeath);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].arguments, "[-1,false,false]");
    // The enemy can still be read after its death because its object is switched off for reuse,
    // not destroyed.
    EXPECT_FALSE(enemy.GetSceneObject()->IsActiveSelf()) << "back in the pool";
}

TEST_F(EnemyTest, ABossReactsForeverTheSameWayForTheSameStageAndCount) {
    // Plays one whole boss fight: spawn, six announced strikes, clear the lanes. Calling it twice
    // under the same stage gives two sequences to compare.
    auto reactions = [this] {
        const EnemySettings boss = EnemySettingsWith({HitReactionType::BossReaction}, true);
        Enemy& enemy = Spawn(1, 6.0f, boss);
        world.RunUntil([&] { return enemy.GetCurrentState() == EnemyState::Running; }, 200);
        std::vector<EnemyState> seen;
        for (int i = 0; i < 6; ++i) {
            enemy.WillGetHit();
            // Read straight after the announcement, before a frame runs, so the list holds the
            // chosen reaction and not the recovery after it.
            seen.push_back(enemy.GetCurrentState());
            EXPECT_TRUE(enemy.HasReaction()) << "a boss keeps its reaction";
            Recover(enemy);
            // Back on its own side for the next strike.
            if (enemy.GetSide() != 1) world.Bus().Notify(ObserverEvent::Gameplay::OnEnemyJumped, &enemy, -1);
        }
        // The second round must start with an empty lane, or its boss would queue behind the first
        // one.
        world.Lanes().KillAllEnemies(false);
        return seen;
    };
    const auto first = reactions();
    EXPECT_EQ(first, reactions());
    // Guards against a boss that repeats itself merely because it always jumps: at least one of
    // the six answers has to be a dodge.
    EXPECT_NE(std::count(first.begin(), first.end(), EnemyState::Dodging), 0);
}

TEST_F(EnemyTest, AKnockedBackBossGoesThreeUnitsFurtherOnceThenReactsNormally) {
    const EnemySettings boss = EnemySettingsWith({HitReactionType::BossReaction}, true);
    Enemy& enemy = Spawn(1, 7.0f, boss);
    world.RunUntil([&] { return enemy.GetCurrentState() == EnemyState::Running; }, 200);
    // The second pass leaves the flag off, to show that the extra distance was spent by the first
    // strike and does not linger.
    for (const bool knockback : {true, false}) {
        Place(enemy, 7.0f);
        enemy.SetKnockbackWhenHit(knockback);
        // Both references are read before the strike, since a dodge is measured from where the
        // boss stood and a jump from where the hero's strike ends.
        const float start = X(enemy);
        const float strikeEnd = world.Hero().GetAttackEndPos();
        enemy.WillGetHit();
        const bool dodged = enemy.GetCurrentState() == EnemyState::Dodging;
        world.RunFrames(7);
        // With knockback a dodge ends at start + 5 instead of start + 2, and a jump at strikeEnd -
        // 6 instead of strikeEnd - 3. The test accepts either reaction, as the boss chooses.
        const float extra = knockback ? 3.0f : 0.0f;
        if (dodged) {
            EXPECT_NEAR(X(enemy), start + 2.0f + extra, 0.4f) << knockback;
        } else {
            EXPECT_NEAR(X(enemy), strikeEnd - (3.0f + extra), 0.4f) << knockback;
        }
        EXPECT_FALSE(enemy.GetKnockbackWhenHit());
        Recover(enemy);
        // The -1 is the side the boss is leaving, so the notification brings it back to side 1 for
        // the next pass.
        if (enemy.GetSide() != 1) world.Bus().Notify(ObserverEvent::Gameplay::OnEnemyJumped, &enemy, -1);
    }
}

TEST_F(EnemyTest, TheFinishingBlowStartsInsideFourUnitsAndItsAnimationFollowsTheDistance) {
    Enemy& enemy = Spawn(1, 4.5f, EnemySettingsWith({}));
    world.RunFrames(1);
    EXPECT_EQ(enemy.GetCurrentState(), EnemyState::Running) << "4.5 units away";
    Place(enemy, 3.9f);
    world.RunFrames(1);
    ASSERT_EQ(enemy.GetCurrentState(), EnemyState::Attacking);

    // The distance sets the animation's time: 2.5 lies (4 - 2.5) / (4 - 1) = 0.5 of the way in,
    // and half the way is 0.25 seconds, so the full approach covers half a second.
    Place(enemy, 2.5f);
    world.RunFrames(1);
    auto* track = enemy.skeleton->GetState()->GetCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetAnimation().name, "SpearFatality");
    EXPECT_NEAR(track->GetTrackTime(), 0.25f, 1e-3f) << "half-way from 4 to 1 is a quarter second in";
}

TEST_F(EnemyTest, AnEnemyThatReachesTheIdleHeroLandsItsBlowAndTheOthersWait) {
    // Two units is already inside the four where the finishing blow starts, while the other enemy,
    // at six, is still outside.
    Enemy& attacker = Spawn(1, 2.0f, EnemySettingsWith({}));
    Enemy& other = Spawn(-1, 6.0f, EnemySettingsWith({}));
    world.RunUntil([&] { return attacker.GetCurrentState() == EnemyState::Hitting; }, 120);
    ASSERT_EQ(attacker.GetCurrentState(), EnemyState::Hitting);
    const auto blows = world.Events(ObserverEvent::EnemyAttackHitStarted);
    ASSERT_EQ(blows.size(), 1u);
    // The arguments are the attacker's side and its weapon category.
    EXPECT_EQ(blows[0].arguments, "[1,\"Spear\"]");
    EXPECT_EQ(other.GetCurrentState(), EnemyState::WaitingPlayer);
    // The small slack absorbs float rounding at the limit.
    EXPECT_GE(X(attacker) - heroX, 0.9f - 1e-4f) << "never closer than 0.9";
}

TEST_F(EnemyTest, ABossHoldsTheInputBlockWhileItSpawns) {
    const auto& input =
        *world.Game().GetSceneObject()->GetComponent<Mirefold::Kavo2::Gameplay::InputManager>();
    ASSERT_FALSE(input.IsInputBlocked());
    Enemy& boss = Spawn(1, 8.0f, EnemySettingsWith({HitReactionType::BossReaction}, true));
    EXPECT_EQ(boss.GetCurrentState(), EnemyState::Spawning);
    // No frame has run since the spawn, so the block must go up during spawning itself.
    EXPECT_TRUE(input.IsInputBlocked());
    world.RunUntil([&] { return boss.GetCurrentState() != EnemyState::Spawning; }, 240);
    EXPECT_EQ(boss.GetCurrentState(), EnemyState::Running);
    EXPECT_FALSE(input.IsInputBlocked());
    bool landed = false;
    for (const auto& sound : world.Events("Sound_OnPlayGameplaySound"))
        landed = landed || sound.arguments == "[\"BossLand\"]";
    EXPECT_TRUE(landed);
}

TEST_F(EnemyTest, AnEnemyQueuedBehindAnotherKeepsThreeUnitsBehindIt) {
    Enemy& head = Spawn(1, 8.0f, EnemySettingsWith({}));
    // Spawned just one unit behind the head, closer than the lane allows, so the gap of three can
    // come only from the queue pushing it back.
    Enemy& queued = Spawn(1, 9.0f, EnemySettingsWith({}));
    ASSERT_EQ(world.Lanes().GetLane(1).GetInFrontOf(queued), &head);
    world.RunFrames(2);
    EXPECT_NEAR(X(queued) - X(head), 3.0f, 0.3f) << "pushed back to three units";
    // The head has no reactions, so a single strike kills it and the queued enemy has to take over
    // as first.
    world.Lanes().HitEnemy(1, {1, 1}, false);
    EXPECT_EQ(world.Lanes().GetFirstEnemy(1), &queued);
    EXPECT_TRUE(queued.IsFirst());
}

TEST_F(EnemyTest, AnEnemyBackInThePoolHearsNothingUntilItIsSpawnedAgain) {
    Enemy& enemy = Spawn(1, 8.0f, EnemySettingsWith({}));
    // Counted while the enemy is active. Going back to the pool must take away exactly one
    // handler, its own, and leave the others.
    const std::size_t listening = world.Bus().GetHandlerCount(ObserverEvent::Gameplay::OnTutorialStarted);
    world.Lanes().HitEnemy(1, {1, 1}, false);
    ASSERT_FALSE(enemy.GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(world.Bus().GetHandlerCount(ObserverEvent::Gameplay::OnTutorialStarted), listening - 1);
    world.Bus().Notify(ObserverEvent::Gameplay::OnTutorialStarted);
    // The state is unchanged because the notification never reached the pooled enemy.
    EXPECT_EQ(enemy.GetCurrentState(), EnemyState::Running) << "it did not stop to wait";
}
