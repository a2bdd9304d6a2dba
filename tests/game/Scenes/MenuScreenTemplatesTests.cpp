/*
 * Opens the menu's screens straight from their templates, without passing through the main menu,
 * and drives them by taps on element paths. One test covers how a screen is opened, refused while
 * already open, and released on closing; the other plays a session across three screens. The
 * fixture's base supplies the taps, the frame stepping, the event counts and the save records.
 * Screens are closed before the next one opens, and frames must run after a close before the popup
 * is gone.
 */
#include "Meta/Items/Item.h"
#include "Meta/Savables/TalentData.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Items/ItemTab.h"
#include "UI/Items/UIItem.h"
#include "UI/Popups/ItemPopup.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/Popups/SummonPopup.h"
#include "UI/Popups/TalentPopup.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Scenes::MenuScreenTemplates;
using Mirefold::Kavo2::UI::Menu::Items::ItemPopup;
using Mirefold::Kavo2::UI::Menu::Items::UIItem;
using Mirefold::Kavo2::UI::Menu::Summon::SummonPopup;
using Mirefold::Kavo2::UI::Menu::Talents::TalentPopup;

constexpr const char* Layer = "PopupCanvas/Popups/";

class MenuScreenTemplatesTests : public Mirefold::Kavo2::Testing::MenuScreenTest {
protected:
    // Taps Continue at most twice and does nothing when no rewards are showing. The limit keeps a
    // popup that stays open from hanging the test.
    void DismissRewards() {
        for (int i = 0; i < 2 && Manager().rewardsPopup->GetIsOpen(); ++i) {
            Tap(std::string(Layer) + "RewardsPopup/Content/Continue");
            Frames(20);
        }
    }
    /// The path of the first shown tile of the items screen for which `wanted` holds.
    std::string TileWhere(ItemPopup& popup, bool (*wanted)(const UIItem&)) {
        // Tiles that aren't shown are passed over, even if they meet the condition. Without a
        // match the failure is recorded and an empty path is returned.
        for (UIItem* tile : popup.uiItems)
            if (IsShown(tile->GetSceneObject()) && wanted(*tile)) return tile->GetRect()->GetPath();
        ADD_FAILURE() << "no such tile";
        return {};
    }
};

TEST_F(MenuScreenTemplatesTests, EachScreenOpensOnceAtATimeAndIsReleasedWhenClosed) {
    auto* first = MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup);
    ASSERT_NE(first, nullptr);
    // The first screen is still open, so a second request gives null instead of another copy.
    EXPECT_EQ(MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup), nullptr);
    EXPECT_TRUE(first->isFullScreen);
    EXPECT_EQ(events->Count("UI_OnFullscreenPopupOpen"), 1);
    Frames(30);
    Tap(std::string(Layer) + "SummonPopup/Content/Close");
    // Closing takes some frames, and the popup manager lists the screen until it has gone.
    Frames(40);
    EXPECT_FALSE(Popups().ContainsPopup<SummonPopup>());
    // Opening succeeds again after the release, which shows that the refusal above was tied to the
    // open screen and not to the template having been used once.
    EXPECT_NE(MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup), nullptr);
    EXPECT_EQ(MenuScreenTemplates::Open("UI/NoSuchScreen"), nullptr);
}

// A new player's session, by taps on element paths: summon, equip the better item, upgrade it,
// draw a talent; every screen that shows the hero's power shows the total power.
TEST_F(MenuScreenTemplatesTests, ASessionFromANewSaveSummonsEquipsUpgradesAndDrawsATalent) {
    // Both currencies are given before any screen opens: gems pay for the summon, gold for the
    // upgrade and the talent.
    Gain("CURRENCY_GEM", 200);
    Gain("CURRENCY_GOLD", 600);
    const double start = Mirefold::Kavo2::Meta::MetaManager::GetTotalPower();

    OpenScreen<SummonPopup>(MenuScreenTemplates::SummonPopup);
    Tap(std::string(Layer) + "SummonPopup/Content/Stage/Weapon/Large");
    Frames(30);
    DismissRewards();
    Tap(std::string(Layer) + "SummonPopup/Content/Close");
    Frames(40);
    // Checked before the items screen opens, since the search for a better tile below would have
    // nothing to find without a weapon.
    ASSERT_EQ(ItemRecord().GetItems(ItemSlot::Weapon)->size() > 0, true);

    // This reference is used up to the tap on the screen's Close button and must not be used after
    // it, because closed screens are released.
    ItemPopup& items = OpenScreen<ItemPopup>(MenuScreenTemplates::ItemPopup);
    EXPECT_EQ(items.totalPowerTmp->GetText(), Power());
    EXPECT_TRUE(IsShown(items.itemTabs[0]->notification));
    Tap(TileWhere(items, [](const UIItem& tile) { return tile.bisNotification->IsActiveInHierarchy(); }));
    Frames(20);
    ASSERT_TRUE(items.itemInfoPopup->GetIsOpen());
    // Remembered before equipping, so that the record can be compared with the very item that was
    // tapped.
    const std::string better = items.itemInfoPopup->GetItem()->Id();
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Details/Equip");
    Frames(30);
    EXPECT_EQ(ItemRecord().GetEquippedItemId(ItemSlot::Weapon), better);
    EXPECT_EQ(items.totalPowerTmp->GetText(), Power());
    // One equip must announce the power change exactly once, and the summon before it must not
    // have announced any.
    EXPECT_EQ(events->Count("OnPowerChangeNotification"), 1);

    Tap(TileWhere(items, [](const UIItem& tile) { return tile.upgradeNotification->IsActiveInHierarchy(); }));
    Frames(20);
    const auto upgraded = items.itemInfoPopup->GetItem();
    // Read before the tap, because the same item object is asked for its level again afterwards.
    const int level = upgraded->GetLevel();
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Details/Upgrade");
    EXPECT_GT(upgraded->GetLevel(), level);
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Close");
    Frames(30);
    EXPECT_EQ(items.totalPowerTmp->GetText(), Power());
    Tap(std::string(Layer) + "ItemPopup/Content/Close");
    Frames(40);

    TalentPopup& talents = OpenScreen<TalentPopup>(MenuScreenTemplates::TalentPopup);
    EXPECT_EQ(talents.totalPowerTmp->GetText(), Power());
    Tap(std::string(Layer) + "TalentPopup/Content/Stage/Upgrade");
    // Long enough for the draw's animation to end before the record and the shown power are
    // compared.
    Seconds(5);
    EXPECT_EQ(
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::TalentData>()
            ->UpgradeCount(),
        1);
    EXPECT_EQ(talents.totalPowerTmp->GetText(), Power());
    EXPECT_GT(Mirefold::Kavo2::Meta::MetaManager::GetTotalPower(), start);
}

}  // namespace
