/*
 * Plays the hero through strikes, misses, blows, revives and different weapons and checks his
 * states, their timing, his position and the notifications sent. PlayerTest sets base stats and
 * equipment as the world is set up, waits for the wanted game state, empties the street and clears
 * the recorder; the derived fixtures change only stats, equipment or the way the world starts. A
 * test then spawns enemies at chosen distances, sends taps over the bus, runs frames and compares
 * `states`, `stateTimes` or a trace of the recorder. Distances are measured from where the hero
 * stands at that moment, and a missed strike moves him, so the order of reading positions matters.
 */
#include "Gameplay/BulletTrail.h"
#include "Gameplay/Enemy.h"
#include "Gameplay/Player.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Utility/EnumText.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TrailRendererComponent.h"
#include "engine/Skeleton/AnimationState.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Mirefold::Engine::Time;
using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Enums::HitReactionType;
using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Kavo2::Enums::WeaponCategory;
using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::Kavo2::Gameplay::Player;
using Mirefold::Kavo2::Gameplay::PlayerState;
using Mirefold::Kavo2::RemoteSettings::EnemySettings;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::RunWorld;
using Mirefold::ObserverSystem::Handler;
using Mirefold::ObserverSystem::ObserverEvent;

namespace {

using StatOverrides = std::map<Stat, float>;

// Builds an enemy for a test. Each reaction in the list uses up one strike before the enemy can
// die: with none the first strike kills, with three dodges the fourth does. The weapon category
// also matters to the fatality test, which expects an animation named after it.
EnemySettings Settings(std::vector<HitReactionType> reactions = {}, bool boss = false) {
    EnemySettings settings;
    settings.boss = boss;
    settings.hitReactions = std::move(reactions);
    settings.weaponCategory = WeaponCategory::Sword1h;
    settings.color = {0.0f, 0.0f, 0.0f, 1.0f};
    return settings;
}

/// The save's base stats changed for the test (the settings record is shared, so the change
/// reaches every reader).
void SetBaseStats(const StatOverrides& stats) {
    auto settings =
        Mirefold::Kavo2::Meta::ResourceManager::Load<Mirefold::Kavo2::RemoteSettings::StatSettings>(
            "RemoteConfigSettings/StatSettings");
    // A failed assertion leaves only this helper; the code that called it carries on.
    ASSERT_NE(settings, nullptr);
    for (const auto& [stat, value] : stats) settings->baseStats[stat] = value;
}

// Adds one piece of the item to the economy and then equips it; the item has to be owned before it
// is put on.
void OwnAndEquip(const std::string& id) {
    using namespace Mirefold::Kavo2::Meta;
    auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
    auto* items = SaveLoadManager::GetSavable<Savables::ItemData>();
    ASSERT_NE(economy, nullptr);
    ASSERT_NE(items, nullptr);
    economy->Gain(id, 1, false);
    items->EquipItem(items->GetItem(id));
}

/// The street of a started run (or of the demonstration) with the shipped content, the first
/// lessons done, no rune, and empty lanes whose enemies stand still: each test puts its own
/// enemies where it wants them.
class PlayerTest : public ::testing::Test {
protected:
    // `stats` are base stats to replace, `prepare` is extra setup such as equipment, and `start`
    // picks a run or the menu's demonstration. The first two are copied into the setup step handed
    // to the world.
    explicit PlayerTest(StatOverrides stats = {}, std::function<void()> prepare = {},
                        RunOptions::Start start = RunOptions::Start::Run)
        : world({.start = start, .stage = 2, .subStage = 2}, [stats, prepare] {
              Mirefold::Kavo2::Testing::CompleteTutorials();
              // No critical strikes unless a test asks: they show in the death events.
              SetBaseStats({{Stat::CritChance, 0.0f}});
              // The test's own stats come second, so a critical chance given there replaces the
              // zero set above.
              SetBaseStats(stats);
              // Most fixtures pass no extra setup, and calling an empty std::function would throw.
              if (prepare) prepare();
          }) {
        // The demonstration never becomes a started run, so each way of starting has its own state
        // to wait for.
        const GameState wanted = start == RunOptions::Start::Run ? GameState::Started : GameState::AutoPlay;
        // 150 frames are 2.5 s, well beyond the second that a run needs to start.
        world.RunUntil([&] { return world.Game().GetState() == wanted; }, 150);
        // Without its settings the manager shows no rune, so none can get in the way of a strike.
        world.Game().runeSettings.reset();
        // Spawning stops before the lanes are emptied; the other way round a new enemy could still
        // walk in.
        world.Lanes().ToggleSpawning(false);
        world.Lanes().KillAllEnemies(false);
        if (auto stage = world.Game().GetSubStageSettings()) {
            // Both ends of the range are zero, so no other speed can be drawn; SetEnemySpeed then
            // makes the lanes take it over.
            stage->minEnemySpeed = 0.0f;
            stage->maxEnemySpeed = 0.0f;
            world.Lanes().SetEnemySpeed();
        }
        // Whatever the clean-up still sets off in this frame is recorded before the recorder is
        // cleared, and so stays out of the traces.
        world.RunFrames(1);
        // The street is the test's from here: what the menu's demonstration did is not counted.
        world.recorder->Clear();
        world.Bus().Subscribe(ObserverEvent::Gameplay::OnPlayerStateChanged,
                              Handler<PlayerState>::Bind(this, 1, [this](PlayerState state) {
                                  // State and time are stored together, so an index into `states`
                                  // fits `stateTimes` as well, and the last time belongs to the
                                  // latest change.
                                  states.push_back(state);
                                  stateTimes.push_back(Time::GetTime());
                              }));
    }
    // The handler writes to `states` and `stateTimes`. Members are destroyed in reverse order, so
    // both go before `world`, and a state change during its teardown would write to vectors that
    // no longer exist.
    ~PlayerTest() override { world.Bus().UnsubscribeAll(this); }

    Player& Hero() { return world.Hero(); }
    // Reads the animation on track 0 and gives an empty name when nothing plays there.
    static std::string CurrentAnimationOf(Player& hero) {
        Mirefold::Engine::TrackEntry* entry = hero.skeleton->GetState()->GetCurrent(0);
        return entry ? entry->GetAnimation().name : std::string();
    }
    float HeroX() { return Hero().GetTransform().GetPosition().x; }

    // Puts an enemy `distance` away on the given side: side -1 with distance 4 means the hero's x
    // minus 4. The hero's position is read at the call, so an earlier dash is already included.
    Enemy& Spawn(int side, float distance, const EnemySettings& settings) {
        // Kept alive for the enemy, which reads its settings only while it is set up.
        kept.push_back(std::make_shared<EnemySettings>(settings));
        Enemy* enemy = world.Lanes().SpawnEnemy(side, HeroX() + distance * static_cast<float>(side),
                                                kept.back().get(), false);
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }
    // Uses the enemy's current side, so one that has jumped over the hero is placed on its new
    // side.
    void Place(Enemy& enemy, float distance) {
        enemy.GetTransform().SetPosition(
            {HeroX() + distance * static_cast<float>(enemy.GetSide()), 0.0f, 0.0f});
    }

    // Goes straight to the bus, so no game state or input block of the input manager stands
    // between the test and the hero.
    void Tap(int side) { world.Bus().Notify(ObserverEvent::Input, side); }
    // Gives false when the state has not come within `maxFrames`. Callers that only want the hero
    // back on his feet ignore the result.
    bool RunUntilState(PlayerState state, int maxFrames = 120) {
        return world.RunUntil([&] { return Hero().GetCurrentState() == state; }, maxFrames);
    }
    // Counts how often the state was entered since the fixture was built, not how many frames it
    // lasted.
    int CountStates(PlayerState state) const {
        int count = 0;
        for (PlayerState s : states) count += s == state ? 1 : 0;
        return count;
    }
    /// The identifiers and arguments of the notifications among `ids`, in order, from `from` on.
    std::vector<std::string> Trace(const std::vector<std::string>& ids, std::size_t from = 0) const {
        std::vector<std::string> lines;
        for (std::size_t i = from; i < world.recorder->entries.size(); ++i) {
            const auto& event = world.recorder->entries[i];
            for (const std::string& id : ids) {
                // The lines follow the order of the recorder, not that of `ids`, so a comparison
                // also checks the order of events.
                if (event.identifier == id) lines.push_back(event.identifier + event.arguments);
            }
        }
        return lines;
    }
    // Remembers the current end of the recorder. Passed to Trace as `from`, it hides everything
    // that happened before.
    std::size_t Mark() const { return world.recorder->entries.size(); }

    RunWorld world;
    std::vector<std::shared_ptr<EnemySettings>> kept;
    std::vector<PlayerState> states;
    std::vector<double> stateTimes;
};

// The events that tell how a strike went. Comparing a whole trace of them also shows which ones
// were not sent.
const std::vector<std::string> StrikeEvents = {std::string(ObserverEvent::Gameplay::OnPlayerStateChanged),
                                               std::string(ObserverEvent::Gameplay::OnPlayWillHitEnemy),
                                               std::string(ObserverEvent::Gameplay::OnEnemyDeath),
                                               std::string(ObserverEvent::Gameplay::OnBossWin),
                                               std::string(ObserverEvent::Sound::OnPlayGameplaySound)};

}  // namespace

TEST_F(PlayerTest, AStrikeOnAMarkedEnemyAnnouncesItselfKillsItAtItsEndAndLeavesTheHeroIdle) {
    Enemy& enemy = Spawn(1, 1.8f, Settings());
    // The mark is set while a frame runs, so a freshly spawned enemy needs one before it can be
    // marked.
    world.RunFrames(1);
    ASSERT_TRUE(enemy.IsHitMarked());
    const std::size_t mark = Mark();
    Tap(1);
    world.RunFrames(1);
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Attacking);
    EXPECT_FALSE(Hero().CanBeHit());
    // A strike lasts 0.1 s, which is six frames; twelve leave room without hiding a strike that
    // takes far too long.
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    // The announcement and the swish come before the change to Attacking, and the death and the
    // hit sound before the change to Idle, so whoever listens for Idle finds the enemy already
    // dead.
    EXPECT_EQ(Trace(StrikeEvents, mark),
              (std::vector<std::string>{
                  R"(Gameplay_OnPlayWillHitEnemy[1])", R"(Sound_OnPlayGameplaySound["UnarmedSwish"])",
                  R"(Gameplay_OnPlayerStateChanged["Attacking"])", R"(Gameplay_OnEnemyDeath[1,false,false])",
                  R"(Sound_OnPlayGameplaySound["EnemyDeath"])", R"(Sound_OnPlayGameplaySound["UnarmedHit"])",
                  R"(Gameplay_OnPlayerStateChanged["Idle"])"}));
    EXPECT_EQ(world.Lanes().GetFirstEnemy(1), nullptr);
    EXPECT_FALSE(Hero().CanBeHit()) << "not in the frame right after a strike that landed";
    world.RunFrames(1);
    EXPECT_TRUE(Hero().CanBeHit());
    EXPECT_EQ(Hero().GetAttackCounter(), 1);
}

TEST_F(PlayerTest, AQueuedStrikeThatMissesLeavesTheStaggeredHeroOpenToABlow) {
    Spawn(1, 1.8f, Settings());
    world.RunFrames(1);
    Tap(1);
    world.RunFrames(1);
    Tap(-1);  // queued behind the strike that lands; nothing on the left to reach
    // The first strike lands and ends in Idle, then the queued one to the left misses. The
    // protection after a landed strike lasts for one more frame, and the stagger must cut it
    // short.
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 30));
    EXPECT_TRUE(Hero().CanBeHit()) << "the landed strike's protection does not carry into the stagger";
}

TEST_F(PlayerTest, ThreeTapsDuringOneStrikeGiveThreeMoreEachStartingWhenThePreviousEnds) {
    // Frames of 0.07 s never end on a multiple of the 0.1 s strike, so every strike overruns.
    Time::SetFixedDeltaTime(0.07f);
    // Three dodges use up three strikes, so the tank stands through them and the fourth kills it.
    Enemy& tank =
        Spawn(1, 1.8f, Settings({HitReactionType::Dodge, HitReactionType::Dodge, HitReactionType::Dodge}));
    world.RunFrames(1);
    Tap(1);
    world.RunFrames(1);
    ASSERT_EQ(Hero().GetCurrentState(), PlayerState::Attacking);
    // The clock is read after the frame that began the first strike, so the times below count from
    // that strike's start.
    const double start = Time::GetTime();
    Tap(1);
    Tap(1);
    Tap(1);
    EXPECT_EQ(Hero().GetQueuedInputCount(), 3u);

    // Carrying each overrun, the four strikes end at 0.14, 0.21, 0.35 and 0.42 s; starting each at
    // the frame instead would end them at 0.14, 0.28, 0.42 and 0.56 s.
    world.RunFrames(5);  // to 0.35 s
    EXPECT_EQ(CountStates(PlayerState::Idle), 3);
    ASSERT_NE(world.Lanes().GetFirstEnemy(1), nullptr)
        << "three strikes on a tank with three reactions kill nothing";
    EXPECT_FALSE(tank.HasReaction());
    world.RunFrames(1);  // to 0.42 s
    EXPECT_NEAR(Time::GetTime() - start, 0.42, 1e-4);
    // One strike from the first tap and three from the queue; no stagger shows that all four
    // counted as hits.
    EXPECT_EQ(CountStates(PlayerState::Attacking), 4);
    EXPECT_EQ(CountStates(PlayerState::Idle), 4);
    EXPECT_EQ(CountStates(PlayerState::Staggered), 0);
    EXPECT_EQ(world.Lanes().GetFirstEnemy(1), nullptr) << "the fourth strike kills it";
    EXPECT_EQ(Hero().GetQueuedInputCount(), 0u);
}

TEST_F(PlayerTest, AStrikeTowardsASpecialEnemyNeverKillsItWhileItHasReactions) {
    // A special enemy with a single reaction: the first strike makes it jump, the second one kills
    // it.
    Enemy& jumper = Spawn(1, 1.8f, Settings({HitReactionType::JumpBehind}));
    world.RunFrames(1);
    Tap(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Attacking, 3));
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12)) << "a reached special enemy counts as a hit";
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnEnemyDeath), 0u);
    // While it jumps or recovers its place is not settled, so the test waits for both states to be
    // over before looking at the lanes.
    world.RunUntil(
        [&] {
            return jumper.GetCurrentState() != Mirefold::Kavo2::Gameplay::EnemyState::JumpingBehind &&
                   jumper.GetCurrentState() != Mirefold::Kavo2::Gameplay::EnemyState::Recovering;
        },
        60);
    EXPECT_EQ(world.Lanes().GetFirstEnemy(-1), &jumper) << "it jumped over the hero";

    // The enemy is on the left by now, so this puts it 1.8 to the left of the hero, and the next
    // tap has to go there.
    Place(jumper, 1.8f);
    world.RunFrames(1);
    Tap(-1);
    ASSERT_TRUE(RunUntilState(PlayerState::Attacking, 3));
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnEnemyDeath), 1u) << "out of reactions, it dies";
}

TEST_F(PlayerTest, AStrikeWithNothingInReachDashesTheRangeLessPointSixAndStaggers) {
    const float range = Hero().GetRange();
    // With a range of 0.6 or less the dash would have no length and the check below would prove
    // nothing.
    ASSERT_GT(range, 0.6f);
    const float x = HeroX();
    Tap(1);
    world.RunFrames(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    EXPECT_NEAR(HeroX() - x, range - 0.6f, 1e-4f);
    // No announcement is sent for a strike that finds nobody.
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnPlayWillHitEnemy), 0u);

    // During a strike taps are queued, but in the stagger they are lost, so hammering the controls
    // does not store up strikes.
    Tap(-1);
    EXPECT_EQ(Hero().GetQueuedInputCount(), 0u) << "a staggered hero drops taps";
    EXPECT_TRUE(Hero().CanBeHit());
    const double staggered = stateTimes.back();
    // The recovery speed is taken off the recovery duration, and what is left is the time spent
    // staggered.
    const float recovery = Mirefold::Kavo2::Gameplay::GameManager::GetTotalStat(Stat::RecoveryDuration) -
                           Mirefold::Kavo2::Gameplay::GameManager::GetTotalStat(Stat::RecoverySpeed);
    ASSERT_GT(recovery, 0.0f);
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 120));
    EXPECT_GE(stateTimes.back() - staggered, recovery - 1e-4);
    // A state can change only when a frame runs, so the stagger may last up to one frame longer
    // than the computed time, but not shorter.
    EXPECT_LT(stateTimes.back() - staggered, recovery + 1.0 / 60.0 + 1e-4);
}

// Adds half a unit of range through the stats, to tell the weapon's share of the range from the
// stat's.
class PlayerRangeTest : public PlayerTest {
protected:
    PlayerRangeTest() : PlayerTest({{Stat::Range, 0.5f}}) {}
};

TEST_F(PlayerRangeTest, TheRangeIsTheWeaponsRangePlusTheRangeStat) {
    const auto weapon =
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::ItemData>()
            ->GetEquippedWeaponCategory();
    ASSERT_NE(weapon, nullptr);
    EXPECT_FLOAT_EQ(Hero().GetRange(), weapon->range + 0.5f);
    EXPECT_FLOAT_EQ(Hero().GetReach(), weapon->reach);
    // The hero is fast enough to cover reach and range together in the 0.1 s of a strike: a reach
    // of 1 and a total range of 2 would give 30 units per second.
    EXPECT_FLOAT_EQ(Hero().GetSpeed(), (weapon->reach + weapon->range + 0.5f) / 0.1f);
    const float x = HeroX();
    Tap(-1);
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    // The dash goes left here, so the old position minus the new one is the positive length.
    EXPECT_NEAR(x - HeroX(), weapon->range + 0.5f - 0.6f, 1e-4f);
}

/// No recovery time at all: the stagger lasts while an enemy stands close in front.
class PlayerNoRecoveryTest : public PlayerTest {
protected:
    // Duration and speed cancel out, 0.3 minus 0.3, which leaves no recovery time.
    PlayerNoRecoveryTest() : PlayerTest({{Stat::RecoveryDuration, 0.3f}, {Stat::RecoverySpeed, 0.3f}}) {}
};

TEST_F(PlayerNoRecoveryTest,
       WithoutRecoveryTimeTheHeroStaysStaggeredOnlyWhileAnEnemyIsWithinReachPlusOnePointOne) {
    const float reach = Hero().GetReach();
    // The miss carries the hero forward by this much, so it is added to the enemy's starting
    // distance to end up at the wanted one.
    const float dash = Hero().GetRange() - 0.6f;
    struct Case {
        float after;  // the enemy's distance once the missed strike has ended
        bool staysStaggered;
    };
    // The limit is the reach plus 1.1: at plus 1.0 the enemy is close enough to hold the hero in
    // the stagger, at plus 1.3 it is not.
    for (const Case c : {Case{reach + 1.0f, true}, Case{reach + 1.3f, false}}) {
        // The enemy of the first case has to go, and the hero has to stand again, before the next
        // distance is measured from him.
        world.Lanes().KillAllEnemies(false);
        RunUntilState(PlayerState::Idle, 60);
        // With a reach of 1 and a dash of 1.4, say, the first enemy starts at 3.4 and is 2 away
        // once the hero has dashed.
        Enemy& enemy = Spawn(1, c.after + dash, Settings());
        world.RunFrames(1);
        // The enemy starts 0.4 beyond range plus reach in the first case and 0.7 in the second, so
        // neither can be marked.
        ASSERT_FALSE(enemy.IsHitMarked()) << "out of the strike's reach, so the strike misses";
        Tap(1);
        // Eight frames see the six of the strike through, so the dash is over when the distance is
        // checked.
        world.RunFrames(8);
        EXPECT_NEAR(std::abs(enemy.GetTransform().GetPosition().x - HeroX()), c.after, 0.05f);
        // Half a second is ample for a hero without recovery time to stand up if nothing holds
        // him.
        world.RunFrames(30);
        EXPECT_EQ(Hero().GetCurrentState() == PlayerState::Staggered, c.staysStaggered) << c.after;
    }
}

TEST_F(PlayerTest, TurningTheBackOnABossNotifiesBossWinAndStartsNoStrike) {
    // The boss stands on the left, so the tap to the right turns the hero's back on it.
    Spawn(-1, 4.0f, Settings({HitReactionType::BossReaction}, true));
    world.RunFrames(1);
    const float x = HeroX();
    const int counter = Hero().GetAttackCounter();
    const std::size_t mark = Mark();
    Tap(1);
    world.RunFrames(10);
    // There is neither a hit announcement nor a swish between these, so no real strike was
    // started; the hero only passes through Attacking into the stagger.
    EXPECT_EQ(
        Trace(StrikeEvents, mark),
        (std::vector<std::string>{R"(Gameplay_OnBossWin[1])", R"(Gameplay_OnPlayerStateChanged["Attacking"])",
                                  R"(Gameplay_OnPlayerStateChanged["Staggered"])"}));
    EXPECT_EQ(HeroX(), x) << "no dash";
    EXPECT_EQ(Hero().GetAttackCounter(), counter) << "no strike animation";
    // He still turns to the tapped side, although nothing else of the strike takes place.
    EXPECT_EQ(Hero().GetSide(), 1);
}

class PlayerTwoHitPointsTest : public PlayerTest {
protected:
    // Two hit points let the hero cheat death twice before a blow leads to the revive offer.
    PlayerTwoHitPointsTest() : PlayerTest({{Stat::Hp, 2.0f}}) {}

    /// An enemy lands its blow from the right: it stands within its attack range of an idle hero.
    void Blow() {
        RunUntilState(PlayerState::Idle, 60);
        // 0.95 is within the enemy's attack range, so it strikes without having to walk, which it
        // could not do at speed zero.
        Spawn(1, 0.95f, Settings());
        ASSERT_TRUE(RunUntilState(PlayerState::Dying, 5));
        // Dying is the latest change, so the last stored time is the moment of the blow.
        blowTime = stateTimes.back();
    }
    double blowTime = 0.0;
};

TEST_F(PlayerTwoHitPointsTest,
       TwoBlowsAreCheatedWithACounterStrikeThenTheReviveOfferStopsTimeAndRefusingKills) {
    ASSERT_EQ(Hero().GetHp(), 2);
    ASSERT_EQ(Hero().GetRevives(), 1);
    const std::vector<std::string> cheatEvents = {std::string(ObserverEvent::Gameplay::OnPlayerRecovered),
                                                  std::string(ObserverEvent::Gameplay::OnPlayerCheatDeath),
                                                  std::string(ObserverEvent::Sound::OnPlaySound),
                                                  std::string(ObserverEvent::ToggleGameplayInputBlock)};

    for (int cheat = 1; cheat <= 2; ++cheat) {
        const std::size_t mark = Mark();
        Blow();
        // At first the blow only blocks the input; the recovery is announced when the hero strikes
        // back.
        EXPECT_EQ(Trace(cheatEvents, mark), std::vector<std::string>{"ToggleGameplayInputBlock[true]"});
        // Physics follows the frames while time is slowed down and goes back to fixed steps with
        // the counter-strike.
        EXPECT_EQ(Mirefold::Engine::PhysicsWorld::Get().GetSimulationMode(),
                  Mirefold::Engine::SimulationMode::Update);
        world.RunFrames(20);  // the 0.3 s of real time the slow motion takes to set in
        EXPECT_NEAR(Time::GetTimeScale(), 0.1f, 1e-3f) << "slow motion";
        // Twenty frames are a third of a second of real time, but less game time has passed
        // because it slows down, so the hero is still waiting.
        EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Dying);

        // At a time scale of 0.1 a frame moves the game on by a six-hundredth of a second, so even
        // a wait of 0.2 s spent wholly in slow motion takes about 120 frames. The limit has to be
        // this generous.
        ASSERT_TRUE(RunUntilState(PlayerState::Attacking, 300)) << "the counter-strike";
        EXPECT_GT(Time::GetTime() - blowTime, 0.2);
        // Each cheat costs one hit point: 1 is left after the first and 0 after the second.
        EXPECT_EQ(Hero().GetHp(), 2 - cheat);
        EXPECT_EQ(Time::GetTimeScale(), 1.0f);
        EXPECT_EQ(Mirefold::Engine::PhysicsWorld::Get().GetSimulationMode(),
                  Mirefold::Engine::SimulationMode::FixedUpdate);
        // The block taken at the blow is released as the last step. Since blocks are counted, a
        // missing release would leave the player without controls.
        EXPECT_EQ(Trace(cheatEvents, mark),
                  (std::vector<std::string>{"ToggleGameplayInputBlock[true]", "Gameplay_OnPlayerRecovered[]",
                                            "Gameplay_OnPlayerCheatDeath[]", R"(Sound_OnPlaySound["Revive"])",
                                            "ToggleGameplayInputBlock[false]"}));
        ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
        EXPECT_EQ(world.Lanes().GetFirstEnemy(1), nullptr) << "the counter-strike killed the attacker";
    }

    // The third blow finds no hit points left but one revive, so it leads to the offer instead of
    // another counter-strike.
    Blow();
    EXPECT_EQ(Hero().GetHp(), 0);
    ASSERT_TRUE(world.RunUntil([&] { return world.Count(ObserverEvent::Gameplay::OnRevivePopup) > 0; }, 60));
    EXPECT_GT(Time::GetTime() - blowTime, 0.2);
    EXPECT_LE(Time::GetTime() - blowTime, 0.2 + 1.0 / 60.0 + 1e-4) << "offered as soon as 0.2 s have passed";
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    world.RunFrames(3);
    // One offer had been sent when the wait ended, and three more frames add three. Frames go on
    // while the time scale is 0.
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnRevivePopup), 4u)
        << "repeated every frame while waiting";
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Dying);

    const std::size_t mark = Mark();
    // With time stopped the hero cannot move on by himself; only this answer ends the wait. No
    // frame is run before the checks, so the refusal has to take effect within the notification.
    world.Bus().Notify(ObserverEvent::Gameplay::OnRevive, false);
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Dead);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(Trace({"Sound_OnPlayGameplaySound", "ToggleGameplayInputBlock"}, mark),
              (std::vector<std::string>{R"(Sound_OnPlayGameplaySound["PlayerDeath"])",
                                        // the end-of-run popup shows the loss
                                        R"(Sound_OnPlayGameplaySound["GameplayLose"])",
                                        "ToggleGameplayInputBlock[false]"}));
    // Only an accepted offer uses up a revive.
    EXPECT_EQ(Hero().GetRevives(), 1);
}

TEST_F(PlayerTwoHitPointsTest, AFatalBlowFacesTheAttackerFadesTheWeaponsAndBleeds) {
    RunUntilState(PlayerState::Idle, 60);
    // The attacker comes from the left, so the hero must turn to side -1, and his picture must be
    // flipped.
    Spawn(-1, 0.95f, Settings());
    ASSERT_TRUE(RunUntilState(PlayerState::Dying, 5));
    EXPECT_EQ(Hero().GetSide(), -1);
    EXPECT_TRUE(Hero().skeleton->GetFlipX());
    EXPECT_TRUE(Hero().AreWeaponsFaded());
    EXPECT_EQ(CurrentAnimationOf(Hero()), "Sword1hFatalityGotHitPlayer");
    EXPECT_FALSE(Hero().CanBeHit());
    const auto sounds = world.Events(ObserverEvent::Sound::OnPlayGameplaySound);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().arguments, R"(["PlayerHit"])");
    // The bleeding starts from an event within the animation, not from the blow itself, so it
    // needs some frames to come.
    ASSERT_TRUE(world.RunUntil([&] { return Hero().bloodFx.front()->IsPlaying(); }, 60))
        << "the Fatality event bleeds";
    // Only the first effect is waited for above, but all of them have to be switched on.
    for (auto* blood : Hero().bloodFx) EXPECT_TRUE(blood->GetSceneObject()->IsActiveSelf());
}

TEST_F(PlayerTwoHitPointsTest, AStrikeStartsItsAnimationFastAsItsSpeedEventSays) {
    Tap(1);
    // The first frame starts the strike, and after the second the speed set by the animation's
    // event is in force.
    world.RunFrames(2);
    ASSERT_NE(Hero().skeleton->GetState(), nullptr);
    EXPECT_EQ(CurrentAnimationOf(Hero()), "FistAttack1");
    EXPECT_FLOAT_EQ(Hero().skeleton->GetState()->timeScale, 2.0f);
}

class PlayerReviveTest : public PlayerTest {
protected:
    // Without hit points there is no death to cheat, so the very first blow brings up the revive
    // offer.
    PlayerReviveTest() : PlayerTest({{Stat::Hp, 0.0f}}) {}
};

TEST_F(PlayerReviveTest, AcceptingTheReviveStrikesBackAndClearsTheLaneThenTheNextBlowKills) {
    ASSERT_EQ(Hero().GetHp(), 0);
    // This enemy is too far away to strike or to be struck, so if it is gone later, it was the
    // clearing of the lanes that took it.
    Spawn(-1, 6.0f, Settings());
    Spawn(1, 0.95f, Settings());
    ASSERT_TRUE(RunUntilState(PlayerState::Dying, 5));
    ASSERT_TRUE(world.RunUntil([&] { return world.Count(ObserverEvent::Gameplay::OnRevivePopup) > 0; }, 60));

    const std::size_t mark = Mark();
    world.Bus().Notify(ObserverEvent::Gameplay::OnRevive, true);
    // Accepting starts the counter-strike within the notification, before a frame has run.
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Attacking);
    EXPECT_EQ(Hero().GetRevives(), 0);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    // The cheat-death event is in the filter but must not turn up: a revive recovers the hero
    // without counting as a cheated death.
    EXPECT_EQ(Trace({"Gameplay_OnPlayerRecovered", "Gameplay_OnPlayerCheatDeath", "Sound_OnPlaySound",
                     "ToggleGameplayInputBlock"},
                    mark),
              (std::vector<std::string>{"Gameplay_OnPlayerRecovered[]", R"(Sound_OnPlaySound["Revive"])",
                                        "ToggleGameplayInputBlock[false]"}));
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    EXPECT_EQ(world.Lanes().GetFirstEnemy(1), nullptr);
    EXPECT_EQ(world.Lanes().GetFirstEnemy(-1), nullptr)
        << "the attacker's death takes every other enemy with it";

    // The hero cannot be hit in the frame right after a strike that landed, so that frame has to
    // pass before the next attacker comes.
    world.RunFrames(1);
    const std::size_t second = Mark();
    Spawn(1, 0.95f, Settings());
    ASSERT_TRUE(RunUntilState(PlayerState::Dying, 5));
    // Neither hit points nor revives are left, so this blow goes straight on to death, without
    // blocking the input or slowing time down.
    EXPECT_TRUE(Trace({"ToggleGameplayInputBlock"}, second).empty()) << "nothing left to wait for";
    EXPECT_EQ(Time::GetTimeScale(), 1.0f) << "no slow motion without hit points";
    ASSERT_TRUE(RunUntilState(PlayerState::Dead, 40));
    // The last two entries are Dying and Dead, so their difference is the time between blow and
    // death. The limit of 40 frames above caps it at about 0.67 s.
    EXPECT_GT(stateTimes.back() - stateTimes[stateTimes.size() - 2], 0.4);
}

/// The hit-point stat rounds to the death cheats of a run, a half to the even neighbour.
class PlayerHitPointsTest : public PlayerTest, public ::testing::WithParamInterface<std::pair<float, int>> {
protected:
    // The parameter holds the stat first and the expected hit points second; gtest sets it before
    // the fixture is built, so it can be read here.
    PlayerHitPointsTest() : PlayerTest({{Stat::Hp, GetParam().first}}) {}
};

TEST_P(PlayerHitPointsTest, TheRunStartsWithTheRoundedHitPointStat) {
    EXPECT_EQ(Hero().GetHp(), GetParam().second);
}

// Halves go to the even number: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0, where rounding up would
// give 3, 4 and 1. 1.4 is the ordinary case.
INSTANTIATE_TEST_SUITE_P(HalvesToEven, PlayerHitPointsTest,
                         ::testing::Values(std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{1.4f, 1},
                                           std::pair{0.5f, 0}));

/// The menu's demonstration, with a range stat so that the strike distances have room to vary.
class PlayerDemonstrationTest : public PlayerTest {
protected:
    PlayerDemonstrationTest() : PlayerTest({{Stat::Range, 0.5f}}, {}, RunOptions::Start::Demonstration) {}
};

TEST_F(PlayerDemonstrationTest, TheHeroCannotBeHurtAndStrikesWhenAnEnemyComesWithinTheDrawnDistance) {
    RunUntilState(PlayerState::Idle, 60);
    EXPECT_FALSE(Hero().CanBeHit());
    // No strike reaches further than this, so a larger drawn distance would make the hero strike
    // at nothing.
    const float farthest = Hero().GetRange() + Hero().GetReach();
    for (int side : {-1, 1}) {
        EXPECT_GE(Hero().GetAutoHitDistance(side), 2.0f);
        EXPECT_LE(Hero().GetAutoHitDistance(side), farthest);
    }

    const float distance = Hero().GetAutoHitDistance(-1);
    // The enemy starts 0.2 outside the drawn distance and is later moved 0.1 inside it, so only
    // that distance can explain the strike.
    Enemy& enemy = Spawn(-1, distance + 0.2f, Settings());
    world.RunFrames(3);
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Idle) << "still too far";
    Place(enemy, distance - 0.1f);
    // No tap is sent: in the demonstration the hero decides to strike by himself.
    world.RunFrames(1);
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Attacking);
    EXPECT_EQ(Hero().GetSide(), -1);
    EXPECT_FALSE(Hero().CanBeHit());
}

/// The hero with a revolver: shots instead of trails.
class PlayerRevolverTest : public PlayerTest {
protected:
    PlayerRevolverTest() : PlayerTest({}, [] { OwnAndEquip("ITEM_WEAPON_ARTIFACT_0"); }) {}

    /// Shot templates that note where their copies are placed.
    void RegisterShotTemplates() {
        using namespace Mirefold::Engine;
        // Both effects get bare particle systems, since the tests only look at where the copies
        // stand. The names have to match those that the shots ask for.
        for (const char* name : {"BulletMuzzle", "BulletHit"}) {
            Templates::Register(name,
                                [](SceneObject& root) { root.AddComponent<ParticleSystemComponent>(); });
        }
        Templates::Register("BulletTrail", [](SceneObject& root) { root.AddComponent<::BulletTrail>(); });
    }
    /// The pooled copies of `name` out in the scene.
    std::vector<Mirefold::Engine::Vector3> Placed(const std::string& name) {
        std::vector<Mirefold::Engine::Vector3> at;
        for (Mirefold::Engine::Scene* scene : Mirefold::Engine::SceneManager::GetScenes()) {
            for (Mirefold::Engine::SceneObject* object : scene->GetRootObjects()) {
                // Copies waiting in a pool are switched off, so the check for active objects
                // leaves them out and counts only those in use.
                if (object->GetName() == name && object->IsActiveSelf())
                    at.push_back(object->GetTransform().GetPosition());
            }
        }
        return at;
    }
};

TEST_F(PlayerRevolverTest, AMissedShotFliesOffWithoutAHitAndAShotAtAnEnemyHitsItsBody) {
    // Registered before the first tap, so that the shots are built from these templates.
    RegisterShotTemplates();
    ASSERT_TRUE(Hero().GetActiveTrails().empty()) << "a gun leaves no trail";
    const Mirefold::Engine::Vector3 hero = Hero().GetTransform().GetPosition();
    const std::size_t mark = Mark();
    Tap(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    // A miss makes the sound of the shot but no sound of a hit.
    EXPECT_EQ(Trace({"Sound_OnPlayGameplaySound"}, mark),
              std::vector<std::string>{R"(Sound_OnPlayGameplaySound["GunFire"])"});
    const auto muzzles = Placed("BulletMuzzle");
    ASSERT_EQ(muzzles.size(), 1u);
    // The muzzle flash is placed from the spot where the missed strike leaves the hero, so his x
    // is read again afterwards; the height can be taken from before because the dash runs along
    // the street.
    const float end = HeroX();
    EXPECT_NEAR(muzzles[0].x, end + 1.2f, 1e-4f);
    EXPECT_NEAR(muzzles[0].y, hero.y + 1.2f, 1e-4f);
    EXPECT_EQ(Placed("BulletTrail").size(), 1u);
    EXPECT_TRUE(Placed("BulletHit").empty());

    RunUntilState(PlayerState::Idle, 60);
    Enemy& enemy = Spawn(1, 2.5f, Settings());
    world.RunFrames(1);
    ASSERT_TRUE(enemy.IsHitMarked());
    // The position is copied before the shot, since the enemy does not survive it.
    const Mirefold::Engine::Vector3 target = enemy.GetTransform().GetPosition();
    Tap(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    const auto hits = Placed("BulletHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].x, target.x, 1e-4f);
    // The hit is placed somewhere between 0.8 and 1.2 above the enemy's own position, so the
    // height is checked as a range and only x has to match.
    EXPECT_GE(hits[0].y, target.y + 0.8f - 1e-4f);
    EXPECT_LE(hits[0].y, target.y + 1.2f + 1e-4f);
}

TEST_F(PlayerRevolverTest, WhenTheShotTemplatesCannotBeBuiltTheStrikeStillResolves) {
    for (const char* name : {"BulletMuzzle", "BulletHit", "BulletTrail"}) {
        // Each copy fails while it is being built, which puts the strike's handling of missing
        // effects to the test.
        Mirefold::Engine::Templates::Register(
            name, [](Mirefold::Engine::SceneObject&) { throw std::runtime_error("broken"); });
    }
    // The capture begins before the tap, so the errors raised by the shot end up in it.
    Mirefold::Engine::LogCapture log;
    Tap(1);
    // The missing effects must not hold up the strike: the hero still goes through his miss into
    // the stagger.
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    EXPECT_GE(log.GetErrors().size(), 1u) << "the missing templates are reported";
}

/// The hero with a one-handed sword: one trail, on the right hand's picture.
class PlayerSwordTest : public PlayerTest {
protected:
    PlayerSwordTest() : PlayerTest({}, [] { OwnAndEquip("ITEM_WEAPON_COMMON_4"); }) {}
};

TEST_F(PlayerSwordTest, TheSwordsTrailRidesTheMiddleOfItsBladeAndRunsOnlyDuringAStrike) {
    ASSERT_EQ(Hero().GetActiveTrails().size(), 1u);
    Mirefold::Engine::TrailRendererComponent* trail = Hero().GetActiveTrails().front();
    EXPECT_EQ(trail, Hero().rightWeaponTrail);
    Mirefold::Engine::SpriteRenderer& blade = *Hero().rightWeaponSr;
    // As a child of the blade's picture the trail moves and turns with it and needs no following
    // of its own.
    EXPECT_EQ(trail->GetSceneObject()->GetParent(), blade.GetSceneObject());
    // The picture has no border: the middle of its inner box is the middle of the picture.
    const Mirefold::Engine::Sprite& sprite = blade.GetSprite();
    const Mirefold::Engine::Vector2 size = sprite.GetWorldSize();
    // The pivot is a fraction of the picture, so (0.5 - pivot) times the size leads from the pivot
    // to the middle. A pivot at the bottom centre of a picture 2 high gives (0, 1), which is then
    // turned into a world position.
    const Mirefold::Engine::Vector3 middle = blade.GetTransform().TransformPoint(
        {(0.5f - sprite.pivot.x) * size.x, (0.5f - sprite.pivot.y) * size.y, 0.0f});
    const Mirefold::Engine::Vector3 at = trail->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, middle.x, 1e-3f);
    EXPECT_NEAR(at.y, middle.y, 1e-3f);
    EXPECT_FALSE(trail->IsEmitting());
    Tap(1);
    // After two frames the strike is still running, so this is the time at which the trail has to
    // emit.
    world.RunFrames(2);
    EXPECT_TRUE(trail->IsEmitting());
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    EXPECT_FALSE(trail->IsEmitting());
    EXPECT_TRUE(trail->IsVisible()) << "it fades out instead of vanishing";
}

TEST_F(PlayerTest, TheTutorialEmptiesTheQueueAndAWaitForThePlayerStandsTheHeroUp) {
    Tap(1);
    // This frame turns the first tap into a strike; the two taps after it are queued.
    world.RunFrames(1);
    Tap(1);
    Tap(-1);
    ASSERT_EQ(Hero().GetQueuedInputCount(), 2u);
    // Only the waiting taps are dropped. The strike under way goes on, finds nobody and ends in
    // the stagger.
    world.Bus().Notify(ObserverEvent::Gameplay::OnClearInputQueue);
    EXPECT_EQ(Hero().GetQueuedInputCount(), 0u);
    ASSERT_TRUE(RunUntilState(PlayerState::Staggered, 12));
    // Two more frames give a tap left in the queue the chance to start a strike, which would raise
    // the count to 2.
    world.RunFrames(2);
    EXPECT_EQ(CountStates(PlayerState::Attacking), 1) << "the emptied taps strike nothing";

    // The tutorial ends the stagger within the notification itself; no frame runs before the
    // check.
    world.Bus().Notify(ObserverEvent::Gameplay::OnTutorialStarted);
    EXPECT_EQ(Hero().GetCurrentState(), PlayerState::Idle);
}

TEST_F(PlayerSwordTest, ASwordsStrikeThatLandsSwishesAndHitsAsAWeapon) {
    Spawn(1, 1.8f, Settings());
    world.RunFrames(1);
    const std::size_t mark = Mark();
    Tap(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Attacking, 3));
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    // The bare-handed strike above plays the same three steps with its own swish and hit sounds;
    // the weapon changes those two but not the sound of the death.
    EXPECT_EQ(Trace({"Sound_OnPlayGameplaySound"}, mark),
              (std::vector<std::string>{R"(Sound_OnPlayGameplaySound["WeaponSwish"])",
                                        R"(Sound_OnPlayGameplaySound["EnemyDeath"])",
                                        R"(Sound_OnPlayGameplaySound["WeaponHit"])"}));
}

TEST_F(PlayerRevolverTest, ARevolversShotThatLandsFiresAndHitsAsAGun) {
    // The same distance as in the shot test above, where an enemy at 2.5 is marked and hit.
    Spawn(1, 2.5f, Settings());
    world.RunFrames(1);
    const std::size_t mark = Mark();
    Tap(1);
    ASSERT_TRUE(RunUntilState(PlayerState::Attacking, 3));
    ASSERT_TRUE(RunUntilState(PlayerState::Idle, 12));
    // The shot is heard as the strike starts, and the hit sound follows the death, just as with
    // the other weapons.
    EXPECT_EQ(Trace({"Sound_OnPlayGameplaySound"}, mark),
              (std::vector<std::string>{R"(Sound_OnPlayGameplaySound["GunFire"])",
                                        R"(Sound_OnPlayGameplaySound["EnemyDeath"])",
                                        R"(Sound_OnPlayGameplaySound["GunHit"])"}));
}
