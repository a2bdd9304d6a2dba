#include "engine/Input/InputState.h"

#include <algorithm>

namespace Mirefold::Engine {

void InputState::BeginFrame() {
    _primaryDown = _primaryUp = false;
    _keysDown.fill(false);
    _keysUp.fill(false);
    _padDown.fill(false);
    _padUp.fill(false);
    if (_releasePrimaryNextFrame) {
        _releasePrimaryNextFrame = false;
        OnPointerUp(_pointer);
    }
    for (std::size_t i = 0; i < KeyCount; ++i)
        if (_releaseKeyNextFrame[i]) {
            _releaseKeyNextFrame[i] = false;
            OnKey(static_cast<Key>(i), false);
        }
    for (std::size_t i = 0; i < PadCount; ++i)
        if (_releasePadNextFrame[i]) {
            _releasePadNextFrame[i] = false;
            OnGamepadButton(static_cast<GamepadButton>(i), false);
        }
}

void InputState::OnPointerDown(Vector2 position) {
    _pointer = position;
    if (!_primaryHeld) _primaryDown = true;
    _primaryHeld = true;
}

void InputState::OnPointerUp(Vector2 position) {
    _pointer = position;
    if (_primaryHeld) _primaryUp = true;
    _primaryHeld = false;
}

void InputState::OnKey(Key key, bool down) {
    const std::size_t i = static_cast<std::size_t>(key);
    if (i >= KeyCount || key == Key::Unknown) return;
    if (down && !_keysHeld[i]) _keysDown[i] = true;  // key repeats are not presses
    if (!down && _keysHeld[i]) _keysUp[i] = true;
    _keysHeld[i] = down;
}

void InputState::OnGamepadButton(GamepadButton button, bool down) {
    const std::size_t i = static_cast<std::size_t>(button);
    if (i >= PadCount) return;
    if (down && !_padHeld[i]) _padDown[i] = true;
    if (!down && _padHeld[i]) _padUp[i] = true;
    _padHeld[i] = down;
}

void InputState::InjectTap(Vector2 position) {
    OnPointerDown(position);
    _releasePrimaryNextFrame = true;
}

void InputState::InjectKeyPress(Key key) {
    OnKey(key, true);
    const std::size_t i = static_cast<std::size_t>(key);
    if (i < KeyCount) _releaseKeyNextFrame[i] = true;
}

void InputState::InjectGamepadPress(GamepadButton button) {
    OnGamepadButton(button, true);
    const std::size_t i = static_cast<std::size_t>(button);
    if (i < PadCount) _releasePadNextFrame[i] = true;
}

bool InputState::WasAnythingPressedThisFrame() const {
    return _primaryDown || std::any_of(_keysDown.begin(), _keysDown.end(), [](bool b) { return b; }) ||
           std::any_of(_padDown.begin(), _padDown.end(), [](bool b) { return b; });
}

}  // namespace Mirefold::Engine
