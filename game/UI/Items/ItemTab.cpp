/*
 * Keeps one tab's tint and badge in step with the saved items. Initialize stores the index that
 * the badge query and both event handlers rely on, so it has to run before the tab is of use.
 * After that the tint changes when Activate or DeActivate is called, while the badge is worked out
 * anew from the item records whenever an event concerns an item of this tab's slot.
 */
#include "UI/Items/ItemTab.h"

#include "Meta/Items/Item.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Buttons/CustomButton.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Graphic.h"

namespace Mirefold::Kavo2::UI::Menu::Items {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {
Meta::Savables::ItemData* ItemRecords() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
}
}  // namespace

void ItemTab::Initialize(int index, std::function<void()> action) {
    _index = index;
    if (button) button->OverrideOnClick(std::move(action));
    DeActivate();
    UpdateNotification();
}

void ItemTab::Activate() {
    if (mainImage) mainImage->SetColor(highlightColor);
}

void ItemTab::DeActivate() {
    if (mainImage) mainImage->SetColor(defaultColor);
}

void ItemTab::UpdateNotification() {
    const auto* items = ItemRecords();
    if (notification)
        notification->SetActive(items && items->HasBetterItemForSlot(static_cast<Meta::ItemSlot>(_index)));
}

void ItemTab::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&ItemTab::OnItemEquipped>(ObserverEvent::Item::OnItemEquipped, this);
    subscriptions += bus.Subscribe<&ItemTab::OnItemChanged>(ObserverEvent::Item::OnItemGained, this);
    subscriptions += bus.Subscribe<&ItemTab::OnItemChanged>(ObserverEvent::Item::OnItemUpgraded, this);
}

void ItemTab::OnItemEquipped(std::shared_ptr<Meta::Items::Item> item) {
    if (item && static_cast<int>(item->Slot()) == _index) UpdateNotification();
}

// These events carry just an id, so the item is looked up to learn its slot. When no records or no
// item is found, the badge stays as it was.
void ItemTab::OnItemChanged(const std::string& id) {
    const auto* items = ItemRecords();
    const auto item = items ? items->GetItem(id) : nullptr;
    if (item && static_cast<int>(item->Slot()) == _index) UpdateNotification();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Items
