/*
 * Keeps the menu's top bar in step with the balances and the open popups, and opens the shop from
 * it. On enabling, it subscribes to the change events and then calls the same display methods once
 * with the current values, because events only report later changes. The energy display depends on
 * two balances, so both events lead to one method that reads everything again. Opening the shop
 * makes a new popup from its template unless one is already open.
 */
#include "UI/Menu/TopBar.h"

#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Menu/MenuUIManager.h"
#include "UI/Menu/Shop/ShopPopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/UIManager.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Menu {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

// Without an economy record each balance reads as 0, so the bar can still be drawn.
double Balance(std::string_view id) {
    const auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    return economy ? economy->GetBalance(id) : 0;
}

}  // namespace

// The observer service must exist before the bar is enabled, as it is used here without a check.
void TopBar::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&TopBar::OnOpenPopupCountChanged>(ObserverEvent::UI::OnOpenPopupCountChanged, this);
    subscriptions += bus.Subscribe<&TopBar::OnGoldChanged>(
        ObserverEvent::OnEconomy::BalanceChangedFor("CURRENCY_GOLD"), this);
    subscriptions += bus.Subscribe<&TopBar::OnGemChanged>(
        ObserverEvent::OnEconomy::BalanceChangedFor("CURRENCY_GEM"), this);
    subscriptions += bus.Subscribe<&TopBar::OnEnergyChanged>(
        ObserverEvent::OnEconomy::BalanceChangedFor("CURRENCY_ENERGY"), this);
    // This balance decides between the infinite sign and the counter, so a change to it has to
    // redraw the energy as well.
    subscriptions += bus.Subscribe<&TopBar::OnEnergyChanged>(
        ObserverEvent::OnEconomy::BalanceChangedFor("SPECIAL_NOAD"), this);
    const auto* popups = Popups::PopupManager::instance.Get();
    OnOpenPopupCountChanged(popups ? popups->GetOpenPopupCount() : 0);
    OnGoldChanged("CURRENCY_GOLD", Balance("CURRENCY_GOLD"));
    OnGemChanged("CURRENCY_GEM", Balance("CURRENCY_GEM"));
    ShowEnergy();
}

// Blocks are counted, so several callers can hold one at once: after two calls with true, one with
// false leaves the count at 1. A release at 0 is ignored and cannot cancel a later block.
void TopBar::ToggleInputBlock(bool block) {
    if (block) {
        ++_inputBlockCount;
    } else if (_inputBlockCount > 0) {
        --_inputBlockCount;
    }
}

void TopBar::OnClickBack() {
    if (IsInputBlocked()) return;
    if (auto* popups = Popups::PopupManager::instance.Get()) popups->ClosePopup();
}

void TopBar::OnClickHome() {
    if (IsInputBlocked()) return;
    if (auto* popups = Popups::PopupManager::instance.Get()) popups->CloseAllPopups();
}

void TopBar::OpenShopPopup(Enums::ShopCategory category) {
    // The category is applied after OpenShop because opening the shop selects a starting tab of
    // its own, which would otherwise replace it.
    if (Shop::ShopPopup* shop = OpenShop()) shop->ChangeTab(category);
}

// Returns the shop only if this call created it; null means one is already open, the template is
// not registered or it made no popup.
Shop::ShopPopup* TopBar::OpenShop() {
    const auto* popups = Popups::PopupManager::instance.Get();
    if (popups && popups->ContainsPopup<Shop::ShopPopup>()) return nullptr;
    if (!Engine::Templates::IsRegistered(shopPopup)) {
        Engine::Log::Error("No shop is registered as \"" + shopPopup + "\"");
        return nullptr;
    }
    // The parent is the menu's popup canvas if there is one, then the general popup layer, and the
    // bar's own object as the last choice.
    Engine::UI::RectTransform* parent = nullptr;
    if (const MenuUIManager* menu = MenuUIManager::instance.Get()) parent = menu->PopupCanvas();
    if (!parent)
        if (const UIManager* manager = UIManager::instance.Get()) parent = manager->popupLayer;
    const auto shop = Engine::Templates::InstantiateAs<Shop::ShopPopup>(
        shopPopup, parent ? parent->GetSceneObject() : GetSceneObject());
    if (!shop) return nullptr;
    shop->Open();
    return shop.Get();
}

// With no popup open only the settings button shows; from the first one on, home and back take its
// place.
void TopBar::OnOpenPopupCountChanged(int count) {
    if (settingsGo) settingsGo->SetActive(count <= 0);
    if (homeGo) homeGo->SetActive(count > 0);
    if (backGo) backGo->SetActive(count > 0);
}

void TopBar::OnGoldChanged(std::string, double balance) {
    if (goldTmp) goldTmp->SetText(Language::FormatNumber(balance, 2));
}

void TopBar::OnGemChanged(std::string, double balance) {
    if (gemTmp) gemTmp->SetText(Language::FormatNumber(balance, 2));
}

// Ignores the reported balance, which may belong to either of the two subscribed ids, and lets
// ShowEnergy read both.
void TopBar::OnEnergyChanged(std::string, double) {
    ShowEnergy();
}

void TopBar::ShowEnergy() {
    const bool infinite = Balance("SPECIAL_NOAD") > 0;
    if (infiniteEnergyGo) infiniteEnergyGo->SetActive(infinite);
    if (!energyTmp) return;
    // Set in both cases, so the counter comes back when the infinite state ends.
    energyTmp->GetSceneObject()->SetActive(!infinite);
    if (infinite) return;
    const auto* energy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EnergyData>();
    // The translated pattern takes the balance and then the cap, so 12 energy with a cap of 20
    // passes 12 and 20. Without an energy record the cap is shown as 0.
    energyTmp->SetText(Language::Format(Language::GetString("UI/xDividedY"),
                                        Language::FormatNumber(Balance("CURRENCY_ENERGY"), 2),
                                        Language::FormatNumber(energy ? energy->GetEnergyCap() : 0, 2)));
}

}  // namespace Mirefold::Kavo2::UI::Menu
