/*
 * Checks the rules for remapping keys and gamepad buttons to actions. A change is tried on one
 * slot of one action and returns an outcome, plus the action in the way if there is a conflict; a
 * refused change leaves the bindings as they were. Clashes count only between actions of the same
 * context, so one key may serve both gameplay and the interface. The bindings are then read
 * against an InputState, which tells a press of this frame from a key still held.
 */
#include "engine/Input/InputBindings.h"
#include "engine/Input/KeyNames.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;
using Outcome = InputBindings::Outcome;

TEST(InputBindings, TheDefaultsNeverClashWithinAContext) {
    InputBindings bindings;
    for (std::size_t i = 0; i < InputBindings::ActionCount; ++i) {
        const auto action = static_cast<InputAction>(i);
        EXPECT_EQ(bindings.Set(action, bindings.Get(action)).outcome, Outcome::Unchanged)
            << InputBindings::GetActionName(action);
    }
    // Escape both pauses a run and goes back on the interface: different contexts.
    EXPECT_EQ(bindings.FindOwner(Key::Escape, InputContext::Gameplay), InputAction::Pause);
    EXPECT_EQ(bindings.FindOwner(Key::Escape, InputContext::Interface), InputAction::Back);
}

TEST(InputBindings, AKeyOfAnotherActionOfTheContextIsRefusedNamingIt) {
    struct Case {
        InputAction action;
        Key key;
        Outcome outcome;
        // Count stands for "no action" here, and is expected whenever the outcome isn't a
        // conflict.
        InputAction with;
    };
    const Case cases[] = {
        {InputAction::Left, Key::D, Outcome::Conflict, InputAction::Right},
        {InputAction::Confirm, Key::Backspace, Outcome::Conflict, InputAction::Back},
        {InputAction::Left, Key::Enter, Outcome::Bound, InputAction::Count},  // Enter confirms elsewhere
        {InputAction::Pause, Key::F11, Outcome::Reserved, InputAction::Count},
        {InputAction::Left, Key::Left, Outcome::Unchanged, InputAction::Count},
    };
    for (const Case& c : cases) {
        // Fresh bindings for each case, so that an accepted change can't cause a conflict in the
        // next one.
        InputBindings bindings;
        const auto change = bindings.SetKey(c.action, 0, c.key);
        EXPECT_EQ(change.outcome, c.outcome) << GetKeyName(c.key);
        EXPECT_EQ(change.conflictWith, c.with) << GetKeyName(c.key);
        if (!change.IsAccepted()) {
            EXPECT_EQ(bindings, InputBindings::Defaults()) << GetKeyName(c.key);
        }
    }
}

TEST(InputBindings, RefusalsReadAsAClearMessage) {
    InputBindings bindings;
    const auto conflict = bindings.SetKey(InputAction::Left, 1, Key::D);
    EXPECT_EQ(InputBindings::DescribeRefusal(InputAction::Left, conflict, GetKeyName(Key::D)),
              "D is already bound to Right: unbind it there first");
    const auto button = bindings.SetButton(InputAction::Back, 0, GamepadButton::A);
    EXPECT_EQ(
        InputBindings::DescribeRefusal(InputAction::Back, button, GetGamepadButtonName(GamepadButton::A)),
        "A is already bound to Confirm: unbind it there first");
    // Back has a single button by default, so clearing it would leave the action out of reach on a
    // gamepad.
    const auto last = bindings.ClearButton(InputAction::Back, 0);
    EXPECT_EQ(InputBindings::DescribeRefusal(InputAction::Back, last, "B"),
              "Back needs at least one key and one button");
    EXPECT_EQ(
        InputBindings::DescribeRefusal(InputAction::Left, bindings.SetKey(InputAction::Left, 0, Key::J), "J"),
        "");
}

TEST(InputBindings, SlotsAddUpToTheLimitAndClearDownToOne) {
    InputBindings bindings;
    // Left starts with the keys Left and A. Clearing slot 1 leaves one key, which can't be
    // cleared.
    EXPECT_EQ(bindings.ClearKey(InputAction::Left, 1).outcome, Outcome::Bound);
    EXPECT_EQ(bindings.Get(InputAction::Left).keys, std::vector<Key>{Key::Left});
    EXPECT_EQ(bindings.ClearKey(InputAction::Left, 0).outcome, Outcome::LastOne);
    // Only slot 0 is filled now, so slot 2 would leave a gap; slot 1 is the next one that can be
    // added.
    EXPECT_EQ(bindings.SetKey(InputAction::Left, 2, Key::J).outcome, Outcome::NoSlot);
    EXPECT_EQ(bindings.SetKey(InputAction::Left, 1, Key::J).outcome, Outcome::Bound);
    EXPECT_EQ(bindings.SetKey(InputAction::Left, 2, Key::K).outcome, Outcome::NoSlot);  // two at most
    EXPECT_FALSE(bindings.IsDefault(InputAction::Left));
}

TEST(InputBindings, ResettingAnActionTakesBackItsDefaultsFromWhoeverHasThem) {
    InputBindings bindings;
    ASSERT_EQ(bindings.SetKey(InputAction::Left, 1, Key::J).outcome, Outcome::Bound);  // A is free now
    ASSERT_EQ(bindings.SetKey(InputAction::Right, 1, Key::A).outcome, Outcome::Bound);
    // A must leave Right for Left to have it back. Right doesn't end up with a hole: it is on its
    // own defaults again too.
    bindings.Reset(InputAction::Left);
    EXPECT_TRUE(bindings.IsDefault(InputAction::Left));
    EXPECT_TRUE(bindings.IsDefault(InputAction::Right));
    ASSERT_EQ(bindings.SetButton(InputAction::Pause, 0, GamepadButton::Y).outcome, Outcome::Bound);
    bindings.ResetAll();
    EXPECT_EQ(bindings, InputBindings::Defaults());
}

TEST(InputBindings, AnActionIsPressedByAnyOfItsKeysOrButtons) {
    InputBindings bindings;
    ASSERT_EQ(bindings.SetKey(InputAction::Right, 0, Key::L).outcome, Outcome::Bound);
    InputState input;
    input.BeginFrame();
    input.OnKey(Key::Right, true);
    // Slot 0 was replaced, not added to, so the old key no longer counts.
    EXPECT_FALSE(bindings.IsPressed(input, InputAction::Right));  // remapped away
    input.OnKey(Key::L, true);
    EXPECT_TRUE(bindings.IsPressed(input, InputAction::Right));
    // A new frame ends the press but not the hold, as the key was never let go.
    input.BeginFrame();
    EXPECT_FALSE(bindings.IsPressed(input, InputAction::Right));
    EXPECT_TRUE(bindings.IsHeld(input, InputAction::Right));
    input.OnGamepadButton(GamepadButton::DPadLeft, true, 3);
    // None of Left's keys was touched: a button alone is enough.
    EXPECT_TRUE(bindings.IsPressed(input, InputAction::Left));
}

TEST(KeyNames, EveryNamedKeyAndButtonReadsBackAsItself) {
    // Numbers without a name read as "Unknown" and are skipped, because that text can't lead back
    // to them. The buttons below have no such exception, so a button added without a name of its
    // own fails here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        const std::string_view name = GetKeyName(key);
        if (name == "Unknown") continue;
        EXPECT_EQ(ParseKeyName(name), key) << name;
    }
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
        const auto button = static_cast<GamepadButton>(b);
        EXPECT_EQ(ParseGamepadButtonName(GetGamepadButtonName(button)), button);
    }
    EXPECT_EQ(ParseKeyName("NoSuchKey"), Key::Unknown);
}
