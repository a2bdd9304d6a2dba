/*
 * Runs a popup from opening to release. Open marks it open, activates it and starts the pop-in;
 * Close only asks the manager, and the closing itself happens in PlayClose, which animates, hides
 * the popup, schedules its release and then calls OnClosed. Both directions share
 * OpenCloseSequence and kill its previous run first, so a popup can be reopened while it is still
 * closing. The loading overlay has two tweens of its own, one for the spinner and one for the
 * fade-out.
 */
#include "UI/Popups/CustomPopup.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI::Popups {

using Engine::TweenSystem;
using Engine::TweenTransform;
using Engine::UI::UITween;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// The content starts 5% too large and settles to 1 on opening; on closing it grows to 1.2 while it
// fades.
constexpr float OpenScale = 1.05f;
constexpr float ClosedScale = 1.2f;
/// Degrees the spinner turns per step, and the step's length: 200° a second, clockwise.
constexpr float SpinStep = -20.0f;
constexpr float SpinStepSeconds = 0.1f;

}  // namespace

void CustomPopup::Awake() {
    // A popup that wakes because it is being opened stays.
    if (closeOnAwake && !IsOpen) GetSceneObject()->SetActive(false);
}

void CustomPopup::OnDestroy() {
    OpenCloseSequence.Kill();
    _loadingTween.Kill();
    _loadingFadeTween.Kill();
    // A popup deleted while listed (its scene went away) must not stay in front.
    if (PopupManager* manager = PopupManager::instance.Get()) manager->Forget(this);
}

void CustomPopup::Open() {
    if (IsOpen) return;
    PlayOpenSound();
    if (setAsLastSibling) GetTransform().SetAsLastSibling();
    ObserverService::instance->Notify(ObserverEvent::UI::OnPopupOpen, this);
    // Must be set before the activation below, because Awake hides a closeOnAwake popup whose flag
    // is still false.
    IsOpen = true;
    if (hasLoading) OpenLoading();
    GetSceneObject()->SetActive(true);
    // A close still animating would otherwise reach its end and hide the popup that has just been
    // reopened.
    OpenCloseSequence.Kill();

    Engine::Sequence sequence = TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(Engine::Handle<CustomPopup>(this));
    if (cg) cg->GetTransform().SetLocalScale({OpenScale, OpenScale, 1});
    if (fade && fader) sequence.Insert(0, UITween::FadeTo(*fader, fadeAmount, 0.2f));
    if (cg) {
        sequence.Insert(0, UITween::FadeTo(*cg, 1, 0.05f));
        sequence.Insert(
            0, TweenTransform::ScaleTo(cg->GetTransform(), {1, 1, 1}, 0.35f).SetEase(Engine::Ease::OutExpo));
    }
    OpenCloseSequence = sequence;
}

void CustomPopup::Close() {
    if (PopupManager* manager = PopupManager::instance.Get()) manager->TryClosePopup(this);
}

void CustomPopup::PlayOpenSound() {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlaySound, std::string("PopupOpen"));
}

void CustomPopup::Back() {
    if (onBack) {
        onBack();
    } else {
        Close();
    }
}

// Clears IsOpen at the start of the animation, not at its end, so Open works again meanwhile and
// the delayed release can recognise a reopened popup.
void CustomPopup::PlayClose() {
    IsOpen = false;
    OpenCloseSequence.Kill();

    Engine::Sequence sequence = TweenSystem::Current().CreateSequence();
    sequence.SetUpdate(true).SetLink(Engine::Handle<CustomPopup>(this));
    if (cg) {
        sequence.Insert(0, UITween::FadeTo(*cg, 0, 0.1f));
        sequence.Insert(0, TweenTransform::ScaleTo(cg->GetTransform(), {ClosedScale, ClosedScale, 1}, 0.1f)
                               .SetEase(Engine::Ease::InBack));
    }
    // The backdrop fades for twice as long as the content, so with it the popup is hidden and
    // OnClosed runs after 0.2 s instead of 0.1 s.
    if (fade && fader) sequence.Insert(0, UITween::FadeTo(*fader, 0, 0.2f));
    // A popup without content or backdrop still takes its 0.1 s, so callers see the same order.
    if (sequence.GetDuration() < 0.1f) sequence.AppendInterval(0.1f - sequence.GetDuration());
    // The callbacks hold a handle because the popup may be deleted before they run.
    const Engine::Handle<CustomPopup> self(this);
    sequence.OnComplete([self] {
        CustomPopup* popup = self.Get();
        if (!popup) return;
        popup->GetSceneObject()->SetActive(false);
        if (popup->destroyOnClose) {
            // Reopened within the 0.1 s: it stays.
            TweenSystem::Current().DelayedCall(
                0.1f,
                [self] {
                    if (CustomPopup* closed = self.Get(); closed && !closed->IsOpen)
                        Engine::Destroy(closed->GetSceneObject());
                },
                true);
        }
        popup->OnClosed();
    });
    OpenCloseSequence = sequence;
}

void CustomPopup::OpenLoading() {
    // A fade left over from StopLoading is finished first; if it kept running it would fade and
    // hide the overlay shown here.
    _loadingFadeTween.Complete();
    _loadingTween.Kill();
    if (!loadingBg) return;
    loadingBg->SetAlpha(1);
    loadingBg->GetSceneObject()->SetActive(true);
    if (!loadingIcon) return;
    loadingIcon->GetTransform().SetLocalRotation(0);
    // Each loop adds -20° to the angle the last one reached, so 18 loops make a full turn in 1.8
    // s; it repeats until killed.
    _loadingTween = TweenTransform::RotateLocalTo(loadingIcon->GetTransform(), SpinStep, SpinStepSeconds)
                        .SetRelative()
                        .SetEase(Engine::Ease::Linear)
                        .SetLoops(-1, Engine::LoopType::Incremental)
                        .SetUpdate(true);
}

void CustomPopup::StopLoading() {
    if (!hasLoading) return;
    _loadingTween.Kill();
    _loadingFadeTween.Complete();
    if (!loadingBg) return;
    const Engine::Handle<Engine::UI::OpacityGroup> overlay(loadingBg);
    _loadingFadeTween = UITween::FadeTo(*loadingBg, 0, 0.25f).SetUpdate(true).OnComplete([overlay] {
        if (Engine::UI::OpacityGroup* group = overlay.Get()) group->GetSceneObject()->SetActive(false);
    });
}

}  // namespace Mirefold::Kavo2::UI::Popups
