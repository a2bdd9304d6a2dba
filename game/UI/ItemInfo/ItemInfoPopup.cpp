/*
 * Fills the item sheet in two passes: Initialize sets what stays fixed for the shown item
 * (picture, name, rarity, a cape's skill and stat, which parts are visible), and UpdateState
 * recomputes what upgrading can change. InitializeAndOpen runs both before opening. Both click
 * handlers read the total power before they act and send it with the new total, so listeners get
 * the old and new values together.
 */
#include "UI/ItemInfo/ItemInfoPopup.h"

#include "Meta/Items/Cape.h"
#include "Meta/MetaManager.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/SkillSettings.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/ElementText.h"
#include "UI/Items/UIItem.h"
#include "UI/RewardItem.h"
#include "Utility/ColorPresets.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::UI::Menu::Items {

using Meta::SaveLoadManager;
using Meta::Savables::ItemData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

using Kavo2::UI::SetText;
using Kavo2::UI::Show;

namespace {

// Buttons are hidden through their scene object; a button the scene leaves unset is skipped.
void Show(Buttons::CustomButton* button, bool shown) {
    if (button) button->GetSceneObject()->SetActive(shown);
}

}  // namespace

void ItemInfoPopup::InitializeAndOpen(ItemData::ItemPtr item, bool isRewardInfo) {
    if (!item) return;
    if (content) {
        const bool cape = item->Slot() == Meta::ItemSlot::Cape;
        // The reward form is tested first, so a cape shown as a reward is 340 units high, not 520.
        // The slot has to be read before the move below, which leaves `item` empty.
        const float height = isRewardInfo ? RewardInfoHeight : cape ? CapeHeight : ItemHeight;
        content->SetSizeDelta({content->GetSizeDelta().x, height});
    }
    Initialize(std::move(item), isRewardInfo);
    UpdateState();
    Open();
}

// Reads the item unchecked, relying on InitializeAndOpen having turned a null one away.
void ItemInfoPopup::Initialize(ItemData::ItemPtr item, bool isRewardInfo) {
    _item = std::move(item);
    _isRewardInfo = isRewardInfo;
    const Engine::Color rarity = Utilities::ColorPresets::GetRarityColor(_item->Rarity());
    if (uiItem) uiItem->Initialize(_item, true, isRewardInfo);
    if (titleTmp) {
        titleTmp->SetText(Language::GetString(_item->Id()));
        titleTmp->SetColor(rarity);
    }
    if (rarityTmp) {
        rarityTmp->SetText(
            Language::GetString("Rarity/" + std::string(Utilities::EnumToString(_item->Rarity()))));
        rarityTmp->SetColor(rarity);
    }
    // Null for anything but a cape; this pointer chooses between the two layouts below.
    const auto* cape = dynamic_cast<const Meta::Items::Cape*>(_item.get());
    Show(upgradeBarGo, !cape && !isRewardInfo);
    Show(upgradeButton, !cape && !isRewardInfo);
    // The reward form explains; equipping is the items screen's.
    Show(equipButton, !isRewardInfo);
    Show(skillHolderGo, cape != nullptr);
    Show(powerAmplifierHolder, cape == nullptr);
    if (cape) {
        if (skillIcon && cape->skillSettings())
            skillIcon->SetSprite(RewardItem::LoadPicture("Skill/" + cape->skillSettings()->id));
        const auto [stat, value] = cape->GetStatVisual();
        // A cape's stat is written to this label here only; UpdateState fills the same label for
        // other items and leaves it alone for capes.
        SetText(ownedTmp,
                Language::Format(
                    Language::GetString("Stats/" + std::string(Utilities::EnumToString(stat)) + "Amount"),
                    Language::FormatNumber(value, 2)));
    }
    if (equipButtonTransform) {
        const Engine::Vector2 at = equipButtonTransform->GetAnchoredPosition();
        // A cape's sheet hides the upgrade button, so the equip button goes to x 0 instead of 150;
        // y is kept.
        equipButtonTransform->SetAnchoredPosition({cape ? 0.0f : 150.0f, at.y});
    }
}

void ItemInfoPopup::UpdateState() {
    if (!_item) return;
    const bool cape = _item->Slot() == Meta::ItemSlot::Cape;
    if (!cape) {
        SetText(ownedTmp, Language::Format(Language::GetString("Stats/PowerDamageBonusAmount"),
                                           Language::FormatNumber(_item->GetOwnedPower(true), 2)));
        SetText(powerAmplifierTmp,
                Language::Format(Language::GetString("Stats/PowerMultiplierAmount"),
                                 Language::FormatNumber(_item->GetEquippedPower(true), 2)));
        if (powerAmplifierChangeTmp) {
            // An equipped item would only be compared with itself, so the change text and all
            // three signs are hidden.
            if (_item->IsEquipped()) {
                powerAmplifierChangeTmp->GetSceneObject()->SetActive(false);
                Show(equipPowerIncrease, false);
                Show(equipPowerDecrease, false);
                Show(equipPowerEqual, false);
            } else {
                const auto* items = SaveLoadManager::GetSavable<ItemData>();
                const auto equipped = items ? items->GetEquippedItem(_item->Slot()) : nullptr;
                // With nothing equipped in the slot the comparison is against 0: 12 against
                // nothing gives 12, 12 against 15 gives -3.
                const double d =
                    _item->GetEquippedPower(true) - (equipped ? equipped->GetEquippedPower(true) : 0.0);
                powerAmplifierChangeTmp->GetSceneObject()->SetActive(true);
                // The text key carries the sign, so the number is absolute: -3 uses
                // "UI/-AmountPercent" with 3. Differences under 0.1 are shown as 0.1, which keeps
                // a tiny gain or loss from reading as zero; an exact 0 leaves the text empty.
                powerAmplifierChangeTmp->SetText(
                    d == 0 ? std::string()
                           : Language::Format(Language::GetString(std::string("UI/") + (d > 0 ? "+" : "-") +
                                                                  "AmountPercent"),
                                              Language::FormatNumber(std::max(0.1, std::abs(d)), 2)));
                powerAmplifierChangeTmp->SetColor(d > 0   ? Engine::Color(0, 1, 0, 1)
                                                  : d < 0 ? Engine::Color(1, 0, 0, 1)
                                                          : Engine::Color(0.5f, 0.5f, 0.5f, 1));
                Show(equipPowerIncrease, d > 0);
                Show(equipPowerDecrease, d < 0);
                Show(equipPowerEqual, d == 0);
            }
        }
        const double cost = _item->GetCurrentLevelCost();
        const double balance = _item->GetCurrentLevelBalance();
        // A balance of 3 against a cost of 12 fills a quarter. A cost of 0 or less fills the whole
        // bar and avoids the division.
        if (upgradeBarFill)
            upgradeBarFill->SetFillAmount(cost > 0 ? static_cast<float>(balance / cost) : 1.0f);
        SetText(upgradeCountTmp,
                Language::Format(Language::GetString("UI/xDividedY"), Language::FormatNumber(balance, 2),
                                 Language::FormatNumber(cost, 2)));
        if (upgradeButton) upgradeButton->ToggleDisabled(!_item->CanUpgrade());
        Show(upgradeNotify, _item->CanUpgrade() && !_isRewardInfo);
    }
    // Stands outside the branch above because capes are equipped from this sheet too; an item that
    // is already worn or not owned disables the button.
    if (equipButton) equipButton->ToggleDisabled(_item->IsEquipped() || !_item->IsOwned());
}

void ItemInfoPopup::OnClickUpgrade() {
    if (!_item) return;
    const double before = Meta::MetaManager::GetTotalPower();
    _item->UpgradeMax();
    UpdateState();
    ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, before,
                                      Meta::MetaManager::GetTotalPower());
}

void ItemInfoPopup::OnClickEquip() {
    // Repeats the conditions that disable the button, so a call that arrives some other way
    // changes nothing.
    if (!_item || _item->IsEquipped() || !_item->IsOwned()) return;
    auto* items = SaveLoadManager::GetSavable<ItemData>();
    if (!items) return;
    const double before = Meta::MetaManager::GetTotalPower();
    items->EquipItem(_item);
    // The closed notification therefore goes out before the power change.
    Close();
    ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, before,
                                      Meta::MetaManager::GetTotalPower());
}

void ItemInfoPopup::Close() {
    CustomPopup::Close();
    ObserverService::instance->Notify(ObserverEvent::Item::OnItemInfoClosed);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Items
