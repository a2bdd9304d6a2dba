/*
 * Fills a tile from its item and keeps it current through item events. Initialize sets what stays
 * fixed for an item (picture and rarity colours) and hands over to UpdateState, which redraws what
 * can change and ends with the best-in-slot check. The event handlers go through the same two
 * refresh methods, so a tile never patches a single mark by itself. One sequence at a time moves
 * the upgrade arrow, and each refresh ends it before starting another.
 */
#include "UI/Items/UIItem.h"

#include "Meta/Items/Item.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ElementText.h"
#include "UI/RewardItem.h"
#include "Utility/ColorPresets.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Menu::Items {

using Meta::ItemSlot;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

void Tint(Engine::UI::Image* image, Engine::Color color) {
    if (image) image->SetColor(color);
}

/// The arrow hops by its anchored position, which is what places an interface element.
Utilities::TweenTarget ArrowTarget(Engine::SceneObject& arrow) {
    Utilities::TweenTarget target(arrow);
    const Engine::Handle<Engine::SceneObject> handle(&arrow);
    // The tween keeps these callbacks, so they hold a handle and look the arrow up on each call.
    // Without a RectTransform the read gives the origin and the write does nothing.
    target.getPosition = [handle] {
        const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(handle.Get());
        const Engine::Vector2 at = rect ? rect->GetAnchoredPosition() : Engine::Vector2{0, 0};
        return Engine::Vector3{at.x, at.y, 0};
    };
    target.setPosition = [handle](Engine::Vector3 p) {
        if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(handle.Get()))
            rect->SetAnchoredPosition({p.x, p.y});
    };
    return target;
}

}  // namespace

void UIItem::Initialize(std::shared_ptr<Meta::Items::Item> item, bool ignoreEquippedForceOwned,
                        bool isRewardInfo) {
    _item = std::move(item);
    _ignoreEquippedForceOwned = ignoreEquippedForceOwned;
    _isRewardInfo = isRewardInfo;
    if (!_item) return;
    if (icon) icon->SetSprite(RewardItem::LoadPicture("ItemIcons/" + _item->Id()));
    const Engine::Color c = Utilities::ColorPresets::GetRarityColor(_item->Rarity());
    Tint(border, c);
    Tint(fillBorder, c);
    // The alpha of 100 / 255, about 0.39, makes the inner background a paler wash of the colour
    // used at full value on the two borders.
    Tint(innerBg, Engine::Color(c.r, c.g, c.b, 100.0f / 255.0f));
    UpdateState();
}

void UIItem::UpdateState() {
    if (!_item) return;
    UI::Show(ownedGo, _item->IsOwned() || _ignoreEquippedForceOwned);
    UI::Show(notOwnedGo, !(_item->IsOwned() || _ignoreEquippedForceOwned));
    UI::Show(equippedGo, _item->IsEquipped() && !_ignoreEquippedForceOwned);

    // The running hop is ended before the arrow is touched; otherwise it would go on moving the
    // arrow after the position is put back below, next to the new hop.
    _upgradeSequence.Complete();
    _upgradeSequence.Kill();

    const bool cape = _item->Slot() == ItemSlot::Cape;
    const bool canUpgrade = _item->CanUpgrade();
    if (upgradeBarFill) upgradeBarFill->SetColor(canUpgrade || cape ? fillFullColor : fillDefaultColor);
    // Levels are stored from 0 and shown from 1, so a stored 0 reads as level 1.
    if (levelTmp)
        levelTmp->SetText(Language::Format(Language::GetString("UI/LevelXShort"), _item->GetLevel() + 1));
    // A cape has no progress towards a next level here: it reads 1 of 1 with a full bar, and the
    // arrow stays off below even if CanUpgrade is true.
    if (cape) {
        if (upgradeCountTmp)
            upgradeCountTmp->SetText(Language::Format(Language::GetString("UI/xDividedY"), 1, 1));
        if (upgradeBarFill) upgradeBarFill->SetFillAmount(1);
    } else {
        const double balance = _item->GetCurrentLevelBalance();
        const double cost = _item->GetCurrentLevelCost();
        if (upgradeCountTmp)
            upgradeCountTmp->SetText(Language::Format(Language::GetString("UI/xDividedY"),
                                                      Language::FormatNumber(balance, 2),
                                                      Language::FormatNumber(cost, 2)));
        // A balance of 3 against a cost of 4 fills 0.75 of the bar. A cost of 0 would divide by
        // zero, so it counts as full.
        if (upgradeBarFill)
            upgradeBarFill->SetFillAmount(cost > 0 ? static_cast<float>(balance / cost) : 1.0f);
    }

    if (upgradeNotification) {
        Engine::UI::RectTransform* arrow = Engine::UI::RectTransform::Of(upgradeNotification);
        if (!cape && canUpgrade && arrow) {
            // A stored (0, 0) means the resting place has not been read yet. The first pass
            // records it; later ones return the arrow there, since a hop cut short may have left
            // it elsewhere and the next would start from that point.
            if (_upgradeInitialPos.x == 0 && _upgradeInitialPos.y == 0) {
                _upgradeInitialPos = arrow->GetAnchoredPosition();
            } else {
                arrow->SetAnchoredPosition(_upgradeInitialPos);
            }
            arrow->GetTransform().SetLocalScale({1, 1, 1});
            upgradeNotification->SetActive(!_isRewardInfo);
            if (!_isRewardInfo) {
                _upgradeSequence = Utilities::Tweens::Jump(ArrowTarget(*upgradeNotification));
                _upgradeSequence.SetLink(Engine::Handle<UIItem>(this));
            }
        } else {
            upgradeNotification->SetActive(false);
        }
    }
    CheckBisNotification();
}

// Forced tiles, as the item sheet uses them, never show this mark, nor do items that are missing,
// not owned or already worn.
void UIItem::CheckBisNotification() {
    if (!bisNotification) return;
    if (!_item || !_item->IsOwned() || _item->IsEquipped() || _ignoreEquippedForceOwned) {
        bisNotification->SetActive(false);
        return;
    }
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    const ItemSlot slot = _item->Slot();
    // Ties count: with a slot best of 50 that is not worn, an item of power 50 is marked and one
    // of 49 is not.
    bisNotification->SetActive(items && !items->IsBestInSlotEquipped(slot) &&
                               _item->GetEquippedPower(false) >= items->GetBestInSlotPower(slot));
}

void UIItem::OnClick() {
    if (_item) ObserverService::instance->Notify(ObserverEvent::Item::OnItemInfo, _item);
}

void UIItem::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&UIItem::OnItemChanged>(ObserverEvent::Item::OnItemGained, this);
    subscriptions += bus.Subscribe<&UIItem::OnItemChanged>(ObserverEvent::Item::OnItemUpgraded, this);
    subscriptions += bus.Subscribe<&UIItem::OnItemEquipped>(ObserverEvent::Item::OnItemEquipped, this);
}

void UIItem::OnDestroy() {
    _upgradeSequence.Kill();
}

// A change to another item can still move the slot's best power, so the other tiles recheck that
// one mark and skip the full redraw.
void UIItem::OnItemChanged(const std::string& id) {
    if (_item && id == _item->Id()) {
        UpdateState();
    } else {
        CheckBisNotification();
    }
}

// The event's item is not compared with this one, because the tile of the item just taken off must
// lose its mark as surely as the new one gains it.
void UIItem::OnItemEquipped(std::shared_ptr<Meta::Items::Item>) {
    UpdateState();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Items
