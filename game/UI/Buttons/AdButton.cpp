/*
 * Keeps two indicators in step with advert availability. Enabling subscribes to changes and then
 * reads the present state, so the button is right before any event arrives.
 */
#include "UI/Buttons/AdButton.h"

#include "Meta/Ads/AdManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::UI::Buttons {

void AdButton::OnEnable() {
    GetSubscriptions() += ObserverSystem::ObserverService::instance->Subscribe<&AdButton::UpdateAdState>(
        ObserverSystem::ObserverEvent::RewardedAvailabilityChanged, this);
    // With no advert service the button shows the waiting indicator.
    const Meta::AdManager* ads = Meta::AdManager::instance.Get();
    UpdateAdState(ads && ads->IsRewardedVideoAvailable());
}

void AdButton::OnDisable() {
    CustomButton::OnDisable();
}

void AdButton::UpdateAdState(bool hasAd) {
    _showingAd = hasAd;
    if (adIconGo) adIconGo->SetActive(hasAd);
    if (adLoadingGo) adLoadingGo->SetActive(!hasAd);
}

}  // namespace Mirefold::Kavo2::UI::Buttons
