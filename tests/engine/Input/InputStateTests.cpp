/*
 * Drives an InputState by hand as a timeline of frames: BeginFrame opens a frame, the On and
 * Inject calls feed it, and the queries are read before the next BeginFrame. The cases separate
 * edges, which last one frame, from held state, which lasts until a release. They cover pointer,
 * keys and gamepads, and the last one feeds the events kept by one instance into a second and
 * compares the two.
 */
#include "engine/Input/InputState.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

TEST(InputState, AnInjectedTapIsAPressThisFrameAndAReleaseTheNext) {
    InputState input;
    input.BeginFrame();
    input.InjectTap({900, 200});
    EXPECT_TRUE(input.WasPrimaryPressedThisFrame());
    EXPECT_TRUE(input.IsPrimaryHeld());
    EXPECT_EQ(input.GetPointerPosition(), Vector2(900, 200));
    // The test sends no release itself: opening the next frame is what ends an injected tap, so a
    // tap takes two frames to play out.
    input.BeginFrame();
    EXPECT_FALSE(input.WasPrimaryPressedThisFrame());
    EXPECT_TRUE(input.WasPrimaryReleasedThisFrame());
    EXPECT_FALSE(input.IsPrimaryHeld());
    input.BeginFrame();
    EXPECT_FALSE(input.WasPrimaryReleasedThisFrame());
}

TEST(InputState, KeysAreDownOnceHeldAndUpOnce) {
    InputState input;
    input.BeginFrame();
    input.OnKey(Key::Space, true);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // The key stays held across this call, so the down edge must end here while GetKey stays true;
    // the repeat below must not raise the edge again.
    input.BeginFrame();
    input.OnKey(Key::Space, true);  // a key repeat
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    input.OnKey(Key::Space, false);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(InputState, HeldPointersDoNotPressAgain) {
    InputState input;
    input.BeginFrame();
    input.OnPointerDown({1, 1});
    input.BeginFrame();
    // A second down with no up between counts as the same press, so it raises no new edge.
    input.OnPointerDown({2, 2});
    EXPECT_FALSE(input.WasPrimaryPressedThisFrame());
    EXPECT_TRUE(input.IsPrimaryHeld());
}

TEST(InputState, InjectedKeysAndGamepadButtonsPressForOneFrame) {
    InputState input;
    input.BeginFrame();
    input.InjectKeyPress(Key::Escape);
    input.InjectGamepadPress(GamepadButton::RightShoulder);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::RightShoulder));
    EXPECT_TRUE(input.WasAnythingPressedThisFrame());
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::RightShoulder));
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::RightShoulder));
    // Releases do not count as something pressed: both up edges fall in this frame and the answer
    // is still false.
    EXPECT_FALSE(input.WasAnythingPressedThisFrame());
}

TEST(InputState, TheControllerInUseGoingIsToldOnceAndReleasesWhatItHeld) {
    InputState input;
    input.BeginFrame();
    input.OnGamepadConnected(4);
    input.OnGamepadConnected(7);
    EXPECT_TRUE(input.WasGamepadConnectedThisFrame());
    EXPECT_EQ(input.GetGamepadCount(), 2);
    // Connecting does not choose a controller; one becomes active by being used, and -1 means none
    // is.
    EXPECT_EQ(input.GetActiveGamepad(), -1);
    input.BeginFrame();
    input.OnGamepadButton(GamepadButton::A, true, 4);
    // Both controllers now hold A, and the later press decides the active one, so 7 takes over
    // from 4.
    input.OnGamepadButton(GamepadButton::A, true, 7);
    EXPECT_EQ(input.GetActiveGamepad(), 7);
    input.BeginFrame();
    input.OnGamepadDisconnected(4);  // not the one in use
    EXPECT_TRUE(input.WasGamepadDisconnectedThisFrame());
    EXPECT_FALSE(input.WasActiveGamepadLostThisFrame());
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::A));  // 7 still holds it
    input.BeginFrame();
    // With the last holder gone, A is released in the same frame although no button-up event
    // arrives, so game code does not see a stuck button.
    input.OnGamepadDisconnected(7);
    EXPECT_TRUE(input.WasActiveGamepadLostThisFrame());
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(input.GetGamepadButton(GamepadButton::A));
    EXPECT_EQ(input.GetActiveGamepad(), -1);
    input.BeginFrame();
    EXPECT_FALSE(input.WasActiveGamepadLostThisFrame());
    input.OnGamepadDisconnected(7);  // already gone
    EXPECT_FALSE(input.WasGamepadDisconnectedThisFrame());
}

TEST(InputState, KeptEventsReplayIntoTheSameState) {
    InputState recorded;
    recorded.SetKeepingEvents(true);
    InputState replayed;
    std::vector<std::vector<InputEvent>> frames;
    // Plays one frame on both instances. The feed runs after BeginFrame so that its events belong
    // to this frame, and the kept list is stored before the next BeginFrame starts another one.
    const auto frame = [&](auto feed) {
        recorded.BeginFrame();
        feed();
        frames.push_back(recorded.GetFrameEvents());
        replayed.BeginFrame();
        // The events go in through Apply in their recorded order, so an injected tap arrives here
        // as a press in one frame and a release in the next.
        for (const InputEvent& event : frames.back()) replayed.Apply(event);
        EXPECT_EQ(replayed.WasPrimaryPressedThisFrame(), recorded.WasPrimaryPressedThisFrame());
        EXPECT_EQ(replayed.WasPrimaryReleasedThisFrame(), recorded.WasPrimaryReleasedThisFrame());
        EXPECT_EQ(replayed.GetPointerPosition(), recorded.GetPointerPosition());
        EXPECT_EQ(replayed.GetKeyDown(Key::Space), recorded.GetKeyDown(Key::Space));
        EXPECT_EQ(replayed.WasActiveGamepadLostThisFrame(), recorded.WasActiveGamepadLostThisFrame());
    };
    frame([&] { recorded.InjectTap({10, 20}); });
    frame([&] {
        recorded.OnPointerMove({11, 20});
        recorded.OnPointerMove({12, 20});
        recorded.OnKey(Key::Space, true);
        recorded.OnKey(Key::Space, true);  // a repeat changes nothing and is not kept
        recorded.OnGamepadConnected(2);
        recorded.OnGamepadButton(GamepadButton::B, true, 2);
    });
    frame([&] { recorded.OnGamepadDisconnected(2); });
    // An ASSERT, because the lines below index into the list and must not run if a frame is
    // missing.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].size(), 1u);  // the press
    // The tap's release, one move for the run of moves, the key, the connection and the button.
    EXPECT_EQ(frames[1].size(), 5u);
    EXPECT_EQ(frames[2].size(), 1u);  // the disconnection: what it held goes with it
}
