#pragma once

#include "Structs/Enums/SwitchType.h"
#include "engine/Core/Color.h"
#include "engine/Render/Sprite.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI {

/// An on/off switch of the settings panel for the sound, the music or the vibration: it shows the
/// player's saved choice (`SettingsData`) whenever it becomes active, and a tap flips that choice.
/// On, the handle and the "ON" label sit where the layout put them; off, at the mirrored places
/// (−x). Their slide takes 0.2 s on unscaled time; the pictures change at once.
class UISwitch final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Enums::SwitchType switchType = Enums::SwitchType::Sound;
    Engine::UI::Label* onOffTmp = nullptr;
    Engine::UI::Image* handleImage = nullptr;
    Engine::UI::Image* bgImage = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::Color textOffColor = Engine::Color::White();
    Engine::Color textOnColor = Engine::Color::White();
    Engine::Sprite bgOffSprite, bgOnSprite;
    Engine::Sprite iconOffSprite, iconOnSprite;
    Engine::Sprite handleOffSprite, handleOnSprite;

    static constexpr float SlideDuration = 0.2f;

    /// Bound to the switch's button: a switch that is on mutes (or disables) its channel, one that
    /// is off unmutes it; then it shows the new state.
    void OnSwitchButtonClicked();
    /// The state shown (as last read from the saved settings).
    bool IsOn() const { return _switchOn; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    void ReadState();
    void Animate();

    float _handleLocalX = 0;
    Engine::Sequence _sequence;
    bool _switchOn = true;
    float _textLocalX = 0;
};

}  // namespace Mirefold::Kavo2::UI
