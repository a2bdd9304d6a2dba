/*
 * Keeps the menu's badges in step with the saved data by two routes. The item badge is recomputed
 * on activation and after item events; the summon, talent and daily login badges are polled from
 * `Update`, and a record that can't be found hides its badge.
 */
#include "UI/Menu/Notifications/MenuNotificationManager.h"

#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

namespace Mirefold::Kavo2::UI::Menu {

using Meta::SaveLoadManager;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

void ShowBadge(Engine::SceneObject* badge, bool shown) {
    if (badge) badge->SetActive(shown);
}

}  // namespace

// The observer service must exist before this is enabled, since it is dereferenced unchecked. The
// closing update catches item changes made before the subscriptions.
void MenuNotificationManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&MenuNotificationManager::OnItemEquipped>(ObserverEvent::Item::OnItemEquipped, this);
    subscriptions +=
        bus.Subscribe<&MenuNotificationManager::OnItemChanged>(ObserverEvent::Item::OnItemGained, this);
    subscriptions +=
        bus.Subscribe<&MenuNotificationManager::OnItemChanged>(ObserverEvent::Item::OnItemUpgraded, this);
    UpdateItemNotification();
}

void MenuNotificationManager::UpdateItemNotification() {
    const auto* items = SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    ShowBadge(itemNotification, items && (items->HasBetterItemForAnySlot() || items->AnyUpgradeAvailable()));
}

void MenuNotificationManager::UpdateTimedNotifications() {
    auto* summons = SaveLoadManager::GetSavable<Meta::Savables::SummonData>();
    auto* talents = SaveLoadManager::GetSavable<Meta::Savables::TalentData>();
    const auto* login = SaveLoadManager::GetSavable<Meta::Savables::DailyLoginData>();
    ShowBadge(summonNotification, summons && summons->AnyAdAvailable());
    ShowBadge(talentNotification, talents && talents->AnyAdAvailable());
    ShowBadge(dailyLoginNotification, login && login->CanClaim());
}

// The sum must exceed the interval, then restarts at 0, dropping the excess: frames of 0.4 s check
// at 1.2 s, not at 1.0 s. Until the first check the timed badges stay as the scene set them.
void MenuNotificationManager::Update() {
    _timeSinceLastCheck += Engine::Time::GetUnscaledDeltaTime();
    if (_timeSinceLastCheck <= CheckInterval) return;
    UpdateTimedNotifications();
    _timeSinceLastCheck = 0;
}

}  // namespace Mirefold::Kavo2::UI::Menu
