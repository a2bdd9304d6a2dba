/*
 * Drives a simulated run through RunWorld and checks how the game state moves from AutoPlay over
 * Starting and Started to GameOver, and when the rune shows. The tests steer it with notifications
 * on the world's bus and read the outcome from the manager, the recorder's entries and the rune
 * object. States that depend on a delay are reached only after enough frames have been run, so
 * tests about a started run first run past the start delay. RunFrames counts frames of a sixtieth
 * of a second, and RunUntil stops early once its condition holds.
 */
#include "Gameplay/Managers/GameManager.h"
#include "Meta/Savables/StageData.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/SceneObject.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Scenes::RunOptions;
using Mirefold::Kavo2::Testing::RunWorld;
using Mirefold::ObserverSystem::ObserverEvent;
namespace Engine = Mirefold::Engine;

namespace {

/// The index of the first event `id` at or after `from`; -1 when none.
int IndexOf(const RunWorld& world, std::string_view id, int from = 0) {
    const auto& events = world.recorder->entries;
    for (int i = from; i < static_cast<int>(events.size()); ++i) {
        if (events[i].identifier == id) return i;
    }
    return -1;
}

}  // namespace

TEST(GameManager, TheDemonstrationGivesWayToARunThatStartsASecondLater) {
    RunWorld world;
    ASSERT_EQ(world.Game().GetState(), GameState::AutoPlay);

    world.Bus().Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    EXPECT_EQ(world.Game().GetState(), GameState::Starting);
    // The search for the state change begins at the sound's entry, so it succeeds only if the
    // change was recorded after the sound.
    const int starting = IndexOf(world, ObserverEvent::Gameplay::OnGameStateChanged,
                                 IndexOf(world, "Sound_OnPlayGameplaySound"));
    ASSERT_GE(starting, 0);
    EXPECT_EQ(world.recorder->entries[IndexOf(world, "Sound_OnPlayGameplaySound")].arguments,
              "[\"GameStarted\"]");

    // 59 frames are about 0.98 s, just short of the delay; the two that follow bring it to about
    // 1.02 s.
    world.RunFrames(59);
    EXPECT_EQ(world.Game().GetState(), GameState::Starting) << "one second has not passed yet";
    world.RunFrames(2);
    ASSERT_EQ(world.Game().GetState(), GameState::Started);
    const int reset = IndexOf(world, ObserverEvent::ResetGameplayInputBlock);
    // Starting at the reset skips portal events recorded earlier, which would otherwise say
    // nothing about this run's order.
    const int portalFull = IndexOf(world, ObserverEvent::Gameplay::OnPortalHpChanged, reset);
    ASSERT_GE(reset, 0);
    EXPECT_GT(portalFull, reset) << "the input block is cleared before the portal comes alive";
}

TEST(GameManager, ARunCannotStartAgainBeforeTheMenuHasReturnedToTheDemonstration) {
    RunWorld world({.start = RunOptions::Start::Run});
    // 1.5 s is 90 frames, half a second beyond the start delay, so the run is surely in Started.
    world.RunSeconds(1.5f);
    ASSERT_EQ(world.Game().GetState(), GameState::Started);
    world.Bus().Notify(ObserverEvent::Gameplay::OnGiveUp);
    ASSERT_EQ(world.Game().GetState(), GameState::GameOver);

    // In GameOver a request for gameplay changes nothing. The main menu has to begin first; only
    // then does the same request lead to Starting.
    world.Bus().Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    EXPECT_EQ(world.Game().GetState(), GameState::GameOver);
    world.Bus().Notify(ObserverEvent::OnMetaStateBegin::MainMenu);
    world.Bus().Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    EXPECT_EQ(world.Game().GetState(), GameState::Starting);
}

TEST(GameManager, EachEndingReportsItsProgressAndDelayOnce) {
    // One way for a run to end: the event that triggers it and the exact argument text of the
    // single game-over notification, with the progress second and the delay third.
    struct Case {
        const char* trigger;
        const char* expected;
    };
    // Giving up and dying report the portal's progress (untouched: 0); destroying it reports 1.
    const Case cases[] = {
        {"Gameplay_OnGiveUp", "[false,0,0]"},
        {"Gameplay_OnPlayerStateChanged", "[false,0,2.2]"},
        {"Gameplay_OnPortalDestroyed", "[false,1,1]"},
    };
    for (const Case& c : cases) {
        // Each case needs its own world, because a run that has ended stays in GameOver and would
        // ignore the next trigger.
        RunWorld world({.start = RunOptions::Start::Run});
        world.RunSeconds(1.5f);
        ASSERT_EQ(world.Game().GetState(), GameState::Started);
        // The trigger is sent twice. The second one arrives when the run is already over, and the
        // count of one below shows that it is ignored.
        for (int repeat = 0; repeat < 2; ++repeat) {
            // This event carries the hero's new state, and Dead is the one that ends the run; the
            // other two triggers carry no arguments.
            if (std::string_view(c.trigger) == "Gameplay_OnPlayerStateChanged") {
                world.Bus().Notify(c.trigger, Mirefold::Kavo2::Gameplay::PlayerState::Dead);
            } else {
                world.Bus().Notify(c.trigger);
            }
        }
        EXPECT_EQ(world.Game().GetState(), GameState::GameOver) << c.trigger;
        const auto overs = world.Events(ObserverEvent::Gameplay::OnGameOverUI);
        ASSERT_EQ(overs.size(), 1u) << c.trigger << ": a run ends once";
        EXPECT_EQ(overs[0].arguments, c.expected) << c.trigger;
    }
}

TEST(GameManager, OtherHeroStatesDoNotEndTheRun) {
    RunWorld world({.start = RunOptions::Start::Run});
    world.RunSeconds(1.5f);
    // Dying matters most here: a revive can still bring the hero back from it, so the run must go
    // on until he is Dead.
    for (auto state :
         {Mirefold::Kavo2::Gameplay::PlayerState::Idle, Mirefold::Kavo2::Gameplay::PlayerState::Dying,
          Mirefold::Kavo2::Gameplay::PlayerState::Staggered}) {
        world.Bus().Notify(ObserverEvent::Gameplay::OnPlayerStateChanged, state);
    }
    EXPECT_EQ(world.Game().GetState(), GameState::Started);
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnGameOverUI), 0u);
}

TEST(GameManager, TheRuneIsReachedUpToSixTenthsBeyondTheStrikesEndAndNeverBehindTheHero) {
    RunWorld world({.start = RunOptions::Start::Run});
    world.RunSeconds(1.5f);
    auto& game = world.Game();
    ASSERT_NE(game.runeObject, nullptr);
    // Even a strike that ends at 100 reaches nothing while the rune is inactive.
    EXPECT_FALSE(game.WillHitRune(1, 100.0f)) << "no rune on the street yet";

    // Show the rune, then put it where the case needs it.
    world.RunUntil([&] { return game.IsRuneActive(); }, 60 * 12);
    ASSERT_TRUE(game.IsRuneActive());
    // The numbers in the cases are offsets from this position, so they hold wherever the hero
    // stands.
    const float heroX = world.Hero().GetTransform().GetPosition().x;
    // `runeX` and `end` are offsets from the hero, and `side` is the direction of the strike.
    struct Case {
        float runeX;
        int side;
        float end;
        bool reached;
    };
    // A strike to the right that ends at 10 reaches as far as 10.6, so a rune at 10.5 counts and
    // one at 10.7 does not. A rune at -1 lies behind the hero and is refused even when the end is
    // at -5. The last two cases mirror the limit to the left, at -10.6.
    const Case cases[] = {
        {10.5f, 1, 10.0f, true},  {10.7f, 1, 10.0f, false},   {-1.0f, 1, 10.0f, false},
        {-1.0f, 1, -5.0f, false}, {-10.5f, -1, -10.0f, true}, {-10.7f, -1, -10.0f, false},
    };
    for (const Case& c : cases) {
        game.runeObject->GetTransform().SetPosition({heroX + c.runeX, 0.0f, 0.0f});
        EXPECT_EQ(game.WillHitRune(c.side, heroX + c.end), c.reached) << c.runeX << " side " << c.side;
    }
}

TEST(GameManager, TheFirstRuneWaitsForThreeSecondsOfRunAndTheCooldownAndAStruckOneComesBackAtOnce) {
    RunWorld world({.start = RunOptions::Start::Run});
    // 1.05 s is just past the start delay, so the wait measured below begins almost with the run
    // itself.
    world.RunSeconds(1.05f);
    auto& game = world.Game();
    ASSERT_EQ(game.GetState(), GameState::Started);
    const float cooldown = game.runeSettings->cooldown;
    // Both waits have to be over, so the longer one decides: with a delay of 3 s and a cooldown of
    // 5 s the first rune would show after 5 s.
    const float firstAt = std::max(Mirefold::Kavo2::Gameplay::GameManager::RuneStartDelay, cooldown);
    // Some 0.05 s of the run have already passed, so this stops about 0.15 s before the rune is
    // due; the next 0.4 s carry the run well past that moment.
    world.RunSeconds(firstAt - 0.2f);
    EXPECT_FALSE(game.IsRuneActive());
    world.RunSeconds(0.4f);
    ASSERT_TRUE(game.IsRuneActive());

    // The position is copied before the hit, because the struck rune shows again at once in a new
    // place while the event must report the old one.
    const Engine::Vector3 old = game.runeObject->GetTransform().GetPosition();
    game.OnRuneHit();
    const auto hits = world.Events(ObserverEvent::Gameplay::OnRuneHit);
    ASSERT_EQ(hits.size(), 1u);
    std::string expected;
    // The expected text is built from the old position with the trace's own formatting, so the
    // test does not depend on how a vector is written out.
    Mirefold::ObserverSystem::AppendTraceArguments(expected, old);
    EXPECT_EQ(hits[0].arguments, expected) << "the old place";
    EXPECT_TRUE(game.IsRuneActive()) << "a struck rune shows again at once";
    const float distance = std::abs(game.GetRunePosition() - world.Hero().GetTransform().GetPosition().x);
    // The new place is drawn on either side of the hero, so the absolute distance is compared; the
    // small margin absorbs float rounding at the limits.
    EXPECT_GE(distance, game.runeSettings->minDistance - 1e-4f);
    EXPECT_LE(distance, game.runeSettings->maxDistance + 1e-4f);
}

TEST(GameManager, ARuneStruckOnceTheRunHasEndedCountsForNothingAndShowsNoRune) {
    RunWorld world({.start = RunOptions::Start::Run});
    auto& game = world.Game();
    ASSERT_TRUE(world.RunUntil([&] { return game.IsRuneActive(); }, 60 * 30));
    world.Bus().Notify(ObserverEvent::Gameplay::OnPortalDestroyed);  // the winning kill
    ASSERT_EQ(game.GetState(), GameState::GameOver);
    // The order matters: the run is over before the hit arrives, so the hit is neither announced
    // nor followed by a new rune.
    game.OnRuneHit();  // ... took the rune with it
    EXPECT_EQ(world.Count(ObserverEvent::Gameplay::OnRuneHit), 0u);
    EXPECT_FALSE(game.IsRuneActive());
}

TEST(GameManager, ATrialShowsNoRune) {
    RunWorld world({.start = RunOptions::Start::Run, .trial = true});
    // Longer than the 12 s within which an ordinary run above must show its rune, so the absence
    // is not just a matter of waiting.
    world.RunSeconds(15.0f);
    EXPECT_TRUE(world.Game().GetSubStageSettings()->IsTrial());
    EXPECT_FALSE(world.Game().IsRuneActive());
}

TEST(GameManager, TheDemonstrationPlaysTheAutoplayStage) {
    RunWorld world;
    ASSERT_NE(world.Game().GetSubStageSettings(), nullptr);
    EXPECT_EQ(world.Game().GetSubStageSettings()->GetName(), "Autoplay");
}
