/*
 * Keeps the table of keys and buttons per action and answers who owns an input and whether an
 * action is pressed or held. Edits of a single key or button copy the action's binding, change the
 * copy and hand it to Set, which stores it only when Check answers Bound, so a refused edit leaves
 * the table untouched. Compose and Reset write to the table directly instead: Compose runs Check
 * once everything is in place, and Reset restores defaults until no clash is left.
 */
#include "engine/Input/InputBindings.h"

#include <algorithm>

namespace Mirefold::Engine {
namespace {

// Indexed by the enum's value, so the order must follow InputAction. An action added there without
// a name here still compiles and gets an empty name.
constexpr std::array<std::string_view, InputBindings::ActionCount> ActionNames = {"Left", "Right", "Confirm",
                                                                                  "Back", "Pause"};

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
bool HasDuplicates(const std::vector<T>& list) {
    // Compares each pair once. Check calls this after its size limits, so at most two entries are
    // compared there.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i] == list[j]) return true;
    return false;
}

}  // namespace

InputBindings::InputBindings() {
    using K = Key;
    using B = GamepadButton;
    // Written straight into the table without Check: whoever edits these defaults must keep keys
    // and buttons unique within a context, because Reset relies on that to come to an end.
    _bindings[Index(InputAction::Left)] = {{K::Left, K::A}, {B::LeftShoulder, B::DPadLeft}};
    _bindings[Index(InputAction::Right)] = {{K::Right, K::D}, {B::RightShoulder, B::DPadRight}};
    _bindings[Index(InputAction::Confirm)] = {{K::Enter, K::Space}, {B::A, B::Start}};
    _bindings[Index(InputAction::Back)] = {{K::Escape, K::Backspace}, {B::B}};
    // Shares Escape with Back and Start with Confirm, which is allowed because Pause belongs to
    // the other context.
    _bindings[Index(InputAction::Pause)] = {{K::Escape}, {B::Start}};
}

const InputBindings& InputBindings::Defaults() {
    // Built on the first call and shared from then on, so references into it stay valid while the
    // program runs.
    static const InputBindings defaults;
    return defaults;
}

std::string_view InputBindings::GetActionName(InputAction action) {
    const std::size_t i = Index(action);
    // The bound matters for InputAction::Count, which is a legal enum value but has no entry. The
    // fallback name is not parsed back by ParseActionName.
    return i < ActionNames.size() ? ActionNames[i] : std::string_view("Unknown");
}

std::optional<InputAction> InputBindings::ParseActionName(std::string_view name) {
    for (std::size_t i = 0; i < ActionNames.size(); ++i)
        if (ActionNames[i] == name) return static_cast<InputAction>(i);
    return std::nullopt;
}

InputContext InputBindings::GetContext(InputAction action) {
    return action == InputAction::Confirm || action == InputAction::Back ? InputContext::Interface
                                                                         : InputContext::Gameplay;
}

bool InputBindings::IsReserved(Key key) {
    // Unknown and Count are no real keys; treating them as reserved makes Check refuse them like
    // F11.
    return key == Key::Unknown || key == Key::Count || key == Key::F11;
}

bool InputBindings::IsReserved(GamepadButton button) {
    return button == GamepadButton::Guide || button == GamepadButton::Count;
}

InputBindings::Change InputBindings::Check(InputAction action, const Binding& binding) const {
    // Comes first because Get indexes the array without a check of its own.
    if (Index(action) >= ActionCount) return {Outcome::NoSlot};
    if (binding.keys.empty() || binding.buttons.empty()) return {Outcome::LastOne};
    if (binding.keys.size() > MaxKeys || binding.buttons.size() > MaxButtons) return {Outcome::NoSlot};
    if (HasDuplicates(binding.keys) || HasDuplicates(binding.buttons)) return {Outcome::Unchanged};
    for (const Key key : binding.keys)
        if (IsReserved(key)) return {Outcome::Reserved};
    for (const GamepadButton button : binding.buttons)
        if (IsReserved(button)) return {Outcome::Reserved};
    const InputContext context = GetContext(action);
    for (std::size_t other = 0; other < ActionCount; ++other) {
        const auto otherAction = static_cast<InputAction>(other);
        // The action's own entry is skipped, or a binding that keeps one of its present keys would
        // conflict with itself. With the defaults, giving Left the key D finds it at Right and
        // answers Conflict, while Escape for Confirm clashes with Back but not with Pause.
        if (otherAction == action || GetContext(otherAction) != context) continue;
        for (const Key key : binding.keys)
            if (Contains(_bindings[other].keys, key)) return {Outcome::Conflict, otherAction};
        for (const GamepadButton button : binding.buttons)
            if (Contains(_bindings[other].buttons, button)) return {Outcome::Conflict, otherAction};
    }
    // Tested last: were it first, Compose, which passes in the binding already stored, would get
    // Unchanged without the reserved and conflict tests. The comparison minds the order, so the
    // same two keys swapped count as a change.
    if (binding == Get(action)) return {Outcome::Unchanged};
    return {Outcome::Bound};
}

InputBindings::Change InputBindings::Set(InputAction action, const Binding& binding) {
    const Change change = Check(action, binding);
    if (change.outcome == Outcome::Bound) _bindings[Index(action)] = binding;
    return change;
}

InputBindings::Change InputBindings::SetKey(InputAction action, std::size_t slot, Key key) {
    if (Index(action) >= ActionCount) return {Outcome::NoSlot};
    Binding binding = Get(action);
    if (slot > binding.keys.size()) return {Outcome::NoSlot};
    // Already one of this action's keys: moving it between slots changes nothing that matters.
    if (Contains(binding.keys, key)) return {Outcome::Unchanged};
    // A slot equal to the size appends. An action with two keys and slot 2 thus grows to three
    // here, and Check then refuses it with NoSlot because MaxKeys is 2.
    if (slot == binding.keys.size()) {
        binding.keys.push_back(key);
    } else {
        binding.keys[slot] = key;
    }
    return Set(action, binding);
}

InputBindings::Change InputBindings::SetButton(InputAction action, std::size_t slot, GamepadButton button) {
    if (Index(action) >= ActionCount) return {Outcome::NoSlot};
    Binding binding = Get(action);
    if (slot > binding.buttons.size()) return {Outcome::NoSlot};
    // Asked before the copy is edited, so that it never holds the same button twice.
    if (Contains(binding.buttons, button)) return {Outcome::Unchanged};
    if (slot == binding.buttons.size()) {
        binding.buttons.push_back(button);
    } else {
        binding.buttons[slot] = button;
    }
    return Set(action, binding);
}

InputBindings::Change InputBindings::ClearKey(InputAction action, std::size_t slot) {
    if (Index(action) >= ActionCount) return {Outcome::NoSlot};
    Binding binding = Get(action);
    if (slot >= binding.keys.size()) return {Outcome::NoSlot};
    // Answered before erasing; Pause, with Escape as its only default key, gets LastOne here.
    if (binding.keys.size() == 1) return {Outcome::LastOne};
    // The keys behind the slot move down: clearing slot 0 of Left arrow and A leaves A in slot 0.
    binding.keys.erase(binding.keys.begin() + static_cast<std::ptrdiff_t>(slot));
    return Set(action, binding);
}

InputBindings::Change InputBindings::ClearButton(InputAction action, std::size_t slot) {
    if (Index(action) >= ActionCount) return {Outcome::NoSlot};
    Binding binding = Get(action);
    if (slot >= binding.buttons.size()) return {Outcome::NoSlot};
    if (binding.buttons.size() == 1) return {Outcome::LastOne};
    binding.buttons.erase(binding.buttons.begin() + static_cast<std::ptrdiff_t>(slot));
    return Set(action, binding);
}

std::optional<InputBindings> InputBindings::Compose(
    const std::array<std::optional<Binding>, ActionCount>& chosen, std::string& problem) {
    InputBindings result;
    // All chosen bindings go in before the first check. If Left takes D and Right takes A,
    // checking one by one would refuse Left, since Right would still hold its default D.
    for (std::size_t i = 0; i < ActionCount; ++i)
        if (chosen[i]) result._bindings[i] = *chosen[i];
    for (std::size_t i = 0; i < ActionCount; ++i) {
        const auto action = static_cast<InputAction>(i);
        // The binding is compared with itself in the end, so an acceptable one comes back as
        // Unchanged rather than Bound; hence the test with IsAccepted.
        const Change change = result.Check(action, result._bindings[i]);
        if (change.IsAccepted()) continue;
        problem = DescribeRefusal(action, change, "a key or button of " + std::string(GetActionName(action)));
        return std::nullopt;
    }
    return result;
}

void InputBindings::Reset(InputAction action) {
    if (Index(action) >= ActionCount) return;
    _bindings[Index(action)] = Defaults().Get(action);
    // A default key that another action of the context took meanwhile sends that action back to
    // its defaults too, and so on: the defaults never clash, so this ends.
    std::vector<InputAction> reset{action};
    // Works through the actions whose defaults were just restored. Say Left has Space, Right has A
    // and Pause has D: resetting Left brings back A, which sends Right to its defaults; those
    // include D, which sends Pause to its own.
    while (!reset.empty()) {
        const InputAction current = reset.back();
        reset.pop_back();
        // Stays valid and unchanged through the inner loop, which skips the current action and
        // writes only to other entries.
        const Binding& mine = _bindings[Index(current)];
        for (std::size_t other = 0; other < ActionCount; ++other) {
            const auto otherAction = static_cast<InputAction>(other);
            if (otherAction == current || GetContext(otherAction) != GetContext(current)) continue;
            const Binding& theirs = _bindings[other];
            const bool clash = std::any_of(mine.keys.begin(), mine.keys.end(),
                                           [&](Key k) { return Contains(theirs.keys, k); }) ||
                               std::any_of(mine.buttons.begin(), mine.buttons.end(),
                                           [&](GamepadButton b) { return Contains(theirs.buttons, b); });
            if (!clash) continue;
            _bindings[other] = Defaults().Get(otherAction);
            reset.push_back(otherAction);
        }
    }
}

std::string InputBindings::DescribeRefusal(InputAction action, const Change& change, std::string_view what) {
    const std::string name(GetActionName(action));
    switch (change.outcome) {
        case Outcome::Bound:
        case Outcome::Unchanged:
            return {};
        case Outcome::Conflict:
            return std::string(what) + " is already bound to " +
                   std::string(GetActionName(change.conflictWith)) + ": unbind it there first";
        case Outcome::Reserved:
            return std::string(what) + " is kept by the game and cannot be bound";
        case Outcome::NoSlot:
            return name + " has no such slot";
        case Outcome::LastOne:
            return name + " needs at least one key and one button";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

std::optional<InputAction> InputBindings::FindOwner(Key key, InputContext context) const {
    for (std::size_t i = 0; i < ActionCount; ++i) {
        const auto action = static_cast<InputAction>(i);
        // The context decides between actions sharing a key: by default Escape gives Pause for
        // Gameplay and Back for Interface.
        if (GetContext(action) == context && Contains(_bindings[i].keys, key)) return action;
    }
    return std::nullopt;
}

std::optional<InputAction> InputBindings::FindOwner(GamepadButton button, InputContext context) const {
    for (std::size_t i = 0; i < ActionCount; ++i) {
        const auto action = static_cast<InputAction>(i);
        if (GetContext(action) == context && Contains(_bindings[i].buttons, button)) return action;
    }
    return std::nullopt;
}

bool InputBindings::IsPressed(const InputState& input, InputAction action) const {
    if (Index(action) >= ActionCount) return false;
    const Binding& binding = Get(action);
    // One input is enough, and the buttons are asked only when no key matches.
    return std::any_of(binding.keys.begin(), binding.keys.end(),
                       [&](Key k) { return input.GetKeyDown(k); }) ||
           std::any_of(binding.buttons.begin(), binding.buttons.end(),
                       [&](GamepadButton b) { return input.GetGamepadButtonDown(b); });
}

bool InputBindings::IsHeld(const InputState& input, InputAction action) const {
    if (Index(action) >= ActionCount) return false;
    const Binding& binding = Get(action);
    return std::any_of(binding.keys.begin(), binding.keys.end(), [&](Key k) { return input.GetKey(k); }) ||
           std::any_of(binding.buttons.begin(), binding.buttons.end(),
                       [&](GamepadButton b) { return input.GetGamepadButton(b); });
}

}  // namespace Mirefold::Engine
