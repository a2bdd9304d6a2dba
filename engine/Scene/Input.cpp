/*
 * Answers static input questions by passing them to the `InputState` of the current context's
 * `InputSystem`. Nothing is stored here: each question fetches the state again, so the answer
 * follows whichever engine is current at that moment. What counts as this frame is decided by
 * `InputSystem`, which begins the state's frame before `Update`.
 */
#include "engine/Scene/Input.h"

#include "engine/Core/Engine.h"
#include "engine/Scene/InputSystem.h"

namespace Mirefold::Engine {

namespace {

const InputState* GetState() {
    Engine* engine = Engine::TryCurrent();
    // `GetSystem` makes the input system when it is missing, so null means only that no engine is
    // current.
    return engine ? &engine->GetSystem<InputSystem>().GetState() : nullptr;
}

}  // namespace

bool Input::WasPrimaryPressedThisFrame() {
    const InputState* s = GetState();
    return s && s->WasPrimaryPressedThisFrame();
}
bool Input::WasPrimaryReleasedThisFrame() {
    const InputState* s = GetState();
    return s && s->WasPrimaryReleasedThisFrame();
}
bool Input::IsPrimaryHeld() {
    const InputState* s = GetState();
    return s && s->IsPrimaryHeld();
}
Vector2 Input::GetPointerPosition() {
    const InputState* s = GetState();
    // Without an engine this is a default `Vector2`, which a caller cannot tell from a real
    // pointer at that position.
    return s ? s->GetPointerPosition() : Vector2{};
}
bool Input::GetKeyDown(Key key) {
    const InputState* s = GetState();
    return s && s->GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    const InputState* s = GetState();
    return s && s->GetKey(key);
}
bool Input::GetKeyUp(Key key) {
    const InputState* s = GetState();
    return s && s->GetKeyUp(key);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    const InputState* s = GetState();
    return s && s->GetGamepadButtonDown(button);
}
bool Input::GetGamepadButton(GamepadButton button) {
    const InputState* s = GetState();
    return s && s->GetGamepadButton(button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    const InputState* s = GetState();
    return s && s->GetGamepadButtonUp(button);
}
bool Input::WasAnythingPressedThisFrame() {
    const InputState* s = GetState();
    return s && s->WasAnythingPressedThisFrame();
}

}  // namespace Mirefold::Engine
