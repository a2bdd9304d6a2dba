/*
 * Drives the items screen from the saved item data and from observer events. Opening dresses the
 * hero, hands each tab a callback into ChangeTab and forces the first tab, and ChangeTab then
 * rebinds a fixed pool of tiles to the chosen slot. Item events come back through the handlers
 * subscribed in OnEnable, which refresh the power labels or redress the hero. The current tab
 * index is the state that taps, slot events and reopening share.
 */
#include "UI/Popups/ItemPopup.h"

#include "Meta/Items/Item.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Items/HeroPreview.h"
#include "UI/Items/ItemTab.h"
#include "UI/Items/UIItem.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Label.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::UI::Menu::Items {

using Meta::ItemSlot;
using Meta::Savables::ItemData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {
ItemData* Items() {
    return Meta::SaveLoadManager::GetSavable<ItemData>();
}
}  // namespace

void ItemPopup::Open() {
    CustomPopup::Open();
    if (character) character->EquipAllItems();
    for (std::size_t i = 0; i < itemTabs.size(); ++i) {
        if (!itemTabs[i]) continue;
        const int index = static_cast<int>(i);
        // The index is captured by value because the loop variable is gone by the time a tab is
        // tapped.
        itemTabs[i]->Initialize(index, [this, index] { ChangeTab(index, false); });
    }
    // Forced, since a popup opened again may still have 0 as its current tab and would otherwise
    // keep its old tiles.
    ChangeTab(0, true);
    RefreshPowers();
}

void ItemPopup::OnClosed() {
    if (character) character->DestroyCape();
}

void ItemPopup::RefreshPowers() {
    const ItemData* items = Items();
    // Without item data the labels and the badge keep what they showed before.
    if (!items) return;
    if (equippedPowerTmp)
        equippedPowerTmp->SetText(
            Language::Format(Language::GetString("Stats/PowerMultiplierAmount"),
                             Language::FormatNumber(items->GetPowerMultiplier(true), 2)));
    if (ownedPowerTmp)
        ownedPowerTmp->SetText(Language::Format(Language::GetString("Stats/PowerDamageBonusAmount"),
                                                Language::FormatNumber(items->GetFlatPower(true), 2)));
    if (totalPowerTmp) totalPowerTmp->SetText(Language::FormatNumber(Meta::MetaManager::GetTotalPower(), 2));
    if (upgradeAllNotificationGo) upgradeAllNotificationGo->SetActive(items->AnyUpgradeAvailable());
}

// Out-of-range indices are ignored, so callers can pass a slot number straight from an event.
void ItemPopup::ChangeTab(int index, bool force) {
    if (index < 0 || index >= static_cast<int>(itemTabs.size())) return;
    if (index == _currentTabIndex && !force) return;
    // The old tab is switched off before the new one is switched on. When a refresh is forced on
    // the same tab both are the same object, and the opposite order would leave it inactive. At -1
    // no tab has been chosen yet.
    if (_currentTabIndex >= 0 && itemTabs[static_cast<std::size_t>(_currentTabIndex)])
        itemTabs[static_cast<std::size_t>(_currentTabIndex)]->DeActivate();
    ItemTab* tab = itemTabs[static_cast<std::size_t>(index)];
    if (tab) tab->Activate();
    if (tabHighlight && tab && tab->GetRect()) {
        // Only x follows the tab; the highlight keeps its own height.
        const Engine::Vector2 at = tabHighlight->GetAnchoredPosition();
        tabHighlight->SetAnchoredPosition({tab->GetRect()->GetAnchoredPosition().x, at.y});
    }
    _currentTabIndex = index;

    const ItemData* items = Items();
    // The tab index is used directly as the slot, so the order of `itemTabs` must match
    // `ItemSlot`.
    const auto* slotItems = items ? items->GetItems(static_cast<ItemSlot>(index)) : nullptr;
    const std::size_t count = slotItems ? slotItems->size() : 0;
    for (std::size_t i = 0; i < uiItems.size(); ++i) {
        UIItem* tile = uiItems[i];
        if (!tile) continue;
        // With 12 items and 20 tiles, tiles 0 to 11 are filled and 12 to 19 hidden. A slot without
        // a list counts as empty and hides them all.
        if (i < count) {
            tile->Initialize((*slotItems)[i], false, false);
            tile->GetSceneObject()->SetActive(true);
        } else {
            tile->GetSceneObject()->SetActive(false);
        }
    }
    if (scrollView) {
        scrollView->StopMovement();
        // Reset first, because ScrollToHint leaves the position alone when the slot has no tile to
        // focus on.
        scrollView->SetNormalizedPosition({0, 1});
        ScrollToHint();
    }
}

void ItemPopup::ScrollToHint() {
    // The item the badge speaks of (the best one), else the worn one, is shown without a search.
    UIItem* focus = nullptr;
    for (UIItem* tile : uiItems) {
        // Hidden tiles may still hold an item of an earlier slot, so the tiles must be filled and
        // hidden before this search runs.
        if (!tile || !tile->GetSceneObject()->IsActiveSelf() || !tile->GetItem()) continue;
        if (tile->bisNotification && tile->bisNotification->IsActiveSelf()) {
            focus = tile;
            break;
        }
        // The worn item is only a fallback: the search goes on, and a later tile with the badge
        // replaces it.
        if (!focus && tile->GetItem()->IsEquipped()) focus = tile;
    }
    if (!focus || !focus->GetRect()) return;
    // The layout is brought up to date before the tile's rectangle is used, as tiles have just
    // been shown or hidden.
    Engine::UI::UISystem::Get().Refresh();
    scrollView->ScrollIntoView(*focus->GetRect());
}

void ItemPopup::OnUpgradeAll() {
    ItemData* items = Items();
    if (!items) return;
    // Read before the upgrade, since the event carries both the old and the new total.
    const double before = Meta::MetaManager::GetTotalPower();
    items->UpgradeAll();
    RefreshPowers();
    ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, before,
                                      Meta::MetaManager::GetTotalPower());
}

void ItemPopup::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&ItemPopup::OnItemEquipped>(ObserverEvent::Item::OnItemEquipped, this);
    subscriptions += bus.Subscribe<&ItemPopup::OnItemInfo>(ObserverEvent::Item::OnItemInfo, this);
    subscriptions += bus.Subscribe<&ItemPopup::OnItemChanged>(ObserverEvent::Item::OnItemGained, this);
    subscriptions += bus.Subscribe<&ItemPopup::OnItemChanged>(ObserverEvent::Item::OnItemUpgraded, this);
    subscriptions += bus.Subscribe<&ItemPopup::OnOpenItemSlot>(ObserverEvent::UI::OnOpenItemSlot, this);
    subscriptions += bus.Subscribe<&ItemPopup::OnItemInfoClosed>(ObserverEvent::Item::OnItemInfoClosed, this);
}

void ItemPopup::OnItemEquipped(std::shared_ptr<Meta::Items::Item> item) {
    RefreshPowers();
    if (character) character->EquipItem(item);
}

void ItemPopup::OnItemInfo(std::shared_ptr<Meta::Items::Item> item) {
    if (itemInfoPopup) itemInfoPopup->InitializeAndOpen(item, false);
    // This is a preview: nothing is equipped in the data, so the power labels stay as they are
    // until OnItemEquipped reports a real change.
    if (character) character->EquipItem(item);
}

// The id is not needed, because the powers are totals over the items and are read afresh.
void ItemPopup::OnItemChanged(const std::string&) {
    RefreshPowers();
}

void ItemPopup::OnOpenItemSlot(int slot) {
    ChangeTab(slot, false);
}

void ItemPopup::OnItemInfoClosed() {
    // Puts the saved equipment back over whatever item was being previewed.
    if (character) character->EquipAllItems();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Items
