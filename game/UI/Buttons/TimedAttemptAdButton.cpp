/*
 * Ties the button's look to the saved attempt record of `rewardedType`. OnEnable looks the record
 * up and draws once, Update lets the record check its attempts every frame, and the two attempt
 * events redraw through UpdateState. A click goes to the advert manager, and success is announced
 * on the event bus instead of being handled here.
 */
#include "UI/Buttons/TimedAttemptAdButton.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/Ads/RewardedAdData.h"
#include "Meta/Savables/AdData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Buttons {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void TimedAttemptAdButton::OnEnable() {
    AdButton::OnEnable();
    auto* adData = Meta::SaveLoadManager::GetSavable<Meta::Savables::AdData>();
    _adData = adData ? adData->GetRewardedAdData(rewardedType) : nullptr;
    // The counter is shown for a type with a cooldown; UpdateState still writes its text while it
    // is hidden.
    if (attemptTmp) attemptTmp->GetSceneObject()->SetActive(_adData && _adData->GetCooldown() > 0);
    UpdateState();
    auto& bus = *ObserverService::instance;
    GetSubscriptions() +=
        bus.Subscribe<&TimedAttemptAdButton::UpdateState>(ObserverEvent::TimedAttempt::OnAttemptGained, this);
    GetSubscriptions() +=
        bus.Subscribe<&TimedAttemptAdButton::UpdateState>(ObserverEvent::TimedAttempt::OnAttemptSpend, this);
}

void TimedAttemptAdButton::OnDisable() {
    AdButton::OnDisable();
}

void TimedAttemptAdButton::Update() {
    if (_adData) _adData->CheckAttempts();
}

void TimedAttemptAdButton::UpdateState() {
    // Without a record the button takes the disabled look and the label reads zero of zero.
    _hasAd = _adData && _adData->IsAvailable();
    ToggleDisabled(!_hasAd);
    if (!attemptTmp) return;
    const int current = _adData ? _adData->GetCurrentAttempts() : 0;
    const int maximum = _adData ? _adData->GetMaxAttempts() : 0;
    attemptTmp->SetText(Utilities::Language::Format(Utilities::Language::GetString("UI/RemainingAttempts"),
                                                    current, maximum));
}

void TimedAttemptAdButton::InvokeOnClick() {
    if (Meta::AdManager* ads = Meta::AdManager::instance.Get()) {
        const std::string_view name = Utilities::EnumToString(rewardedType);
        // The event's id is built at the tap and captured by value, and the button itself is not
        // captured, so the notification works even if the button is gone when the advert ends.
        ads->TryShowRewarded(
            rewardedType,
            [id = ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor(name)] {
                ObserverService::instance->Notify(id);
            },
            name);
    }
    CustomButton::InvokeOnClick();
}

}  // namespace Mirefold::Kavo2::UI::Buttons
