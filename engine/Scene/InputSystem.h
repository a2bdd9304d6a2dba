#pragma once

#include "engine/Input/InputState.h"

#include <functional>
#include <vector>

namespace Mirefold::Engine {

class Engine;

/// The context's input: owns the `InputState` that components read (through `Input`). Each frame
/// begins once, before `Update`: the application loop begins it by polling the backend; without a
/// loop (tests, tools) it begins by itself at `FrameStage::Input`. Presses injected through this
/// system before the frame has begun are held and applied right after it begins, so an injected
/// tap is seen as pressed by the next frame's `Update` and as released by the one after.
class InputSystem {
public:
    explicit InputSystem(Engine& engine);

    /// The current context's input system (made on first use).
    static InputSystem& Get();

    InputState& GetState() { return _state; }
    const InputState& GetState() const { return _state; }

    /// Begins the frame with the platform's events: `poll` feeds them to the state (the application
    /// loop polls its backend there).
    void BeginFrame(const std::function<void(InputState&)>& poll);
    /// Begins the frame without a platform.
    void BeginFrame();
    /// Whether the current frame's input has begun (reset at the end of every frame).
    bool HasFrameBegun() const { return _frameBegun; }

    /// A press this frame (or the next one, before it begins) and its release the frame after.
    void InjectTap(Vector2 screenPosition);
    void InjectKeyPress(Key key);
    void InjectGamepadPress(GamepadButton button);
    /// A press at the start of the next frame, also when called during a frame: a player made of
    /// code that decides in its step is seen by every component alike, the frame after.
    void QueueTap(Vector2 screenPosition) { _pending.push_back({Injection::Kind::Tap, screenPosition}); }

private:
    struct Injection {
        enum class Kind { Tap, Key, Gamepad } kind;
        Vector2 position;
        Key key = Key::Unknown;
        GamepadButton button = GamepadButton::A;
    };
    void Apply(const Injection& injection);
    void ApplyPending();

    InputState _state;
    std::vector<Injection> _pending;
    bool _frameBegun = false;
};

}  // namespace Mirefold::Engine
