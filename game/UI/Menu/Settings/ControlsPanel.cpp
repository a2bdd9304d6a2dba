/*
 * Lets the player rebind the keys and gamepad buttons of each action. A click on a chip starts a
 * wait, recorded in `_capturing`, `_action`, `_device` and `_slot`; `Update` then polls that
 * device and passes the first press to `OnKeyPressed` or `OnButtonPressed`. These end the wait,
 * ask the settings to bind, and let `Apply` save and report the outcome. `_captureFrame` and
 * `_endTime` keep one press from counting twice, as the choice of a chip and as its new binding.
 * `Refresh` redraws the chips and reset buttons from the saved bindings, or from the defaults when
 * there are no settings.
 */
#include "UI/Menu/Settings/ControlsPanel.h"

#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/KeyNames.h"
#include "engine/Scene/Input.h"
#include "engine/UI/Label.h"
#include "engine/UI/UISystem.h"

#include <utility>

namespace Mirefold::Kavo2::UI::Menu::Settings {

using Engine::GamepadButton;
using Engine::InputAction;
using Engine::InputBindings;
using Engine::Key;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using Meta::SaveLoadManager;
using Meta::Savables::SettingsData;
using Utilities::Language;
using TextStyle = UIStyle::TextStyle;
using ButtonKind = UIStyle::ButtonKind;

namespace {

constexpr float RowHeight = 68;
constexpr float NameWidth = 210;
constexpr float ChipWidth = 165;
constexpr float ResetWidth = 130;

SettingsData* Settings() {
    return SaveLoadManager::GetSavable<SettingsData>();
}

// `Pause` leaves the switch for the last return, which also gives `Count` or a value outside the
// enum a text.
std::string ActionText(InputAction action) {
    switch (action) {
        case InputAction::Left:
            return Language::GetString("Settings/ActionLeft");
        case InputAction::Right:
            return Language::GetString("Settings/ActionRight");
        case InputAction::Confirm:
            return Language::GetString("Settings/ActionConfirm");
        case InputAction::Back:
            return Language::GetString("Settings/ActionBack");
        case InputAction::Pause:
        case InputAction::Count:
            break;
    }
    return Language::GetString("Settings/ActionPause");
}

/// A button as its chip shows it: the shoulders and the d-pad by short marks, as pads print them.
std::string ButtonText(GamepadButton button) {
    switch (button) {
        case GamepadButton::LeftShoulder:
            return "LB";
        case GamepadButton::RightShoulder:
            return "RB";
        case GamepadButton::DPadLeft:
            return "D-Left";
        case GamepadButton::DPadRight:
            return "D-Right";
        case GamepadButton::DPadUp:
            return "D-Up";
        case GamepadButton::DPadDown:
            return "D-Down";
        default:
            return std::string(Engine::GetGamepadButtonName(button));
    }
}

/// The chip's device and slot within it.
std::pair<ControlsPanel::Device, std::size_t> SlotOf(std::size_t chip) {
    // A row's chips are numbered straight through, the keys first: chip 0 is the first key slot,
    // and chip `MaxKeys` is the first gamepad slot.
    if (chip < InputBindings::MaxKeys) return {ControlsPanel::Device::Keyboard, chip};
    return {ControlsPanel::Device::Gamepad, chip - InputBindings::MaxKeys};
}

Buttons::CustomButton& SmallButton(RectTransform& parent, std::string name, std::string_view caption,
                                   ButtonKind kind, Engine::Vector2 size, float fontSize) {
    auto& button = UIStyle::Button(parent, std::move(name), caption, kind, size);
    if (button.text) {
        button.text->SetFontSize(fontSize);
        button.text->SetShrinkToFit(true, 14);
        // Narrower margins than a full button's: a longer word (German's) still fits the chip.
        button.text->GetRect()->Stretch({12, 12, 6, 16});
    }
    return button;
}

}  // namespace

ControlsPanel& ControlsPanel::Build(RectTransform& section, float width) {
    auto& panel = section.GetSceneObject()->AddComponent<ControlsPanel>();
    // Column heads over the key and button chips.
    RectTransform& heads = UIStyle::Place(section, "Heads", {0.5f, 0.5f}, {width, 40});
    // The chips start at 210 + 12 = 222, right of the action's name.
    const float chipsLeft = NameWidth + 12;
    UIStyle::AddText(UIStyle::Place(heads, "Keys", {0, 0.5f}, {2 * ChipWidth + 8, 40}, {chipsLeft, 0}),
                     Language::GetString("Settings/Keys"), TextStyle::Caption)
        .SetShrinkToFit(true, 16);
    UIStyle::AddText(UIStyle::Place(heads, "Buttons", {0, 0.5f}, {2 * ChipWidth + 8, 40},
                                    {chipsLeft + 2 * ChipWidth + 24, 0}),
                     Language::GetString("Settings/Buttons"), TextStyle::Caption)
        .SetShrinkToFit(true, 16);

    // The action's number is also its row in `chips` and `resetButtons`, so the actions must run
    // from 0 to `ActionCount` - 1 without gaps.
    for (std::size_t a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        RectTransform& row = UIStyle::Place(section, std::string(InputBindings::GetActionName(action)),
                                            {0.5f, 0.5f}, {width, RowHeight});
        UIStyle::AddText(UIStyle::Place(row, "Name", {0, 0.5f}, {NameWidth, RowHeight}, {0, 0}),
                         ActionText(action), TextStyle::BodyStrong, Alignment::MiddleLeft)
            .SetShrinkToFit(true, 18);
        for (std::size_t c = 0; c < SlotCount; ++c) {
            const auto [device, slot] = SlotOf(c);
            const std::string name =
                std::string(device == Device::Keyboard ? "Key" : "Button") + std::to_string(slot + 1);
            // Keys in light blue, buttons in purple: the two groups read apart at a glance.
            auto& chip = SmallButton(row, name, "",
                                     device == Device::Keyboard ? ButtonKind::Secondary : ButtonKind::Advert,
                                     {ChipWidth, RowHeight - 8}, 28);
            // Chips are 173 apart: chip 0 sits at 222 and chip 1 at 395. The gamepad chips move a
            // further 16 to the right, which sets the two groups apart.
            const float x = chipsLeft + static_cast<float>(c) * (ChipWidth + 8) +
                            (device == Device::Gamepad ? 16.0f : 0.0f);
            chip.GetRect()->Place({0, 0.5f}, {ChipWidth, RowHeight - 8}, {x, 0});
            // The action and chip number are copied into the handler, but the panel is held by
            // reference and must outlive its use.
            chip.onClick.push_back([&panel, action, c] { panel.OnClickChip(action, c); });
            // The caption is left empty here; `Refresh` fills it in.
            panel.chips[a][c] = {&chip, chip.text};
        }
        auto& reset = SmallButton(row, "Reset", Language::GetString("Settings/Reset"), ButtonKind::Danger,
                                  {ResetWidth, RowHeight - 8}, 26);
        reset.GetRect()->Place({1, 0.5f}, {ResetWidth, RowHeight - 8}, {0, 0});
        reset.onClick.push_back([&panel, action] { panel.OnClickReset(action); });
        panel.resetButtons[a] = &reset;
    }

    RectTransform& message = UIStyle::Place(section, "Message", {0.5f, 0.5f}, {width, 48});
    panel.messageTmp = &UIStyle::AddText(message, "", TextStyle::Caption);
    panel.messageTmp->SetShrinkToFit(true, 16);
    auto& resetAll = SmallButton(section, "ResetAll", Language::GetString("Settings/ResetAll"),
                                 ButtonKind::Danger, {360, 76}, 32);
    resetAll.onClick.push_back([&panel] { panel.OnClickResetAll(); });
    panel.resetAllButton = &resetAll;
    return panel;
}

void ControlsPanel::OnEnable() {
    // While waiting, and in the frame a wait took its key, Escape and the B button are keys like
    // any other, not "back" (the panel would close on the key it just bound).
    _backHook = Engine::UI::UISystem::Get().AddBackHandler(
        [this] { return _capturing || Engine::Time::GetFrameCount() == _captureFrame; });
    // Replaces whatever message the panel showed when it was last open, then draws the current
    // bindings.
    ShowMessage(Language::GetString("Settings/ControlsHint"), false);
    Refresh();
}

// Drops a wait in progress, so that reopening the panel doesn't resume it. The back handler
// captures `this` and must not outlive the panel's active time; 0 marks that none is registered.
void ControlsPanel::OnDisable() {
    _capturing = false;
    if (_backHook != 0) Engine::UI::UISystem::Get().RemoveBackHandler(_backHook);
    _backHook = 0;
}

void ControlsPanel::Refresh() {
    const SettingsData* settings = Settings();
    const InputBindings& bindings = settings ? settings->GetBindings() : InputBindings::Defaults();
    for (std::size_t a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        const InputBindings::Binding& binding = bindings.Get(action);
        for (std::size_t c = 0; c < SlotCount; ++c) {
            const Chip& chip = chips[a][c];
            if (!chip.text) continue;
            const auto [device, slot] = SlotOf(c);
            std::string text;
            // The waiting chip shows the prompt in place of its binding. This test comes first,
            // since the slot may be bound already.
            if (_capturing && _action == action && _device == device && _slot == slot) {
                text = Language::GetString("Settings/PressChip");
            } else if (device == Device::Keyboard) {
                text = slot < binding.keys.size() ? std::string(Engine::GetKeyName(binding.keys[slot]))
                                                  : Language::GetString("Settings/AddBinding");
            } else {
                text = slot < binding.buttons.size() ? ButtonText(binding.buttons[slot])
                                                     : Language::GetString("Settings/AddBinding");
            }
            chip.text->SetText(text);
            // A free slot is only offered right after the last bound one.
            const std::size_t bound =
                device == Device::Keyboard ? binding.keys.size() : binding.buttons.size();
            if (chip.button) chip.button->ToggleDisabled(slot > bound);
        }
        // Resetting is offered only where it would change something.
        if (resetButtons[a]) resetButtons[a]->ToggleDisabled(bindings.IsDefault(action));
    }
    if (resetAllButton) resetAllButton->ToggleDisabled(bindings == InputBindings::Defaults());
}

void ControlsPanel::OnClickChip(InputAction action, std::size_t chip) {
    // Both values index arrays or bindings further on, so they are checked before any state
    // changes.
    if (chip >= SlotCount || static_cast<std::size_t>(action) >= ActionCount) return;
    const int frame = Engine::Time::GetFrameCount();
    // The key a wait just took may be Enter (or A) on the focused chip, whose release clicks it:
    // that is no new wait.
    if (!_capturing && Engine::Time::GetUnscaledTime() - _endTime < RepeatGuard) return;
    const auto [device, slot] = SlotOf(chip);
    // Must be worked out before `EndCapture` clears `_capturing`. A second click on the waiting
    // chip calls the wait off, while a click on another chip moves the wait there at once: the
    // repeat guard above applies only when no wait was running.
    const bool same = _capturing && _action == action && _device == device && _slot == slot;
    if (_capturing) EndCapture();
    if (same) {
        ShowMessage(Language::GetString("Settings/ControlsHint"), false);
        Refresh();
        return;
    }
    const SettingsData* settings = Settings();
    const InputBindings& bindings = settings ? settings->GetBindings() : InputBindings::Defaults();
    // With one key bound, slots 0 and 1 can be filled but slot 2 can't, the same limit `Refresh`
    // uses to dim chips.
    const std::size_t bound =
        device == Device::Keyboard ? bindings.Get(action).keys.size() : bindings.Get(action).buttons.size();
    if (slot > bound) return;  // fill the slot before it first
    _capturing = true;
    _action = action;
    _device = device;
    _slot = slot;
    // Makes `Update` skip the current frame, so the key or button that clicked the chip isn't
    // taken as the new binding.
    _captureFrame = frame;
    ShowMessage(Language::Format(Language::GetString(device == Device::Keyboard ? "Settings/PressKey"
                                                                                : "Settings/PressButton"),
                                 ActionText(action)),
                false);
    Refresh();
}

// Leaves the bindings as they were and does nothing when no wait is running.
void ControlsPanel::CancelCapture() {
    if (!_capturing) return;
    EndCapture();
    ShowMessage(Language::GetString("Settings/ControlsHint"), false);
    Refresh();
}

// Two stamps are left behind: the frame lets the back handler hold off "back" for the press just
// taken, and the time starts the `RepeatGuard` period in `OnClickChip`. `_action` keeps its value,
// because `Apply` still names it in its message.
void ControlsPanel::EndCapture() {
    _capturing = false;
    _captureFrame = Engine::Time::GetFrameCount();
    _endTime = Engine::Time::GetUnscaledTime();
}

// Only the device of the chosen slot is polled, so a gamepad press can't end a wait for a key. If
// several keys go down in one frame, the lowest in enum order wins, and the loop stops there
// because the wait is over.
void ControlsPanel::Update() {
    if (!_capturing || Engine::Time::GetFrameCount() == _captureFrame) return;
    if (_device == Device::Keyboard) {
        for (std::size_t k = 1; k < static_cast<std::size_t>(Key::Count); ++k) {
            if (Engine::Input::GetKeyDown(static_cast<Key>(k))) {
                OnKeyPressed(static_cast<Key>(k));
                return;
            }
        }
    } else {
        for (std::size_t b = 0; b < static_cast<std::size_t>(GamepadButton::Count); ++b) {
            if (Engine::Input::GetGamepadButtonDown(static_cast<GamepadButton>(b))) {
                OnButtonPressed(static_cast<GamepadButton>(b));
                return;
            }
        }
    }
}

// Does nothing unless a key is being waited for, so a call out of turn can't change a binding.
void ControlsPanel::OnKeyPressed(Key key) {
    if (!_capturing || _device != Device::Keyboard || key == Key::Unknown) return;
    SettingsData* settings = Settings();
    const InputAction action = _action;
    const std::size_t slot = _slot;
    // The wait ends before the binding is tried, so a refused key also ends it and the player must
    // click the chip again.
    EndCapture();
    if (!settings) return;
    Apply(settings->BindKey(action, slot, key), Engine::GetKeyName(key));
}

void ControlsPanel::OnButtonPressed(GamepadButton button) {
    if (!_capturing || _device != Device::Gamepad) return;
    SettingsData* settings = Settings();
    const InputAction action = _action;
    const std::size_t slot = _slot;
    EndCapture();
    if (!settings) return;
    Apply(settings->BindButton(action, slot, button), ButtonText(button));
}

// Turns the outcome of a binding attempt into a message; `what` is the name of the key or button
// pressed.
void ControlsPanel::Apply(const InputBindings::Change& change, std::string_view what) {
    const std::string name(what);
    switch (change.outcome) {
        case InputBindings::Outcome::Bound:
            // Only a real change is written to the save. Binding what the slot already holds skips
            // this but shows the same confirmation.
            SaveLoadManager::SaveAllDirty();
            [[fallthrough]];
        case InputBindings::Outcome::Unchanged:
            ShowMessage(Language::Format(Language::GetString("Settings/Bound"), ActionText(_action), name),
                        false);
            break;
        case InputBindings::Outcome::Conflict:
            // Names the action that already holds the key or button, so the player knows which one
            // to change first.
            ShowMessage(Language::Format(Language::GetString("Settings/Conflict"), name,
                                         ActionText(change.conflictWith)),
                        true);
            break;
        case InputBindings::Outcome::Reserved:
            ShowMessage(Language::Format(Language::GetString("Settings/Reserved"), name), true);
            break;
        case InputBindings::Outcome::NoSlot:
        case InputBindings::Outcome::LastOne:
            ShowMessage(Language::Format(Language::GetString("Settings/Refused"), name), true);
            break;
    }
    // Needed for refusals too: the chip still shows the prompt and must go back to its binding.
    Refresh();
}

void ControlsPanel::OnClickReset(InputAction action) {
    // A wait left running would bind the next key pressed, right on top of the restored defaults.
    if (_capturing) EndCapture();
    if (SettingsData* settings = Settings()) {
        settings->ResetBindings(action);
        SaveLoadManager::SaveAllDirty();
    }
    ShowMessage(Language::Format(Language::GetString("Settings/ResetDone"), ActionText(action)), false);
    Refresh();
}

void ControlsPanel::OnClickResetAll() {
    if (_capturing) EndCapture();
    if (SettingsData* settings = Settings()) {
        // Restores every action in one step and saves once, where `OnClickReset` handles a single
        // action.
        settings->ResetAllBindings();
        SaveLoadManager::SaveAllDirty();
    }
    ShowMessage(Language::GetString("Settings/ResetAllDone"), false);
    Refresh();
}

void ControlsPanel::ShowMessage(std::string message, bool refusal) {
    // The text and its kind are kept even when there is no label to show them on.
    _message = std::move(message);
    _refusal = refusal;
    if (!messageTmp) return;
    messageTmp->SetText(_message);
    messageTmp->SetColor(refusal ? UIStyle::Danger : UIStyle::Muted);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
