/*
 * Drives the item screen and its detail sheet as a player would, by tapping paths, and compares
 * tiles, hero preview, power label and sheet with the item record. Most tests first gain and equip
 * items, then open the screen, since the tiles are filled from the record on opening. Tile
 * positions follow the catalogue order, so fixed indices such as 12 and 20 stand for particular
 * weapons. Changes made through the screen are checked both in the record and in what is shown,
 * with frames run in between where an animation has to end.
 */
#include "Meta/Items/Item.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Items/HeroPreview.h"
#include "UI/Items/ItemTab.h"
#include "UI/Items/UIItem.h"
#include "UI/Popups/ItemPopup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ScrollView.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::MetaManager;
using Mirefold::Kavo2::Scenes::MenuScreenTemplates;
using Mirefold::Kavo2::UI::Menu::Items::ItemPopup;
using Mirefold::Kavo2::UI::Menu::Items::UIItem;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;

// Both prefixes end in a slash, so element names are appended directly.
constexpr const char* Screen = "PopupCanvas/Popups/ItemPopup/Content/Stage/";
constexpr const char* ItemSheet = "PopupCanvas/Popups/ItemPopup/ItemInfoPopup/Content/Frame/Details/";

// The index is the same as in the popup's uiItems: Tile(12) gives a path ending in
// Grid/Scroll/Items/Item12, the element behind uiItems[12].
std::string Tile(int index) {
    return std::string(Screen) + "Grid/Scroll/Items/Item" + std::to_string(index);
}

class ItemPopupTests : public Mirefold::Kavo2::Testing::MenuScreenTest {
protected:
    ItemPopup& Open() { return OpenScreen<ItemPopup>(MenuScreenTemplates::ItemPopup); }

    // Adds up booleans, one per tile, so tiles that exist but are hidden count as 0.
    int ShownTiles(const ItemPopup& popup) {
        int shown = 0;
        for (const UIItem* tile : popup.uiItems) shown += IsShown(tile->GetSceneObject());
        return shown;
    }
};

TEST_F(ItemPopupTests, OpensOnTheWeaponTabWithEverySlotItemInCatalogueOrderAndHidesTheRest) {
    ItemPopup& popup = Open();
    EXPECT_EQ(popup.GetCurrentTabIndex(), 0);
    const auto& weapons = *ItemRecord().GetItems(ItemSlot::Weapon);
    ASSERT_EQ(ShownTiles(popup), static_cast<int>(weapons.size()));
    for (std::size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(popup.uiItems[i]->GetItem(), weapons[i]) << i;

    Tap(std::string(Screen) + "Tabs/Cape");
    EXPECT_EQ(popup.GetCurrentTabIndex(), 3);
    const auto& capes = *ItemRecord().GetItems(ItemSlot::Cape);
    // With fewer capes than weapons, the tile at index capes.size() was showing a weapon a moment
    // ago. Finding it hidden therefore proves that the tab change hides leftovers, and the index
    // is sure to exist.
    EXPECT_LT(capes.size(), weapons.size());
    EXPECT_EQ(ShownTiles(popup), static_cast<int>(capes.size()));
    EXPECT_FALSE(IsShown(popup.uiItems[capes.size()]->GetSceneObject()));
}

TEST_F(ItemPopupTests, TappingTheCurrentTabAgainDoesNotRefillTheGrid) {
    ItemPopup& popup = Open();
    const auto hat = ItemRecord().GetItems(ItemSlot::Hat)->front();
    // Plants a hat in the weapon grid as a marker. A refill would overwrite it, so it survives the
    // tap on the current tab and is gone after a real change to another tab and back.
    popup.uiItems[0]->Initialize(hat, false, false);
    Tap(std::string(Screen) + "Tabs/Weapon");
    EXPECT_EQ(popup.uiItems[0]->GetItem(), hat);
    Tap(std::string(Screen) + "Tabs/Hat");
    Tap(std::string(Screen) + "Tabs/Weapon");
    EXPECT_EQ(popup.uiItems[0]->GetItem(), ItemRecord().GetItems(ItemSlot::Weapon)->front());
}

TEST_F(ItemPopupTests, TheJourneysSlotEventOpensThatSlotsTab) {
    ItemPopup& popup = Open();
    // The event's argument is the tab index: 2 opens tab 2, whose first tile holds an accessory.
    ObserverService::instance->Notify(ObserverEvent::UI::OnOpenItemSlot, 2);
    EXPECT_EQ(popup.GetCurrentTabIndex(), 2);
    EXPECT_EQ(popup.uiItems[0]->GetItem()->Slot(), ItemSlot::Accessory);
}

TEST_F(ItemPopupTests, TilesShowOwnershipLevelCopiesTheUpgradeArrowAndTheBestInSlotMark) {
    // Three cases in one grid: a single worn copy, a spare with enough copies to upgrade, and an
    // uncommon that beats both.
    Gain("ITEM_WEAPON_COMMON_0", 1);
    Gain("ITEM_WEAPON_COMMON_1", 3);
    Gain("ITEM_WEAPON_UNCOMMON_0", 1);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_WEAPON_COMMON_0"));
    ItemPopup& popup = Open();
    // Finds a tile by item id rather than position. It returns a reference, so an unknown id has
    // to throw, which googletest reports as a failure of this test.
    const auto tileOf = [&](const std::string& id) -> UIItem& {
        for (UIItem* tile : popup.uiItems)
            if (tile->GetItem()->Id() == id) return *tile;
        throw std::runtime_error(id);
    };
    UIItem& worn = tileOf("ITEM_WEAPON_COMMON_0");
    EXPECT_TRUE(IsShown(worn.equippedGo));
    EXPECT_TRUE(IsShown(worn.ownedGo));
    EXPECT_FALSE(IsShown(worn.upgradeNotification));
    // One copy owned of the two needed gives the text 1/2 and a bar filled to 0.5, too few for the
    // upgrade arrow.
    EXPECT_EQ(worn.upgradeCountTmp->GetText(), "1/2");
    EXPECT_FLOAT_EQ(worn.upgradeBarFill->GetFillAmount(), 0.5f);
    EXPECT_EQ(worn.levelTmp->GetText(), "Lv.1");

    UIItem& spare = tileOf("ITEM_WEAPON_COMMON_1");
    EXPECT_FALSE(IsShown(spare.equippedGo));
    // Three copies cover the two needed, so the arrow plays and the bar takes its full colour.
    EXPECT_TRUE(IsShown(spare.upgradeNotification));
    EXPECT_TRUE(spare.IsArrowPlaying());
    EXPECT_EQ(spare.upgradeBarFill->GetColor(), spare.fillFullColor);
    // As strong as the worn one but not stronger than the uncommon: no best mark.
    EXPECT_FALSE(IsShown(spare.bisNotification));
    EXPECT_TRUE(IsShown(tileOf("ITEM_WEAPON_UNCOMMON_0").bisNotification));

    UIItem& missing = tileOf("ITEM_WEAPON_RARE_0");
    EXPECT_TRUE(IsShown(missing.notOwnedGo));
    EXPECT_FALSE(IsShown(missing.ownedGo));
    // Every tab with a better item than the worn one carries a badge.
    EXPECT_TRUE(IsShown(popup.itemTabs[0]->notification));
    // Only weapons were gained, so the next tab has nothing better to offer.
    EXPECT_FALSE(IsShown(popup.itemTabs[1]->notification));
}

TEST_F(ItemPopupTests, ACapeTileShowsOneOfOneWithAFullBarAndNeverTheArrow) {
    Gain("ITEM_CAPE_COMMON_0", 5);
    ItemPopup& popup = Open();
    Tap(std::string(Screen) + "Tabs/Cape");
    UIItem& cape = *popup.uiItems[0];
    ASSERT_EQ(cape.GetItem()->Id(), "ITEM_CAPE_COMMON_0");
    // Five copies still read 1/1: a cape's copies do not add up towards an upgrade, so the bar is
    // full without an arrow.
    EXPECT_EQ(cape.upgradeCountTmp->GetText(), "1/1");
    EXPECT_FLOAT_EQ(cape.upgradeBarFill->GetFillAmount(), 1.0f);
    EXPECT_EQ(cape.upgradeBarFill->GetColor(), cape.fillFullColor);
    EXPECT_FALSE(IsShown(cape.upgradeNotification));
}

TEST_F(ItemPopupTests, TheSheetComparesWithTheWornItem) {
    Gain("ITEM_WEAPON_COMMON_0", 1);
    Gain("ITEM_WEAPON_COMMON_1", 1);
    Gain("ITEM_WEAPON_RARE_0", 1);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_WEAPON_COMMON_0"));
    ItemPopup& popup = Open();
    auto& sheet = *popup.itemInfoPopup;

    Tap(Tile(1));  // the same power as the worn one
    ASSERT_TRUE(sheet.GetIsOpen());
    EXPECT_EQ(sheet.powerAmplifierChangeTmp->GetText(), "");
    EXPECT_EQ(sheet.powerAmplifierChangeTmp->GetColor(), Mirefold::Engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(IsShown(sheet.equipPowerEqual));
    EXPECT_FALSE(IsShown(sheet.equipPowerIncrease));
    // The hero tries the item on while its sheet is open.
    EXPECT_EQ(popup.character->GetWornId(ItemSlot::Weapon), "ITEM_WEAPON_COMMON_1");
    sheet.Close();
    // The preview goes back to the worn weapon once the sheet has closed, so frames are run before
    // it is read.
    Frames(20);
    EXPECT_EQ(popup.character->GetWornId(ItemSlot::Weapon), "ITEM_WEAPON_COMMON_0");

    // Index 12 is the first rare weapon in catalogue order; the next line confirms it, so a
    // changed catalogue fails here and not in the comparisons.
    Tap(Tile(12));
    ASSERT_EQ(sheet.GetItem()->Id(), "ITEM_WEAPON_RARE_0");
    EXPECT_EQ(sheet.powerAmplifierChangeTmp->GetText().front(), '+');
    EXPECT_EQ(sheet.powerAmplifierChangeTmp->GetColor(), Mirefold::Engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(IsShown(sheet.equipPowerIncrease));
    EXPECT_FALSE(IsShown(sheet.equipPowerEqual));
}

TEST_F(ItemPopupTests, EquippingANotOwnedItemDoesNothingAndAnOwnedOneClosesTheSheetWithThePowerBanner) {
    Gain("ITEM_WEAPON_RARE_0", 1);
    ItemPopup& popup = Open();
    auto& sheet = *popup.itemInfoPopup;

    Tap(Tile(0));  // not owned
    // Calls the handler directly, so the ownership check is tested in the handler itself, whatever
    // state the button is in.
    sheet.OnClickEquip();
    Frames(20);
    EXPECT_TRUE(sheet.GetIsOpen());
    // No weapon is worn at this point, which is why equipping the rare one below must raise the
    // total power.
    EXPECT_FALSE(ItemRecord().GetEquippedItemId(ItemSlot::Weapon).has_value());
    EXPECT_EQ(events->Count("OnPowerChangeNotification"), 0);
    sheet.Close();
    Frames(20);

    const double before = MetaManager::GetTotalPower();
    Tap(Tile(12));
    Tap(std::string(ItemSheet) + "Equip");
    Frames(20);
    EXPECT_FALSE(sheet.GetIsOpen());
    EXPECT_EQ(ItemRecord().GetEquippedItemId(ItemSlot::Weapon), "ITEM_WEAPON_RARE_0");
    // The count covers the whole test, so the refused attempt above must have added nothing to it.
    ASSERT_EQ(events->Count("OnPowerChangeNotification"), 1);
    EXPECT_GT(MetaManager::GetTotalPower(), before);
    EXPECT_EQ(popup.character->GetWornId(ItemSlot::Weapon), "ITEM_WEAPON_RARE_0");
    EXPECT_TRUE(IsShown(popup.uiItems[12]->equippedGo));
    EXPECT_EQ(popup.totalPowerTmp->GetText(), Power());
}

TEST_F(ItemPopupTests, TheRewardFormShowsNoUpgradeAndTheTileOwnedButNeverEquipped) {
    // Five copies, worn: in the player's own grid this item would have an upgrade arrow and an
    // equipped mark. The reward form has to leave both out, which an unowned item could not show.
    Gain("ITEM_WEAPON_COMMON_0", 5);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_WEAPON_COMMON_0"));
    Manager().ShowInfoPopup({{"ITEM_WEAPON_COMMON_0", 1, false}});
    Frames(30);
    // This is the manager's own sheet, not the one inside the item screen, which is never opened
    // here.
    auto& sheet = *Manager().itemInfoPopup;
    ASSERT_TRUE(sheet.GetIsOpen());
    EXPECT_FALSE(IsShown(sheet.upgradeBarGo));
    EXPECT_FALSE(IsShown(sheet.upgradeButton->GetSceneObject()));
    EXPECT_FALSE(IsShown(sheet.uiItem->upgradeNotification));
    EXPECT_TRUE(IsShown(sheet.uiItem->ownedGo));
    EXPECT_FALSE(IsShown(sheet.uiItem->equippedGo));
    EXPECT_FLOAT_EQ(sheet.content->GetSizeDelta().y, 340.0f);
}

TEST_F(ItemPopupTests, UpgradeAllRaisesEveryItemItCanAndShowsThePowerChange) {
    Gain("ITEM_WEAPON_COMMON_0", 7);
    Gain("ITEM_HAT_COMMON_0", 4);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_WEAPON_COMMON_0"));
    ItemPopup& popup = Open();
    EXPECT_TRUE(IsShown(popup.upgradeAllNotificationGo));
    const double before = MetaManager::GetTotalPower();
    Tap(std::string(Screen) + "UpgradeAll");
    // The stored level counts from 0 while the label counts from 1, so level 3 here is shown as
    // Lv.4 below.
    EXPECT_EQ(ItemRecord().GetItemLevel("ITEM_WEAPON_COMMON_0"), 3);
    EXPECT_EQ(ItemRecord().GetItemLevel("ITEM_HAT_COMMON_0"), 2);
    EXPECT_FALSE(IsShown(popup.upgradeAllNotificationGo));
    // Two items are upgraded, yet the power change is announced once for the whole batch.
    ASSERT_EQ(events->Count("OnPowerChangeNotification"), 1);
    EXPECT_GT(MetaManager::GetTotalPower(), before);
    EXPECT_EQ(popup.totalPowerTmp->GetText(), Power());
    EXPECT_EQ(popup.uiItems[0]->levelTmp->GetText(), "Lv.4");
}

TEST_F(ItemPopupTests, ClosingTakesThePreviewsCapeOffAndReleasesTheScreen) {
    Gain("ITEM_CAPE_COMMON_0", 1);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_CAPE_COMMON_0"));
    ItemPopup& popup = Open();
    auto* preview = popup.character;
    EXPECT_EQ(preview->GetWornId(ItemSlot::Cape), "ITEM_CAPE_COMMON_0");
    // The screen is destroyed later in this test. The handle then reads as null, whereas the popup
    // reference and the preview pointer would dangle, so the checks below go through the handle.
    Mirefold::Engine::Handle<ItemPopup> handle(&popup);
    popup.Close();
    // The close animation takes 0.2 s, and the screen is released 0.1 s later.
    Frames(14);
    // The 14 frames have to land between the end of the animation at 0.2 s and the release at 0.3
    // s; at 60 frames a second they take about 0.23 s. Closed but still alive is the state being
    // tested.
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_FALSE(handle->GetIsOpen());
    EXPECT_FALSE(Popups().Contains(handle.Get()));
    EXPECT_EQ(handle->character->GetWornId(ItemSlot::Cape), "");
    Frames(30);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace

namespace {

// Uses the fixture from the block above: unnamed namespaces in one source file are the same
// namespace.
TEST_F(ItemPopupTests, ATabShowsItsBestUnwornItemInViewWithoutAScroll) {
    Gain("ITEM_WEAPON_COMMON_0", 1);
    Gain("ITEM_WEAPON_EPIC_2", 1);
    ItemRecord().EquipItem(ItemRecord().GetItem("ITEM_WEAPON_COMMON_0"));
    ItemPopup& popup = Open();
    // Confirms that the epic weapon sits at index 20, far enough down the grid for the view to
    // matter.
    ASSERT_EQ(popup.uiItems[20]->GetItem()->Id(), "ITEM_WEAPON_EPIC_2");
    ASSERT_TRUE(IsShown(popup.uiItems[20]->bisNotification));
    Ui().Refresh();
    Mirefold::Engine::Vector2 point;
    // Asks whether the tile could be clicked where it is now, without scrolling to it first, so a
    // tile outside the view would fail.
    EXPECT_EQ(Mirefold::Engine::UI::CheckClickable(Ui(), *popup.uiItems[20]->GetRect(), point), "");
    // Worn, it stays in view; a tab without owned items starts at the top.
    Tap(Tile(20));
    Tap(std::string(ItemSheet) + "Equip");
    Frames(20);
    Tap(std::string(Screen) + "Tabs/Hat");
    // A vertical position of 1 is the top of the list. Leaving for this tab also moves the view
    // away, so the return to the weapons has to bring tile 20 back into view.
    EXPECT_FLOAT_EQ(popup.scrollView->GetNormalizedPosition().y, 1.0f);
    Tap(std::string(Screen) + "Tabs/Weapon");
    Ui().Refresh();
    EXPECT_EQ(Mirefold::Engine::UI::CheckClickable(Ui(), *popup.uiItems[20]->GetRect(), point), "");
}

}  // namespace
