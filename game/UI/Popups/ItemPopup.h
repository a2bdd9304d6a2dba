#pragma once

#include "UI/Popups/CustomPopup.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine::UI {
class Label;
class ScrollView;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}

namespace Mirefold::Kavo2::UI::Menu::Items {

class HeroPreview;
class ItemInfoPopup;
class ItemTab;
class UIItem;

/// The items screen, full screen: the hero wearing his equipment, a tab per slot (weapon, hat,
/// accessory, cape), a scrolling grid of every item of the chosen slot, the power the equipped
/// items multiply and the owned items add, the hero's total power, and the action that upgrades
/// everything at once. Each tab shows the slot's best unworn item, or the worn one, in view. A tile's tap
/// opens the screen's own item sheet and dresses the hero in that item until the sheet closes. Made from its
/// template each time the menu opens it.
class ItemPopup : public Popups::CustomPopup {
public:
    // Scene data.
    std::vector<UIItem*> uiItems;
    /// One per `ItemSlot`: Weapon, Hat, Accessory, Cape.
    std::array<ItemTab*, 4> itemTabs{};
    Engine::UI::RectTransform* tabHighlight = nullptr;
    Engine::UI::Label* equippedPowerTmp = nullptr;
    Engine::UI::Label* ownedPowerTmp = nullptr;
    /// The hero's total power (`MetaManager::GetTotalPower`).
    Engine::UI::Label* totalPowerTmp = nullptr;
    ItemInfoPopup* itemInfoPopup = nullptr;
    HeroPreview* character = nullptr;
    Engine::SceneObject* upgradeAllNotificationGo = nullptr;
    /// The grid's scroll view; on each new tab it shows the slot's best item (or the worn one).
    Engine::UI::ScrollView* scrollView = nullptr;

    void Open() override;
    void OnClosed() override;
    /// Upgrades every owned item as far as its copies allow and announces the power change.
    void OnUpgradeAll();
    /// Shows the slot `index`'s items; nothing when it is the current tab, unless `force`.
    void ChangeTab(int index, bool force);
    int GetCurrentTabIndex() const { return _currentTabIndex; }
    /// Refreshes the power labels and the upgrade-all badge.
    void RefreshPowers();

    void OnEnable() override;

private:
    void OnItemEquipped(std::shared_ptr<Meta::Items::Item> item);
    void OnItemInfo(std::shared_ptr<Meta::Items::Item> item);
    void OnItemChanged(const std::string& id);
    void OnOpenItemSlot(int slot);
    void OnItemInfoClosed();
    /// Scrolls the grid to the tile with the best-in-slot mark, else to the worn item's.
    void ScrollToHint();

    int _currentTabIndex = -1;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Items
