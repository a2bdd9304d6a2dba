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
    EXPECT_FALSE(input.WasAnythingPressedThisFrame());
}
