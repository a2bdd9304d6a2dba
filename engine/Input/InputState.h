#pragma once

#include "engine/Core/Vector.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Mirefold::Engine {

/// The keys the game reads, independent of any platform library.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Count
};

/// Buttons of a game controller (the standard layout; shoulders included).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// One change of the input as the backend or an injection made it, in the order it came: what a
/// recorded session keeps of every frame, and what its replay feeds back in.
struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        GamepadConnected,
        GamepadDisconnected,
    };
    Type type = Type::PointerMove;
    /// Pointer events: pixels from the bottom-left corner.
    Vector2 position;
    Key key = Key::Unknown;
    GamepadButton button = GamepadButton::A;
    /// Button and connection events: the controller (the backend's instance id).
    int pad = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

/// What the player pressed, frame by frame: the primary pointer (mouse button or first touch),
/// keys and controller buttons, each as "down this frame", "held" and "up this frame". Fed by the
/// backend's events or by injection (headless runs, scripted play). Pointer positions are pixels
/// from the bottom-left corner of the output, like the camera's screen points.
///
/// Controllers come and go while the game runs: each is known by the backend's id from its
/// connection to its disconnection. A button counts as held while any controller holds it, and a
/// controller that goes releases what it held. The controller that pressed a button last is the
/// one in use; the frame it goes, `WasActiveGamepadLostThisFrame` says so (a run pauses then).
class InputState {
public:
    /// Starts a frame: clears the "this frame" edges and the frame's events, then applies
    /// releases that injected taps left for this frame. Call before feeding the frame's events.
    void BeginFrame();

    // Feeding (backends).
    void OnPointerDown(Vector2 position);
    void OnPointerUp(Vector2 position);
    void OnPointerMove(Vector2 position);
    void OnKey(Key key, bool down);
    void OnGamepadButton(GamepadButton button, bool down, int pad = 0);
    void OnGamepadConnected(int pad);
    void OnGamepadDisconnected(int pad);
    /// Feeds one recorded event, as the backend fed it.
    void Apply(const InputEvent& event);

    // Injection (scripts, tests): a press this frame and its release at the next `BeginFrame`.
    void InjectTap(Vector2 position);
    void InjectKeyPress(Key key);
    void InjectGamepadPress(GamepadButton button);

    // Queries.
    bool WasPrimaryPressedThisFrame() const { return _primaryDown; }
    bool WasPrimaryReleasedThisFrame() const { return _primaryUp; }
    bool IsPrimaryHeld() const { return _primaryHeld; }
    Vector2 GetPointerPosition() const { return _pointer; }

    bool GetKeyDown(Key key) const { return Bit(_keysDown, static_cast<std::size_t>(key)); }
    bool GetKey(Key key) const { return Bit(_keysHeld, static_cast<std::size_t>(key)); }
    bool GetKeyUp(Key key) const { return Bit(_keysUp, static_cast<std::size_t>(key)); }
    bool GetGamepadButtonDown(GamepadButton b) const { return Bit(_padDown, static_cast<std::size_t>(b)); }
    bool GetGamepadButton(GamepadButton b) const { return Bit(_padHeld, static_cast<std::size_t>(b)); }
    bool GetGamepadButtonUp(GamepadButton b) const { return Bit(_padUp, static_cast<std::size_t>(b)); }
    /// Any key, button or pointer press this frame.
    bool WasAnythingPressedThisFrame() const;

    /// Controllers connected now.
    int GetGamepadCount() const { return static_cast<int>(_pads.size()); }
    bool IsGamepadConnected(int pad) const;
    bool WasGamepadConnectedThisFrame() const { return _padConnected; }
    bool WasGamepadDisconnectedThisFrame() const { return _padDisconnected; }
    /// The connected controller that pressed a button last; -1 when none has since it connected.
    int GetActiveGamepad() const { return _activePad; }
    /// The controller in use went this frame.
    bool WasActiveGamepadLostThisFrame() const { return _activePadLost; }

    /// Keeps the frame's events (`GetFrameEvents`) from now on; off by default.
    void SetKeepingEvents(bool keep) { _keepEvents = keep; }
    /// This frame's changes in the order they came, when kept: only those that changed something,
    /// and one pointer move for a run of them.
    const std::vector<InputEvent>& GetFrameEvents() const { return _events; }

private:
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t PadCount = static_cast<std::size_t>(GamepadButton::Count);
    using PadButtons = std::array<bool, PadCount>;
    template <std::size_t N>
    static bool Bit(const std::array<bool, N>& a, std::size_t i) {
        return i < N && a[i];
    }
    void Keep(const InputEvent& event);
    /// Sets the held state of `button` to whether any controller holds it, with its edges.
    void UpdateHeld(std::size_t button);

    Vector2 _pointer;
    bool _primaryDown = false, _primaryUp = false, _primaryHeld = false;
    bool _releasePrimaryNextFrame = false;
    std::array<bool, KeyCount> _keysDown{}, _keysHeld{}, _keysUp{}, _releaseKeyNextFrame{};
    std::array<bool, PadCount> _padDown{}, _padHeld{}, _padUp{}, _releasePadNextFrame{};
    /// What each controller holds, by id (also controllers never announced: injected presses).
    std::map<int, PadButtons> _heldByPad;
    std::set<int> _pads;
    int _activePad = -1;
    bool _padConnected = false, _padDisconnected = false, _activePadLost = false;
    bool _keepEvents = false;
    std::vector<InputEvent> _events;
};

}  // namespace Mirefold::Engine
