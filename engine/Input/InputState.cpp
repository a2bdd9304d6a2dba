/*
 * Turns pointer, key and controller changes into per-frame down, held and up flags. The feeding
 * methods drop a change that alters nothing, pass the rest to Keep for the frame's event list, and
 * then update the flags. Injected presses and replayed events go through the same methods, so they
 * raise the same edges as live input. Controller buttons are stored per pad and merged by
 * UpdateHeld into one shared state. BeginFrame has to run before a frame's input is fed, because
 * it wipes the edges and the list.
 */
#include "engine/Input/InputState.h"

#include <algorithm>

namespace Mirefold::Engine {
namespace {

/// The controller injected presses come from: never connected, so never the one in use.
constexpr int InjectedPad = -1;

}  // namespace

// The held arrays survive from frame to frame; just the edges are reset. Clearing comes before the
// pending releases, since those releases set up edges and events that belong to the new frame and
// would otherwise be wiped.
void InputState::BeginFrame() {
    _primaryDown = _primaryUp = false;
    _keysDown.fill(false);
    _keysUp.fill(false);
    _padDown.fill(false);
    _padUp.fill(false);
    _padConnected = _padDisconnected = _activePadLost = false;
    _events.clear();
    if (_releasePrimaryNextFrame) {
        _releasePrimaryNextFrame = false;
        // The release happens where the pointer is now, which may differ from the tapped point if
        // it moved in between.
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
            OnGamepadButton(static_cast<GamepadButton>(i), false, InjectedPad);
        }
}

void InputState::Keep(const InputEvent& event) {
    if (!_keepEvents) return;
    // Only the last position of a run of moves matters.
    if (event.type == InputEvent::Type::PointerMove && !_events.empty() &&
        _events.back().type == InputEvent::Type::PointerMove) {
        _events.back() = event;
        return;
    }
    _events.push_back(event);
}

void InputState::OnPointerDown(Vector2 position) {
    // While held, a press elsewhere still moves the pointer and is kept as an event, but raises no
    // second down edge.
    if (_primaryHeld && position == _pointer) return;
    Keep({.type = InputEvent::Type::PointerDown, .position = position});
    _pointer = position;
    if (!_primaryHeld) _primaryDown = true;
    _primaryHeld = true;
}

void InputState::OnPointerUp(Vector2 position) {
    // A release without a press still updates the position when it differs, without an up edge.
    if (!_primaryHeld && position == _pointer) return;
    Keep({.type = InputEvent::Type::PointerUp, .position = position});
    _pointer = position;
    if (_primaryHeld) _primaryUp = true;
    _primaryHeld = false;
}

void InputState::OnPointerMove(Vector2 position) {
    if (position == _pointer) return;
    Keep({.type = InputEvent::Type::PointerMove, .position = position});
    _pointer = position;
}

void InputState::OnKey(Key key, bool down) {
    const std::size_t i = static_cast<std::size_t>(key);
    if (i >= KeyCount || key == Key::Unknown) return;
    // Edges add up within a frame: a press and a release fed in the same frame leave both down and
    // up set, with held false.
    if (down == _keysHeld[i]) return;  // key repeats are not presses
    Keep({.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, .position = {}, .key = key});
    (down ? _keysDown : _keysUp)[i] = true;
    _keysHeld[i] = down;
}

// Edges come from the merged state, not from one controller. If pads 0 and 1 both hold a button
// and pad 0 lets go, held stays true and nothing happens; the up edge comes when pad 1 lets go
// too.
void InputState::UpdateHeld(std::size_t button) {
    const bool held = std::any_of(_heldByPad.begin(), _heldByPad.end(),
                                  [button](const auto& pad) { return pad.second[button]; });
    if (held == _padHeld[button]) return;
    (held ? _padDown : _padUp)[button] = true;
    _padHeld[button] = held;
}

void InputState::OnGamepadButton(GamepadButton button, bool down, int pad) {
    const std::size_t i = static_cast<std::size_t>(button);
    if (i >= PadCount) return;
    // The first event of a pad creates its entry with every button up, so a release with no
    // earlier press is dropped by the next check.
    PadButtons& held = _heldByPad[pad];
    if (held[i] == down) return;
    Keep({.type = down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp,
          .position = {},
          .key = Key::Unknown,
          .button = button,
          .pad = pad});
    held[i] = down;
    // A pad that was not announced as connected can press buttons but does not become the one in
    // use.
    if (down && _pads.contains(pad)) _activePad = pad;
    UpdateHeld(i);
}

void InputState::OnGamepadConnected(int pad) {
    if (!_pads.insert(pad).second) return;
    Keep({.type = InputEvent::Type::GamepadConnected,
          .position = {},
          .key = Key::Unknown,
          .button = {},
          .pad = pad});
    _padConnected = true;
}

void InputState::OnGamepadDisconnected(int pad) {
    if (_pads.erase(pad) == 0) return;
    Keep({.type = InputEvent::Type::GamepadDisconnected,
          .position = {},
          .key = Key::Unknown,
          .button = {},
          .pad = pad});
    _padDisconnected = true;
    if (pad == _activePad) {
        _activePad = -1;
        _activePadLost = true;
    }
    // What it held is let go: a button held on a controller that went would never come up.
    if (const auto found = _heldByPad.find(pad); found != _heldByPad.end()) {
        // The entry must go before the update, or UpdateHeld would still count this pad. The
        // releases are not kept as events of their own; replaying the disconnection brings them
        // about again.
        _heldByPad.erase(found);
        for (std::size_t i = 0; i < PadCount; ++i) UpdateHeld(i);
    }
}

bool InputState::IsGamepadConnected(int pad) const {
    return _pads.contains(pad);
}

void InputState::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            OnPointerDown(event.position);
            break;
        case InputEvent::Type::PointerUp:
            OnPointerUp(event.position);
            break;
        case InputEvent::Type::PointerMove:
            OnPointerMove(event.position);
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            OnKey(event.key, event.type == InputEvent::Type::KeyDown);
            break;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp:
            OnGamepadButton(event.button, event.type == InputEvent::Type::ButtonDown, event.pad);
            break;
        case InputEvent::Type::GamepadConnected:
            OnGamepadConnected(event.pad);
            break;
        case InputEvent::Type::GamepadDisconnected:
            OnGamepadDisconnected(event.pad);
            break;
    }
}

void InputState::InjectTap(Vector2 position) {
    OnPointerDown(position);
    _releasePrimaryNextFrame = true;
}

void InputState::InjectKeyPress(Key key) {
    OnKey(key, true);
    const std::size_t i = static_cast<std::size_t>(key);
    // The range check keeps an out-of-range key from writing past the array; OnKey has already
    // ignored it.
    if (i < KeyCount) _releaseKeyNextFrame[i] = true;
}

void InputState::InjectGamepadPress(GamepadButton button) {
    // The press is booked under its own pad id, so its release does not let go of the same button
    // on a real controller.
    OnGamepadButton(button, true, InjectedPad);
    const std::size_t i = static_cast<std::size_t>(button);
    if (i < PadCount) _releasePadNextFrame[i] = true;
}

// Counts down edges alone: a key held since an earlier frame, a release or a pointer move gives
// false.
bool InputState::WasAnythingPressedThisFrame() const {
    return _primaryDown || std::any_of(_keysDown.begin(), _keysDown.end(), [](bool b) { return b; }) ||
           std::any_of(_padDown.begin(), _padDown.end(), [](bool b) { return b; });
}

}  // namespace Mirefold::Engine
