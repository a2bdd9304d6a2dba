/*
 * Tests pausing and resuming a run: what opens the pause popup, what it freezes, and how the
 * countdown gives control back. The popup sets the time scale to 0 and blocks gameplay input, then
 * restores both when the countdown ends or the player gives up. The world's recorder keeps the
 * input block toggles in order, so comparing the whole list also catches a doubled pause. Waits of
 * 3.2 s are a little longer than the three-second countdown.
 */
#include "UI/Popups/PausePopup.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Time.h"
#include "engine/Scene/InputSystem.h"
#include "engine/UI/Label.h"
#include "game/UI/Gameplay/HudWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mirefold::Engine::Time;
using Mirefold::Kavo2::Testing::HudTest;
using Mirefold::Kavo2::UI::Gameplay::PausePopup;

namespace {

class PausePopupTest : public HudTest {
protected:
    PausePopup& Popup() { return *Hud().pausePopup; }
    // The full history of toggles since the world was made, oldest first: "[true]" for a block,
    // "[false]" for its release.
    std::vector<std::string> Blocks() { return world.recorder->ArgumentsOf("ToggleGameplayInputBlock"); }
    std::string Count() { return Popup().countTmp->GetText(); }
};

TEST_F(PausePopupTest, PauseFreezesTheRunAndResumingCountsThreeTwoOneBeforeItMovesAgain) {
    Click("Hud/Pause");
    ASSERT_TRUE(Popup().GetIsOpen());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"[true]"}));
    EXPECT_FALSE(Popup().countTmp->GetSceneObject()->IsActiveSelf());
    EXPECT_NE(Popup().chapterTmp->GetText(), "");

    Click("Popups/PausePopup/Content/Frame/Buttons/Resume");
    EXPECT_TRUE(Popup().IsCountingDown());
    EXPECT_TRUE(Popup().countTmp->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(Count(), "3");
    // The game's time scale is still 0 here, so the countdown has to run on unscaled time;
    // otherwise it would stay at 3.
    world.RunSeconds(1.0f);
    EXPECT_EQ(Count(), "2");
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    world.RunSeconds(1.0f);
    EXPECT_EQ(Count(), "1");
    // The waits add up to 3.1 s, just past the end of the third second.
    world.RunSeconds(1.1f);
    EXPECT_FALSE(Popup().GetIsOpen());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"[true]", "[false]"}));
}

TEST_F(PausePopupTest, GivingUpDuringTheCountdownDoesNothingAndGivingUpEndsTheRunAtOnce) {
    Time::SetTimeScale(0.1f);  // slow motion when paused comes back after the countdown
    Popup().Open();
    // The second call must change nothing. If it stored the time scale again, it would store the
    // frozen 0, and the run would come back at 0 instead of 0.1.
    Popup().Open();
    Popup().OnContinue();
    Popup().OnGiveUp();
    EXPECT_EQ(world.Count("Gameplay_OnGiveUp"), 0u);
    world.RunSeconds(3.2f);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.1f);
    // Back to normal speed, so that the next pause stores 1 and giving up can be seen to restore
    // it.
    Time::SetTimeScale(1.0f);

    Popup().Open();
    // Gives the popup time to open before its button is clicked.
    world.RunSeconds(0.3f);
    Click("Popups/PausePopup/Content/Frame/Buttons/GiveUp");
    // Counted from the start of the test, so this 1 also confirms that the call during the
    // countdown was ignored.
    EXPECT_EQ(world.Count("Gameplay_OnGiveUp"), 1u);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(Blocks().back(), "[false]");
    // The run ends with the end-of-run popup, tappable at once.
    ASSERT_TRUE(Hud().endGamePopup->GetIsOpen());
    EXPECT_EQ(WhyNotClickable("Popups/EndGamePopup/Content/Details/Claim"), "");
}

TEST_F(PausePopupTest, LosingTheWindowsFocusPausesAStartedRunOnce) {
    Mirefold::Engine::Engine::Current().NotifyApplicationFocus(false);
    world.RunFrames(1);
    ASSERT_TRUE(Popup().GetIsOpen());
    // A second reason to pause while already paused: the block list below must still hold a single
    // entry.
    Mirefold::Engine::Engine::Current().NotifyApplicationPause(true);
    // Getting the focus back must not resume the run; that is left to the player.
    Mirefold::Engine::Engine::Current().NotifyApplicationFocus(true);
    world.RunSeconds(1);
    EXPECT_TRUE(Popup().GetIsOpen()) << "only the popup resumes";
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"[true]"}));
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    Popup().OnContinue();
    world.RunSeconds(3.2f);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST_F(PausePopupTest, TheControllerInUseGoingPausesTheRunButNotOverTheReviveOffer) {
    auto& input = Mirefold::Engine::InputSystem::Get();
    // Frames fed as the controller backend feeds them: pad 4 connects and presses, later it goes.
    const auto feed = [&](auto events) {
        input.BeginFrame([&](Mirefold::Engine::InputState& state) {
            state.BeginFrame();
            events(state);
        });
        world.RunFrames(1);
    };
    // Pressing and releasing a button makes pad 4 the one in use, since it is the loss of the
    // controller in use that pauses.
    const auto connectAndUse = [](Mirefold::Engine::InputState& state) {
        state.OnGamepadConnected(4);
        state.OnGamepadButton(Mirefold::Engine::GamepadButton::X, true, 4);
        state.OnGamepadButton(Mirefold::Engine::GamepadButton::X, false, 4);
    };
    const auto disconnect = [](Mirefold::Engine::InputState& state) { state.OnGamepadDisconnected(4); };

    feed(connectAndUse);
    feed(disconnect);
    ASSERT_TRUE(Popup().GetIsOpen());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.0f);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"[true]"}));
    Popup().OnContinue();
    world.RunSeconds(3.2f);
    // The pause has to be fully over first, or the check after the revive offer would see this
    // popup still open.
    ASSERT_FALSE(Popup().GetIsOpen());

    // The revive offer already holds the run still; its own answer decides what comes next.
    Bus().Notify(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnRevivePopup);
    world.RunFrames(1);
    ASSERT_TRUE(Hud().revivePopup->GetIsOpen());
    // Pad 4 was disconnected above, so it is connected and used again to make its loss count once
    // more.
    feed(connectAndUse);
    feed(disconnect);
    EXPECT_FALSE(Popup().GetIsOpen());

    // Declined, the hero dies and the run ends: nothing pauses any more.
    Click("Popups/RevivePopup/Content/Body/Decline");
    world.RunSeconds(1.0f);
    feed(connectAndUse);
    feed(disconnect);
    EXPECT_FALSE(Popup().GetIsOpen());
    // The run is no longer started, which is why the last disconnection pauses nothing.
    EXPECT_FALSE(world.Game().IsGameStarted());
}

TEST_F(PausePopupTest, EscapePausesAStartedRunAndASecondEscapeResumesIt) {
    auto& input = Mirefold::Engine::InputSystem::Get();
    input.InjectKeyPress(Mirefold::Engine::Key::Escape);
    world.RunFrames(2);
    ASSERT_TRUE(Popup().GetIsOpen());
    EXPECT_FALSE(Popup().IsCountingDown());
    world.RunSeconds(0.3f);
    input.InjectKeyPress(Mirefold::Engine::Key::Escape);
    world.RunFrames(2);
    // The second Escape starts the countdown; it does not close the popup at once.
    EXPECT_TRUE(Popup().IsCountingDown()) << "the back resumes, it does not pause again";
    world.RunSeconds(3.2f);
    EXPECT_FALSE(Popup().GetIsOpen());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
}

// Passes an empty argument to the base fixture, where PausePopupTest uses its default, to get a
// world in which pausing is still locked.
class PauseBeforeTheFirstLessonTest : public HudTest {
protected:
    PauseBeforeTheFirstLessonTest() : HudTest({}) {}
};

TEST_F(PauseBeforeTheFirstLessonTest, PauseOpensNothingBeforeTheFirstLessonIsDone) {
    // Tries both ways in, a direct call and a lost focus. The time scale is checked as well,
    // because a refused popup must not leave the run frozen.
    Hud().pausePopup->Open();
    Mirefold::Engine::Engine::Current().NotifyApplicationFocus(false);
    world.RunFrames(1);
    EXPECT_FALSE(Hud().pausePopup->GetIsOpen());
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
}

}  // namespace
