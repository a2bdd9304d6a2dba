/*
 * Keeps one settings switch drawn in step with the saved settings. Awake records where the handle
 * and label were laid out, and Animate derives both end positions from those records. Becoming
 * active and being tapped both end in ReadState followed by Animate, so a tap changes the settings
 * first and the picture then follows what they report.
 */
#include "UI/UISwitch.h"

#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/Language.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI {

using Engine::UI::RectTransform;
using Engine::UI::UITween;
using Meta::SaveLoadManager;
using Meta::Savables::SettingsData;

namespace {

RectTransform* RectOf(const Engine::UI::Graphic* graphic) {
    return graphic ? graphic->GetRect() : nullptr;
}

}  // namespace

void UISwitch::Awake() {
    // As laid out: the "on" places.
    if (RectTransform* handle = RectOf(handleImage)) _handleLocalX = handle->GetAnchoredPosition().x;
    if (RectTransform* text = RectOf(onOffTmp)) _textLocalX = text->GetAnchoredPosition().x;
}

void UISwitch::OnEnable() {
    ReadState();
    Animate();
}

void UISwitch::ReadState() {
    const SettingsData* settings = SaveLoadManager::GetSavable<SettingsData>();
    if (!settings) return;  // nothing loaded yet: the switch keeps what it shows
    switch (switchType) {
        case Enums::SwitchType::Sound:
            // The settings hold the muted or disabled state, so each case inverts it.
            _switchOn = !settings->SoundMuted();
            break;
        case Enums::SwitchType::Music:
            _switchOn = !settings->MusicMuted();
            break;
        case Enums::SwitchType::Haptic:
            _switchOn = !settings->HapticDisabled();
            break;
    }
}

void UISwitch::Animate() {
    // The previous slide is ended before a new one is built, so a quick second tap does not leave
    // two slides driving the same x.
    _sequence.Complete();
    _sequence.Kill();
    // A handle laid out at x = 40 slides to 40 for on and to -40 for off. The target comes from
    // the recorded place, not the current one, so repeated taps cannot drift.
    const float sign = _switchOn ? 1.0f : -1.0f;
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(Engine::Handle<UISwitch>(this));
    if (RectTransform* handle = RectOf(handleImage))
        sequence.Insert(0, UITween::MoveXTo(*handle, _handleLocalX * sign, SlideDuration));
    if (RectTransform* text = RectOf(onOffTmp))
        sequence.Insert(0, UITween::MoveXTo(*text, _textLocalX * sign, SlideDuration));
    _sequence = sequence;
    if (onOffTmp) {
        onOffTmp->SetText(Utilities::Language::GetString(_switchOn ? "UI/ON" : "UI/OFF"));
        onOffTmp->SetColor(_switchOn ? textOnColor : textOffColor);
    }
    if (icon) icon->SetSprite(_switchOn ? iconOnSprite : iconOffSprite);
    if (handleImage) handleImage->SetSprite(_switchOn ? handleOnSprite : handleOffSprite);
    if (bgImage) bgImage->SetSprite(_switchOn ? bgOnSprite : bgOffSprite);
}

void UISwitch::OnSwitchButtonClicked() {
    SettingsData* settings = SaveLoadManager::GetSavable<SettingsData>();
    if (settings) {
        switch (switchType) {
            case Enums::SwitchType::Sound:
                // Passes the state before the tap: true, for a switch that is on, asks for mute.
                settings->ToggleSound(_switchOn);
                break;
            case Enums::SwitchType::Music:
                settings->ToggleMusic(_switchOn);
                break;
            case Enums::SwitchType::Haptic:
                settings->ToggleHaptic(_switchOn);
                break;
        }
    }
    // Reads the result back instead of flipping the flag here. Without settings the flag stays as
    // it was and the same state is drawn again.
    ReadState();
    Animate();
}

}  // namespace Mirefold::Kavo2::UI
