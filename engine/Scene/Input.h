#pragma once

#include "engine/Core/Vector.h"
#include "engine/Input/InputState.h"

namespace Mirefold::Engine {

/// What the player pressed this frame, read from the current context's `InputSystem`. Pointer
/// positions are pixels from the bottom-left corner of the output (the camera's screen points).
/// Without an engine every question answers "nothing".
class Input {
public:
    /// The primary pointer (mouse button or first touch) went down this frame.
    static bool WasPrimaryPressedThisFrame();
    static bool WasPrimaryReleasedThisFrame();
    static bool IsPrimaryHeld();
    static Vector2 GetPointerPosition();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    /// Any key, button or pointer press this frame.
    static bool WasAnythingPressedThisFrame();
};

}  // namespace Mirefold::Engine
