#pragma once

#include "engine/Input/InputBindings.h"
#include "engine/UI/RectTransform.h"

#include <array>
#include <cstddef>
#include <string>

namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Settings {

/// The controls page of the settings panel: for each action (left, right, confirm, back, pause)
/// its two key slots and two controller button slots, each a chip that, tapped, waits for the
/// next key or button ("press a key") and binds it; a reset per action and one for all. A binding
/// the game refuses (the key already answers another action, or the game keeps it) changes
/// nothing and the page says why. Every accepted change is written to the save at once.
class ControlsPanel final : public Engine::UI::UIComponent {
public:
    static constexpr std::size_t ActionCount = Engine::InputBindings::ActionCount;
    /// The chips of a row: key slots first, then button slots.
    static constexpr std::size_t SlotCount =
        Engine::InputBindings::MaxKeys + Engine::InputBindings::MaxButtons;

    enum class Device { Keyboard, Gamepad };
    /// How long after a wait ended a chip's click is not taken as a new wait (seconds, unscaled).
    static constexpr double RepeatGuard = 0.4;

    /// One chip: which action, which device and which slot it stands for.
    struct Chip {
        Buttons::CustomButton* button = nullptr;
        Engine::UI::Label* text = nullptr;
    };

    // Scene data.
    std::array<std::array<Chip, SlotCount>, ActionCount> chips{};
    std::array<Buttons::CustomButton*, ActionCount> resetButtons{};
    Buttons::CustomButton* resetAllButton = nullptr;
    /// The line under the rows: what to press while waiting, or why a binding was refused.
    Engine::UI::Label* messageTmp = nullptr;

    /// Builds the page's rows under `section`, `width` wide, and puts the panel on it.
    static ControlsPanel& Build(Engine::UI::RectTransform& section, float width);

    /// A chip was tapped: waits for a key (button) for that slot; the same chip again stops waiting.
    void OnClickChip(Engine::InputAction action, std::size_t chip);
    void OnClickReset(Engine::InputAction action);
    void OnClickResetAll();
    /// Stops waiting without a change.
    void CancelCapture();
    bool IsCapturing() const { return _capturing; }
    /// What was pressed while waiting (the panel reads it each frame; scripts and tests may call it).
    void OnKeyPressed(Engine::Key key);
    void OnButtonPressed(Engine::GamepadButton button);

    /// The chips' texts from the saved bindings.
    void Refresh();
    const std::string& GetMessage() const { return _message; }
    bool IsMessageRefusal() const { return _refusal; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowMessage(std::string message, bool refusal);
    void EndCapture();
    void Apply(const Engine::InputBindings::Change& change, std::string_view what);

    bool _capturing = false;
    Engine::InputAction _action = Engine::InputAction::Left;
    Device _device = Device::Keyboard;
    std::size_t _slot = 0;
    /// The frame the wait began or ended: the press that began it is not read as its key, and
    /// the one it took is no "back".
    int _captureFrame = -1;
    double _endTime = -1e9;
    int _backHook = 0;
    std::string _message;
    bool _refusal = false;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
