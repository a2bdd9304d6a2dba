/*
 * Switches its own scene object on while the balance kept under the feature's id is above zero.
 * Refresh reads that balance from the save, OnBalanceChanged gets it with the event, and both end
 * in Apply.
 */
#include "UI/Menu/FeatureUnlockChecker.h"

#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/UpperCase.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::UI {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

std::string FeatureUnlockChecker::FeatureId(Enums::FeatureType type) {
    return "SPECIAL_FEATURE_" + Utilities::ToUpperInvariant(std::string(Utilities::EnumToString(type)));
}

void FeatureUnlockChecker::OnEnable() {
    // The subscriptions outlive hiding, so being shown again runs into a filled list. Subscribing
    // a second time would handle each event twice.
    if (!_subscriptions.IsEmpty()) return;
    // Kept while hidden (the element hides itself): cleared only when destroyed.
    auto& bus = *ObserverService::instance;
    _subscriptions += bus.Subscribe<&FeatureUnlockChecker::Refresh>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    _subscriptions += bus.Subscribe<&FeatureUnlockChecker::OnBalanceChanged>(
        ObserverEvent::OnEconomy::BalanceChangedFor(FeatureId(featureType)), this);
    Refresh();
}

void FeatureUnlockChecker::Refresh() {
    const auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    // With no economy record the balance counts as 0 and the element is hidden.
    Apply(economy ? economy->GetBalance(FeatureId(featureType)) : 0);
}

void FeatureUnlockChecker::OnBalanceChanged(std::string, double balance) {
    Apply(balance);
}

void FeatureUnlockChecker::Apply(double balance) {
    GetSceneObject()->SetActive(balance > 0);
}

}  // namespace Mirefold::Kavo2::UI
