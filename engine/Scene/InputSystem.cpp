/*
 * Begins the input state once per frame and times injected presses around that moment.
 * `_frameBegun` is the switch: while it is set, an injection goes straight to the state, otherwise
 * it waits in `_pending` until a `BeginFrame` applies it. The end-of-frame callback clears the
 * flag, so presses injected between frames belong to the next one.
 */
#include "engine/Scene/InputSystem.h"

#include "engine/Core/Engine.h"

namespace Mirefold::Engine {

InputSystem::InputSystem(Engine& engine) {
    engine.AddStageCallback(FrameStage::Input, [this] {
        // When the application loop has already polled, beginning again would start a second input
        // frame within the same engine frame.
        if (!_frameBegun) BeginFrame();
    });
    engine.AddStageCallback(FrameStage::EndOfFrame, [this] { _frameBegun = false; });
}

InputSystem& InputSystem::Get() {
    return Engine::Current().GetSystem<InputSystem>();
}

void InputSystem::BeginFrame(const std::function<void(InputState&)>& poll) {
    poll(_state);
    _frameBegun = true;
    // Held presses go in after `poll`, on top of the platform's events for the new frame.
    ApplyPending();
}

void InputSystem::BeginFrame() {
    _state.BeginFrame();
    _frameBegun = true;
    ApplyPending();
}

void InputSystem::ApplyPending() {
    for (const Injection& injection : _pending) Apply(injection);
    // Emptied after applying, so that each held press is injected in one frame only.
    _pending.clear();
}

void InputSystem::Apply(const Injection& injection) {
    switch (injection.kind) {
        case Injection::Kind::Tap:
            _state.InjectTap(injection.position);
            break;
        case Injection::Kind::Key:
            _state.InjectKeyPress(injection.key);
            break;
        case Injection::Kind::Gamepad:
            _state.InjectGamepadPress(injection.button);
            break;
    }
}

void InputSystem::InjectTap(Vector2 screenPosition) {
    const Injection injection{Injection::Kind::Tap, screenPosition};
    if (_frameBegun)
        Apply(injection);
    else
        _pending.push_back(injection);
}

void InputSystem::InjectKeyPress(Key key) {
    Injection injection{Injection::Kind::Key, {}};
    injection.key = key;
    if (_frameBegun)
        Apply(injection);
    else
        _pending.push_back(injection);
}

void InputSystem::InjectGamepadPress(GamepadButton button) {
    Injection injection{Injection::Kind::Gamepad, {}};
    injection.button = button;
    if (_frameBegun)
        Apply(injection);
    else
        _pending.push_back(injection);
}

}  // namespace Mirefold::Engine
