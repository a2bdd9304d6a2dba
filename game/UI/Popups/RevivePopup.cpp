/*
 * Runs the revive offer from its opening to a single decision. The gem button, the advert's
 * success and the timer's end all lead to `Close`, which sends the revive event with `_revived` as
 * the answer. The popup listens to that same event, so a decision sent from elsewhere also takes
 * the offer down. `_deciding` tells the two cases apart.
 */
#include "UI/Popups/RevivePopup.h"

#include "Gameplay/Managers/GameManager.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Popups/PopupManager.h"
#include "Utility/Language.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

#include <cmath>
#include <memory>

namespace Mirefold::Kavo2::UI::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

double ReviveGemCost() {
    auto* game = Kavo2::Gameplay::GameManager::instance.Get();
    return game ? game->GetReviveGemCost() : 0.0;
}

}  // namespace

void RevivePopup::OnEnable() {
    CustomPopup::OnEnable();
    GetSubscriptions() += ObserverService::instance->Subscribe<&RevivePopup::OnAdSuccess>(
        ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("Revive"), this);
    GetSubscriptions() += ObserverService::instance->Subscribe<&RevivePopup::OnReviveDecided>(
        ObserverEvent::Gameplay::OnRevive, this);
}

void RevivePopup::OnReviveDecided(bool) {
    // While `Close` is sending, the event also reaches this popup, and the flag makes it ignore
    // its own message. A decision from elsewhere closes through the manager instead of through
    // `Close`, so no second decision is sent.
    if (_deciding) return;
    _timerTween.Kill();
    if (auto* manager = Popups::PopupManager::instance.Get()) manager->TryClosePopup(this);
}

void RevivePopup::Open() {
    if (IsOpen) return;
    // The popup is reused: without this reset, declining after an earlier paid revive would still
    // report true.
    _revived = false;
    if (gemTmp) gemTmp->SetText(Utilities::Language::FormatNumber(ReviveGemCost(), 2));
    CustomPopup::Open();
    _timerTween.Kill();
    // This return also keeps `show` from dividing by a zero total.
    if (timerSeconds <= 0) return;
    // The run's speed is 0 while the offer stands: the timer runs on real time.
    auto left = std::make_shared<float>(timerSeconds);
    Engine::UI::Image* ring = timerFill;
    Engine::UI::Label* seconds = timerTmp;
    const float total = timerSeconds;
    // With a total of 5 and 2.3 seconds left, the ring is filled to 0.46 and the label reads 3.
    // Rounding up keeps the label from showing 0 before the time is really over.
    const auto show = [ring, seconds, total](float value) {
        if (ring) ring->SetFillAmount(value / total);
        if (seconds) seconds->SetText(Utilities::Language::Format("{0}", static_cast<int>(std::ceil(value))));
    };
    show(timerSeconds);
    const Engine::Handle<RevivePopup> self(this);
    // The getter and setter share `left`, which the tween takes linearly from `timerSeconds` down
    // to 0. The callback holds a handle, so an offer deleted meanwhile is not closed through a
    // stale pointer.
    _timerTween = Engine::TweenSystem::Current()
                      .ToFloat([left] { return *left; },
                               [left, show](float value) {
                                   *left = value;
                                   show(value);
                               },
                               0, timerSeconds)
                      .SetEase(Engine::Ease::Linear)
                      .SetUpdate(true)
                      .SetLink(self)
                      .OnComplete([self] {
                          if (RevivePopup* popup = self.Get()) popup->Close();
                      });
}

void RevivePopup::OnDestroy() {
    _timerTween.Kill();
    CustomPopup::OnDestroy();
}

void RevivePopup::OnClickGem() {
    auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    // A failed payment returns before the timer is touched, so the offer keeps counting down.
    if (!economy || !economy->TrySpend(Meta::EconomyID::Currency::Gem, ReviveGemCost(), true)) return;
    _revived = true;
    Close();
}

void RevivePopup::OnAdSuccess() {
    _revived = true;
    Close();
}

void RevivePopup::Close() {
    // Only an open offer decides: a second tap while it shrinks out must not decide again.
    auto* manager = Popups::PopupManager::instance.Get();
    if (!manager || !manager->Contains(this)) return;
    _timerTween.Kill();
    // The base close comes before the event, so listeners are told only once this popup has begun
    // to close. `_deciding` must be set around the `Notify` call and cleared after it, or
    // decisions from elsewhere would be ignored the next time.
    CustomPopup::Close();
    _deciding = true;
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRevive, _revived);
    _deciding = false;
}

}  // namespace Mirefold::Kavo2::UI::Gameplay
