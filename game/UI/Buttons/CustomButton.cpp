/*
 * Turns pointer events into clicks with a press animation, and swaps the button's look when it is
 * disabled. A press shrinks the button and is remembered; a release without dragging restores it
 * and runs the click callbacks, while a drag or swipe drops the press. Presses elsewhere can be
 * reported through a separate callback list.
 */
#include "UI/Buttons/CustomButton.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/UIManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Buttons {

namespace {

// Compares the squared length, so anything shorter than about 0.00001 counts as not set.
bool IsZero(Engine::Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}

// Alpha counts too: opaque black is a set colour, transparent black is not.
bool IsZero(Engine::Color c) {
    return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f;
}

void Show(Engine::UI::Label* label, bool shown) {
    if (label) label->GetSceneObject()->SetActive(shown);
}

}  // namespace

void CustomButton::Awake() {
    if (!scaleGo) scaleGo = GetSceneObject();
}

void CustomButton::InvokeOnClick() {
    if (playSound)
        ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::Sound::OnPlaySound,
                                                          std::string("ButtonPress"));
    Run(onClick);
}

void CustomButton::Run(const std::vector<Callback>& callbacks) {
    // A callback may replace the list (`OverrideOnClick`) or destroy the button: run a copy.
    const std::vector<Callback> running = callbacks;
    for (const Callback& callback : running)
        if (callback) callback();
}

void CustomButton::OnPointerDown(const Engine::UI::PointerEvent&) {
    if (UIManager::IsInputBlocked() && !ignoreInputBlock) return;
    if (hasScaleAnimation && scaleGo) {
        _scaleTween.Kill();
        // The rest scale is taken on the first press only. With a multiplier of 0.9 and a rest
        // scale of 1, a press during the animation still aims at 0.9, not at a fraction of a
        // half-shrunk size.
        if (IsZero(_originalScale)) _originalScale = scaleGo->GetTransform().GetLocalScale();
        ScaleTo(_originalScale * targetScaleMultiplier);
    }
    _pointerDown = true;
    // Claims this press, so `LateUpdate` does not take it for one outside the button.
    if (hasClickOutEvent) _clickedThisFrame = true;
}

void CustomButton::OnPointerUp(const Engine::UI::PointerEvent& event) {
    if (UIManager::IsInputBlocked() && !ignoreInputBlock) return;
    if (event.dragging) {
        if (hasClickOutEvent) Run(onClickOut);
        Cancel();
        return;
    }
    // Read before `Cancel` clears it. The callbacks run last because they may destroy the button.
    const bool pressed = _pointerDown;
    Cancel();
    if (pressed) InvokeOnClick();
}

void CustomButton::LateUpdate() {
    if (!hasClickOutEvent) return;
    if (Engine::Input::WasPrimaryPressedThisFrame() && !_clickedThisFrame) Run(onClickOut);
    // Cleared each frame, so a claim covers only the press it was made for.
    _clickedThisFrame = false;
}

void CustomButton::Cancel() {
    if (!_pointerDown) return;
    if (hasScaleAnimation && scaleGo && !IsZero(_originalScale)) ScaleTo(_originalScale);
    _pointerDown = false;
}

// After this the release finds no press and does not click.
void CustomButton::SwipeStarted(int) {
    Cancel();
}

void CustomButton::ScaleTo(Engine::Vector3 scale) {
    // Stops the previous animation, so two never drive the same scale.
    _scaleTween.Kill();
    _scaleTween =
        Engine::TweenTransform::ScaleTo(scaleGo->GetTransform(), scale, ScaleDuration).SetUpdate(true);
}

void CustomButton::Disable() {
    if (changeTextOnDisable) {
        Show(disabledText, true);
        Show(text, false);
    }
    _disabled = true;
    if (!mainImage) return;
    // Saved before the disabled look goes on, for `Enable` to put back.
    _mainSprite = mainImage->GetSprite();
    _mainColor = mainImage->GetColor();
    if (!IsZero(disabledColor)) mainImage->SetColor(disabledColor);
    // Without a picture of its own the disabled look keeps the button's.
    if (disabledSprite.IsValid()) mainImage->SetSprite(disabledSprite);
}

void CustomButton::Enable() {
    if (changeTextOnDisable) {
        Show(text, true);
        Show(disabledText, false);
    }
    // Only what the disabled look replaced is given back.
    if (_disabled && mainImage) {
        mainImage->SetSprite(_mainSprite);
        mainImage->SetColor(_mainColor);
    }
    _disabled = false;
}

void CustomButton::ToggleDisabled(bool disabled) {
    // Repeating the current state does nothing, so a second disable through here cannot save the
    // disabled look as the normal one.
    if (disabled == _disabled) return;
    if (disabled) {
        Disable();
    } else {
        Enable();
    }
}

void CustomButton::OverrideOnClick(Callback callback) {
    onClick.clear();
    onClick.push_back(std::move(callback));
}

void CustomButton::OnDisable() {
    // Hidden mid-press: back to rest, so it never reappears shrunk.
    if (_pointerDown && hasScaleAnimation && scaleGo && !IsZero(_originalScale)) {
        // The animation must stop first, or it could overwrite the scale set next.
        _scaleTween.Kill();
        scaleGo->GetTransform().SetLocalScale(_originalScale);
    }
    _pointerDown = false;
    _clickedThisFrame = false;
}

void CustomButton::OnDestroy() {
    _scaleTween.Kill();
}

}  // namespace Mirefold::Kavo2::UI::Buttons
