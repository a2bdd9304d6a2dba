/*
 * Drives the portal through a run by two routes, events sent over the bus (kills, boss hits, rune
 * hits) and direct calls that change hit points or the gauge, then checks its getters against what
 * it announced. The event log and the list of dealt damage are shared by the whole test and keep
 * growing, so a test clears them right before the step it wants to measure. A gauge that reaches
 * 100 fires a blast, which costs hit points in turn, so many cases choose their start values to
 * provoke a blast or to keep one out.
 */
#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/EnemyPoolManager.h"
#include "Gameplay/PortalManager.h"
#include "RemoteSettings/EnemySettings.h"
#include "engine/Core/Log.h"
#include "engine/Core/Templates.h"
#include "game/Gameplay/RunTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using Enums::DamageType;
using Enums::GameState;
using ObserverSystem::Handler;
using ObserverSystem::ObserverEvent;
using Testing::DealtDamage;
using Testing::WithinSpread;

// Only adds shorthands; the bus, portal, log and damage list that the tests use come from RunTest.
class PortalManagerTest : public Testing::RunTest {
protected:
    // Goes over the bus and not straight to the portal, so it also shows whether the portal is
    // still listening.
    void Rune(Engine::Vector3 position) { bus->Notify(ObserverEvent::Gameplay::OnRuneHit, position); }
    /// Deals damage until the portal's hit points are set to `hp` exactly.
    void SetHp(double hp) { portal->ChangeCurrentHp(hp - portal->GetCurrentHp()); }
    // Picks blasts out of the damage list by their Rune type. Kills and boss hits are reported as
    // Enemy damage, so they never count as blasts here.
    std::vector<DealtDamage> RuneDamage() const {
        std::vector<DealtDamage> blasts;
        for (const DealtDamage& hit : damage) {
            if (hit.type == DamageType::Rune) blasts.push_back(hit);
        }
        return blasts;
    }
};

TEST_F(PortalManagerTest, EnablingFillsThePortalEmptiesTheGaugeAndAnnouncesBoth) {
    StartRun(1000);
    // The order matters here: hit points and gauge are announced while enabling, and the state
    // change to Started comes last.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"Gameplay_PortalHpChanged[1000,1000]",
                                                      "Gameplay_OnPortalStaggerChanged[0,100]",
                                                      "Gameplay_OnGameStateChanged[\"Started\"]"}));
    Kill();
    portal->ChangeCurrentStaggerFill(30.0f);
    ASSERT_LT(portal->GetCurrentHp(), 1000.0);

    log->Clear();
    portal->Enable(SubStage(400));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"Gameplay_PortalHpChanged[400,400]",
                                                      "Gameplay_OnPortalStaggerChanged[0,100]"}));
    EXPECT_FALSE(portal->IsGameOngoing()) << "a new run takes damage once it is announced as started";
    EXPECT_FLOAT_EQ(portal->GetProgress(), 0.0f);

    // Enabling alone does not let damage through; the portal has to hear the Started state first.
    // A kill that the portal heard twice would show up as two entries in the damage list.
    SetState(GameState::Started);
    damage.clear();
    Kill();
    EXPECT_EQ(damage.size(), 1u) << "enabling twice listens once";
}

TEST_F(PortalManagerTest, DamageCountsOnlyWhileTheRunIsStartedAndTheRunsEventsOnlyWhileEnabled) {
    portal->Enable(SubStage(1000));
    struct Step {
        const char* what;
        GameState state;
        bool damages;
    };
    // The steps share one portal and run in order. Started appears twice to show that damage comes
    // back after a GameOver that did not disable the portal.
    const Step steps[] = {{"starting", GameState::Starting, false},
                          {"started", GameState::Started, true},
                          {"over", GameState::GameOver, false},
                          {"started again", GameState::Started, true},
                          {"demonstration", GameState::AutoPlay, false}};
    for (const Step& step : steps) {
        SetState(step.state);
        // Each kill leaves 50 in the gauge. Without emptying it, the next step's kill would reach
        // 100 and blast, which would spoil both the damage count and the expected fill. The change
        // of -100 is cut off at zero.
        portal->ChangeCurrentStaggerFill(-100.0f);  // no blast in the way
        damage.clear();
        // Hit points are not refilled between steps, so each step compares with its own starting
        // value and not with 1000.
        const double before = portal->GetCurrentHp();
        Kill();
        EXPECT_EQ(damage.size(), step.damages ? 1u : 0u) << step.what;
        EXPECT_EQ(portal->GetCurrentHp() < before, step.damages) << step.what;
        EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 50.0f)
            << step.what << ": the gauge fills all the same";
    }

    // Started is set first so that the state cannot be what blocks the damage below; only Disable
    // can.
    SetState(GameState::Started);
    portal->Disable();
    // A disabled portal must not come back to life through a state change. The log is cleared
    // after this, so the counts below cover only the three events and the direct call.
    SetState(GameState::Started);
    log->Clear();
    Kill();
    Rune({1.0f, 1.0f, 0.0f});
    bus->Notify(ObserverEvent::Gameplay::OnBossHit);
    portal->DealDamage(100.0, DamageType::Skill, true, false);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalHpChanged), 0);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalStaggerChanged), 0);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnDealDamage), 0);
}

TEST_F(PortalManagerTest, AKillDealsAboutThePowerACriticalOneMoreAndBothShowTheirNumber) {
    for (const bool crit : {false, true}) {
        SCOPED_TRACE(crit ? "critical" : "normal");
        // Starting a new run in each pass refills the portal and empties the gauge. Otherwise the
        // 50 left by the first kill would let the second one set off a blast, and the damage list
        // would hold more than one entry.
        StartRun(1000);
        damage.clear();
        Kill(crit);
        ASSERT_EQ(damage.size(), 1u);
        const DealtDamage& hit = damage[0];
        // The amount is random within a spread around the expected value, so the checks on hit
        // points and progress below use the reported amount and not Power().
        EXPECT_TRUE(WithinSpread(hit.amount, Power() * (crit ? 1.0 + CritDamageBonus : 1.0)));
        EXPECT_EQ(hit.type, DamageType::Enemy);
        EXPECT_EQ(hit.crit, crit);
        EXPECT_TRUE(hit.showFloatingText);
        EXPECT_DOUBLE_EQ(portal->GetCurrentHp(), 1000.0 - hit.amount);
        // Progress is the part of the maximum already lost, so it rises from 0 to 1 as the portal
        // falls.
        EXPECT_FLOAT_EQ(portal->GetProgress(), static_cast<float>(hit.amount / 1000.0));
    }
}

TEST_F(PortalManagerTest, ABossHitDealsItsKillHitAndAShareOfABlastWithoutANumber) {
    StartRun(1000);
    // One event gives two entries in a fixed order: first the same hit a kill would deal, with its
    // number shown, then the silent share that is scaled by the blast bonus and BlastFill.
    bus->Notify(ObserverEvent::Gameplay::OnBossHit);
    ASSERT_EQ(damage.size(), 2u) << "the lanes report the boss hit as a portal hit too";
    EXPECT_TRUE(WithinSpread(damage[0].amount, Power()));
    EXPECT_TRUE(damage[0].showFloatingText);
    const DealtDamage& share = damage[1];
    EXPECT_TRUE(WithinSpread(share.amount, Power() * BlastDamageBonus * BlastFill / 20.0));
    EXPECT_EQ(share.type, DamageType::Enemy);
    EXPECT_FALSE(share.crit);
    EXPECT_FALSE(share.showFloatingText);
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 0.0f) << "a boss hit does not feed the gauge";
}

TEST_F(PortalManagerTest, EveryFullHundredOfTheGaugeBlastsOnceAndTheRestStays) {
    // `rest` is what stays in the gauge after the blasts. For 90 + 230 = 320 that is three blasts
    // and 20 left over; for 30 - 80 the gauge stops at 0 and does not go to -50.
    struct Case {
        float start;
        float delta;
        int blasts;
        float rest;
    };
    const Case cases[] = {{0.0f, 99.5f, 0, 99.5f},  {50.0f, 50.0f, 1, 0.0f},  {90.0f, 230.0f, 3, 20.0f},
                          {20.0f, 580.0f, 6, 0.0f}, {30.0f, -80.0f, 0, 0.0f}, {99.0f, 1.5f, 1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        // The maximum is far above what a few blasts take, so the portal cannot fall midway and
        // cut the series short.
        StartRun(1e9);
        // Each start value is below 100, so this sets the gauge without a blast, and the clears
        // that follow leave only the effects of the second change.
        portal->ChangeCurrentStaggerFill(c.start);
        log->Clear();
        damage.clear();
        portal->ChangeCurrentStaggerFill(c.delta);

        const auto blasts = RuneDamage();
        // An assertion, because the loop below would check nothing if the list were wrongly empty.
        ASSERT_EQ(static_cast<int>(blasts.size()), c.blasts);
        for (const DealtDamage& blast : blasts) {
            EXPECT_TRUE(WithinSpread(blast.amount, Power() * BlastDamageBonus));
            EXPECT_TRUE(blast.showFloatingText);
            EXPECT_FALSE(blast.crit);
        }
        // The stagger event and its sound go out once per change of the gauge, however many blasts
        // it holds: six blasts at 20 + 580 still give one of each. With `once` at 0 the expected
        // list of sounds is empty.
        const int once = c.blasts > 0 ? 1 : 0;
        EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalStaggered), once);
        EXPECT_EQ(log->ArgumentsOf(ObserverEvent::Sound::OnPlayGameplaySound),
                  std::vector<std::string>(once, "[\"PortalStaggered\"]"));
        EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), c.rest);
        EXPECT_EQ(log->entries.back().identifier, ObserverEvent::Gameplay::OnPortalStaggerChanged)
            << "the gauge is announced last, after the blasts";
    }
}

TEST_F(PortalManagerTest, AKillFeedsTheGaugeByAFractionOfTheBlastFillAndARuneByAllOfIt) {
    StartRun(1e9);
    Kill();
    // A kill adds the blast fill divided by 1.2, which is 60 / 1.2 = 50 here.
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 50.0f);
    // The second argument marks the kill as instant. Blasts kill enemies this way, so if such
    // kills fed the gauge, one blast could help set off the next.
    bus->Notify(ObserverEvent::Gameplay::OnEnemyDeath, -1, true, false);
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 50.0f) << "an instant kill feeds nothing";
    Kill();
    EXPECT_EQ(RuneDamage().size(), 1u) << "the second kill of 60 / 1.2 fills the gauge";
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 0.0f);

    portal->ChangeCurrentStaggerFill(90.0f);
    // Raises the fill of a rune from 60 to 230, so 90 + 230 = 320 gives three blasts and leaves
    // 20.
    BuffManager::GainBuff(Enums::Stat::BlastFill, 170.0f);
    log->Clear();
    damage.clear();
    Rune({2.0f, 1.5f, -1.0f});
    EXPECT_EQ(RuneDamage().size(), 3u);
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 20.0f);
    const std::vector<std::string> lines = log->Lines();
    // Guards the index below, as reading lines[1] from a shorter log would be undefined.
    ASSERT_GE(lines.size(), 2u);
    // The position for the numbers is the rune's with y lowered by 0.6, from 1.5 to 0.9. The
    // OnStaggerFill event checked below carries the rune's own position unchanged.
    EXPECT_EQ(lines[1], "Gameplay_OnDamageContextPosition[[2,0.9,-1]]")
        << "the rune's damage numbers appear below it";
    EXPECT_EQ(lines.back(), "Gameplay_OnStaggerFill[[2,1.5,-1]]")
        << "the rune's projectile flies after the gauge is set";
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalStaggered), 1);
}

TEST_F(PortalManagerTest, HitPointsStayWithinZeroAndTheMaximumAndEveryChangeToZeroSaysDestroyed) {
    StartRun(1000);
    struct Step {
        double delta;
        double hp;
        bool destroyed;
    };
    // Each step starts from the result of the one before: 600 + 1000 is capped at 1000, and 0 - 5
    // stays at 0. A change of 0 at zero hit points still announces the destruction again, so
    // listeners must cope with hearing it more than once.
    const Step steps[] = {{-400.0, 600.0, false}, {+1000.0, 1000.0, false}, {-1000.0, 0.0, true},
                          {-5.0, 0.0, true},      {0.0, 0.0, true},         {+1.0, 1.0, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.delta);
        log->Clear();
        portal->ChangeCurrentHp(step.delta);
        EXPECT_EQ(portal->GetCurrentHp(), step.hp);
        EXPECT_EQ(log->ArgumentsOf(ObserverEvent::Gameplay::OnPortalHpChanged),
                  std::vector<std::string>{"[" + std::to_string(static_cast<int>(step.hp)) + ",1000]"});
        EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), step.destroyed ? 1 : 0);
    }

    log->Clear();
    // The last step left 1 hit point, so nearly all of this damage is surplus, yet the report
    // carries the full amount. The bound of 4000 leaves room for the random spread around 5000.
    portal->DealDamage(5000.0, DamageType::Skill, true, false);
    EXPECT_EQ(portal->GetCurrentHp(), 0.0);
    EXPECT_FLOAT_EQ(portal->GetProgress(), 1.0f);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), 1);
    // The list was not cleared after the steps above, so a single entry also shows that
    // ChangeCurrentHp does not report damage by itself.
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_GT(damage[0].amount, 4000.0) << "the report is the damage dealt, not the hit points lost";
}

TEST_F(PortalManagerTest, ANegativeMaximumIsLoggedAndLeavesAPortalWithoutHitPointsThatFallsAtTheFirstHit) {
    // Has to exist before the run starts, because the error is logged while the portal is being
    // enabled.
    Engine::LogCapture capture;
    StartRun(-50);
    ASSERT_EQ(capture.GetErrors().size(), 1u);
    EXPECT_NE(capture.GetErrors()[0].find("negative"), std::string::npos) << capture.GetErrors()[0];
    EXPECT_EQ(log->ArgumentsOf(ObserverEvent::Gameplay::OnPortalHpChanged),
              std::vector<std::string>{"[0,0]"});
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), 0)
        << "nothing falls before the run starts";
    // With a maximum of 0 the progress counts as complete once a run has been set up. Before the
    // first run the maximum is 0 as well, but the progress is 0.
    EXPECT_FLOAT_EQ(portal->GetProgress(), 1.0f);

    Kill();
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), 1);
    EXPECT_EQ(portal->GetCurrentHp(), 0.0);
}

TEST_F(PortalManagerTest, OnceAFallenPortalEndsTheRunTheRemainingBlastsOfAnOverflowAreDropped) {
    // As the run control does: the fallen portal ends the run, which disables it.
    bus->Subscribe(ObserverEvent::Gameplay::OnPortalDestroyed,
                   Handler<>::Bind(this, 2, [this] { portal->Disable(); }));
    StartRun(1);
    log->Clear();
    damage.clear();
    portal->ChangeCurrentStaggerFill(520.0f);
    // The change of 520 is worth five blasts. The first one takes the single hit point, the
    // handler disables the portal in the middle of the series, and the other four are not dealt.
    EXPECT_EQ(RuneDamage().size(), 1u);
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalDestroyed), 1) << "the run is ended once";
    EXPECT_EQ(log->Count(ObserverEvent::Gameplay::OnPortalStaggered), 1);
    // The gauge still pays for all five hundreds, dropped blasts included: 520 - 500 = 20.
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 20.0f);
}

TEST_F(PortalManagerTest, ProgressIsNothingBeforeTheFirstRun) {
    EXPECT_FLOAT_EQ(portal->GetProgress(), 0.0f);
    EXPECT_EQ(portal->GetMaxHp(), 0.0);
    // A missing stage is refused with an exception and not treated as an empty one.
    EXPECT_THROW(portal->Enable(nullptr), std::invalid_argument);
}

/// Lanes that spawn a plain enemy on the left and a boss on the right, from bare enemies.
class PortalBlastTest : public PortalManagerTest {
protected:
    // The base fixture is built first, so the services and the EnemyManager instance already exist
    // here. The template is registered before the pool is given its name.
    PortalBlastTest() {
        Engine::Templates::Register("Tests/Enemy",
                                    [](Engine::SceneObject& root) { root.AddComponent<Enemy>(); });
        auto& pool = services->AddComponent<EnemyPoolManager>();
        pool.enemyTemplate = "Tests/Enemy";
        EnemyManager::instance->enemyPoolManager = &pool;
    }
};

TEST_F(PortalBlastTest, ABlastKillsEveryEnemyButTheBossInstantly) {
    // The same stage goes to the enemy manager and the portal, which is why the run is set up by
    // hand here and not through StartRun.
    auto stage = SubStage(1e9);
    auto boss = std::make_shared<RemoteSettings::EnemySettings>();
    boss->boss = true;
    // Only the right side's settings carry the boss flag; the left ones keep their defaults.
    stage->leftEnemyOverrides.emplace(0, std::make_shared<RemoteSettings::EnemySettings>());
    stage->rightEnemyOverrides.emplace(0, boss);
    EnemyManager::instance->InitializeStage(stage);
    portal->Enable(stage);
    SetState(GameState::Started);
    engine.RunFrames(1);  // one spawn on each side
    // Stops further spawns, so that the left lane can only be empty afterwards because the blast
    // cleared it.
    EnemyManager::instance->ToggleSpawning(false);
    ASSERT_EQ(EnemyManager::instance->GetLane(-1).size(), 1u);
    ASSERT_TRUE(EnemyManager::instance->IsEnemyBoss(1));

    log->Clear();
    damage.clear();
    // Exactly one blast. The single damage entry expected below is the blast itself, and a gauge
    // left at 0 shows that the dead enemy gave nothing back.
    portal->ChangeCurrentStaggerFill(100.0f);
    EXPECT_TRUE(EnemyManager::instance->GetLane(-1).empty());
    EXPECT_TRUE(EnemyManager::instance->IsEnemyBoss(1)) << "the boss is spared";
    EXPECT_EQ(log->ArgumentsOf(ObserverEvent::Gameplay::OnEnemyDeath),
              std::vector<std::string>{"[-1,true,false]"});
    EXPECT_EQ(damage.size(), 1u) << "an instant kill neither hits the portal nor feeds the gauge";
    EXPECT_FLOAT_EQ(portal->GetCurrentStaggerFill(), 0.0f);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
