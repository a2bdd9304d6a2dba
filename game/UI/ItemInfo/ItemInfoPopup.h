#pragma once

#include "Meta/Savables/ItemData.h"
#include "UI/Popups/CustomPopup.h"

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Items {

class UIItem;

/// The item sheet: the item's picture in its rarity's frame, its name in the rarity's colour, the
/// rarity, and its powers (the flat power it adds while owned, the multiplier it gives while
/// equipped, and how equipping it would change the hero's power), or for a cape its skill and
/// stat; the upgrade and equip actions. The reward form (an item shown as a reward) is shorter and
/// has no upgrade. Closing it notifies "Item_OnItemInfoClosed".
class ItemInfoPopup : public Popups::CustomPopup {
public:
    // Scene data.
    /// The item's tile.
    UIItem* uiItem = nullptr;
    Engine::UI::Label* titleTmp = nullptr;
    Engine::UI::Label* rarityTmp = nullptr;
    Engine::UI::Label* ownedTmp = nullptr;
    Engine::UI::Label* powerAmplifierTmp = nullptr;
    Engine::UI::Label* powerAmplifierChangeTmp = nullptr;
    Buttons::CustomButton* upgradeButton = nullptr;
    Buttons::CustomButton* equipButton = nullptr;
    Engine::UI::RectTransform* upgradeButtonTransform = nullptr;
    Engine::UI::RectTransform* equipButtonTransform = nullptr;
    /// The signs comparing the item with the equipped one of its slot.
    Engine::SceneObject* equipPowerIncrease = nullptr;
    Engine::SceneObject* equipPowerDecrease = nullptr;
    Engine::SceneObject* equipPowerEqual = nullptr;
    /// The sheet's body, whose height follows the form.
    Engine::UI::RectTransform* content = nullptr;
    Engine::SceneObject* upgradeBarGo = nullptr;
    /// The upgrade bar's fill and its count of copies towards the next level.
    Engine::UI::Image* upgradeBarFill = nullptr;
    Engine::UI::Label* upgradeCountTmp = nullptr;
    Engine::SceneObject* skillHolderGo = nullptr;
    Engine::SceneObject* powerAmplifierHolder = nullptr;
    Engine::SceneObject* upgradeNotify = nullptr;
    Engine::UI::Image* skillIcon = nullptr;

    static constexpr float RewardInfoHeight = 340.0f;
    static constexpr float CapeHeight = 520.0f;
    static constexpr float ItemHeight = 585.0f;

    /// Shows `item` (the reward form when `isRewardInfo`) and opens the sheet.
    void InitializeAndOpen(Meta::Savables::ItemData::ItemPtr item, bool isRewardInfo);
    /// Refreshes the powers, the comparison with the equipped item and the buttons' looks.
    void UpdateState();
    /// Upgrades the item as far as its copies allow and announces the power change.
    void OnClickUpgrade();
    /// Equips an owned item that is not equipped, closes the sheet and announces the power change.
    void OnClickEquip();
    /// The base close, then "Item_OnItemInfoClosed".
    void Close() override;

    const Meta::Savables::ItemData::ItemPtr& GetItem() const { return _item; }

private:
    void Initialize(Meta::Savables::ItemData::ItemPtr item, bool isRewardInfo);

    Meta::Savables::ItemData::ItemPtr _item;
    bool _isRewardInfo = false;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Items
