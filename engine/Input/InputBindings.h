#pragma once

#include "engine/Input/InputState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// What the player does with keys and controller buttons, whichever are bound to it. The touch
/// and mouse halves of the screen strike left and right whatever the bindings.
enum class InputAction : std::uint8_t { Left, Right, Confirm, Back, Pause, Count };

/// Where an action is read: in a run (the strikes and the pause) or on the interface (confirm,
/// back). Two actions of one context never share a key or a button; actions of different contexts
/// may (Escape pauses a run and closes a popup).
enum class InputContext : std::uint8_t { Gameplay, Interface };

/// The keys and buttons bound to each action: up to `MaxKeys` keys and `MaxButtons` controller
/// buttons each, at least one of each. A change that would make one key or button answer two
/// actions of the same context is refused and names the action that has it, so the settings
/// screen can say so; so is a key the game keeps for itself (F11 switches full screen, the
/// controller's guide button belongs to the system). A plain value.
class InputBindings {
public:
    static constexpr std::size_t MaxKeys = 2;
    static constexpr std::size_t MaxButtons = 2;
    static constexpr std::size_t ActionCount = static_cast<std::size_t>(InputAction::Count);

    struct Binding {
        std::vector<Key> keys;
        std::vector<GamepadButton> buttons;
        friend bool operator==(const Binding&, const Binding&) = default;
    };

    /// How a change went.
    enum class Outcome : std::uint8_t {
        /// The binding changed.
        Bound,
        /// It was so already.
        Unchanged,
        /// Another action of the same context has the key or button: `conflictWith`.
        Conflict,
        /// The game keeps the key or button for itself.
        Reserved,
        /// The slot is past the end (a slot may only be set up to one past the last one).
        NoSlot,
        /// Clearing it would leave the action without any key (or any button).
        LastOne,
    };
    struct Change {
        Outcome outcome = Outcome::Unchanged;
        /// For `Conflict`: the action that has the key or button.
        InputAction conflictWith = InputAction::Count;
        bool IsAccepted() const { return outcome == Outcome::Bound || outcome == Outcome::Unchanged; }
    };

    /// The defaults: Left arrow or A / left shoulder or d-pad left strike left; Right arrow or D /
    /// right shoulder or d-pad right strike right; Enter or Space / A or Start confirm; Escape or
    /// Backspace / B go back; Escape / Start pause.
    InputBindings();
    static const InputBindings& Defaults();

    /// The stored name of an action ("Left", "Right", "Confirm", "Back", "Pause").
    static std::string_view GetActionName(InputAction action);
    static std::optional<InputAction> ParseActionName(std::string_view name);
    static InputContext GetContext(InputAction action);
    static bool IsReserved(Key key);
    static bool IsReserved(GamepadButton button);

    const Binding& Get(InputAction action) const { return _bindings[Index(action)]; }

    /// Binds `key` to `action` in key slot `slot` (replacing what is there; one past the last
    /// adds a key).
    Change SetKey(InputAction action, std::size_t slot, Key key);
    Change SetButton(InputAction action, std::size_t slot, GamepadButton button);
    /// Removes the key (button) in `slot`; the action keeps at least one.
    Change ClearKey(InputAction action, std::size_t slot);
    Change ClearButton(InputAction action, std::size_t slot);
    /// Replaces the whole binding of `action`, checked as the single changes are (a stored binding
    /// is read through it); refused bindings leave the action as it was.
    Change Set(InputAction action, const Binding& binding);

    /// The bindings with `chosen`'s bindings where it has one and the defaults elsewhere (a stored
    /// set is read through it, all at once so that swapped keys read back); nothing, and `problem`
    /// says why, when they clash or a binding cannot be.
    static std::optional<InputBindings> Compose(const std::array<std::optional<Binding>, ActionCount>& chosen,
                                                std::string& problem);

    void Reset(InputAction action);
    void ResetAll() { *this = InputBindings(); }
    bool IsDefault(InputAction action) const { return Get(action) == Defaults().Get(action); }

    /// The action of `context` that has `key` (`button`), if any.
    std::optional<InputAction> FindOwner(Key key, InputContext context) const;
    std::optional<InputAction> FindOwner(GamepadButton button, InputContext context) const;

    /// What the settings screen tells the player about `change` of `action`, naming the key or
    /// button (`what`, as `GetKeyName` gives it): empty when it was accepted, else why not, for
    /// example "Escape is already bound to Back: unbind it there first".
    static std::string DescribeRefusal(InputAction action, const Change& change, std::string_view what);

    /// A key or button of `action` went down this frame.
    bool IsPressed(const InputState& input, InputAction action) const;
    /// A key or button of `action` is held.
    bool IsHeld(const InputState& input, InputAction action) const;

    friend bool operator==(const InputBindings&, const InputBindings&) = default;

private:
    static std::size_t Index(InputAction action) { return static_cast<std::size_t>(action); }
    /// Whether `binding` may be `action`'s with the other actions as they are.
    Change Check(InputAction action, const Binding& binding) const;

    std::array<Binding, ActionCount> _bindings;
};

}  // namespace Mirefold::Engine
