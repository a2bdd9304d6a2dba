// A new player's first visit to the hero's screens, on the whole game (loading screen, street and
// menu) and by taps on element paths only: from the menu, summon, equip the better item, upgrade
// it, draw talents. Every screen's power shows the hero's total power, and the power banner is
// drawn above the screen that changed it.

#include "Meta/Items/Item.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TalentData.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Items/UIItem.h"
#include "UI/Menu/MenuUIManager.h"
#include "UI/Menu/PowerChangeNotification.h"
#include "UI/Popups/ItemPopup.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/Popups/SummonPopup.h"
#include "UI/Popups/TalentPopup.h"
#include "UI/UIManager.h"
#include "Utility/Language.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using Meta::ItemSlot;
using Meta::MetaManager;
using Meta::SaveLoadManager;
using UI::Menu::Items::ItemPopup;
using UI::Menu::Items::UIItem;

// The first two are prefixes that end in a slash, ready for a screen's or button's name; the
// banner's path is already complete.
constexpr const char* Menu = "MainMenu/Menu/Scene/Left/";
constexpr const char* Layer = "PopupCanvas/Popups/";
constexpr const char* Banner = "PopupCanvas/PowerChange";

/// A new save whose first runs have been won up to the talents' unlock, with a first reward's
/// gems and gold.
void JustPastTheUnlocks() {
    // The tutorials are marked as completed first, then the stage counter is stepped up until the
    // cumulative stage reaches 5. The loop relies on IncreaseSubStage moving that counter forward.
    Testing::CompleteTutorials();
    auto& stages = *SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    while (stages.GetCurrentCumulativeStage() < 5) stages.IncreaseSubStage();
    auto& economy = *SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    // The gems are there for the summon. The gold has to last for an item upgrade and up to eight
    // talent draws, so a smaller sum could stop the test below halfway.
    economy.Gain("CURRENCY_GEM", 200, false);
    economy.Gain("CURRENCY_GOLD", 3000, false);
}

// Holds one whole game world per test, together with helpers that act and look through element
// paths. Taps go through the interface, while the expected values are read straight from the
// managers and the save records.
class MenuScreenSession : public ::testing::Test {
protected:
    // The preparation function is handed over uncalled, so the world decides when to run it while
    // it is set up.
    MenuScreenSession() : world(RunOptions{}, JustPastTheUnlocks) {}

    // Runs a frame and refreshes the interface before the click, so that the path is looked up
    // among current elements, then three more frames so that the click's effects can show.
    // ClickByPath answers with an empty string on success and a message otherwise. The assertion
    // only leaves this helper: the calling test goes on after a failed tap.
    void Tap(const std::string& path) {
        world.RunFrames(1);
        Engine::UI::UISystem::Get().Refresh();
        ASSERT_EQ(Engine::UI::ClickByPath(path), "") << path;
        world.RunFrames(3);
    }
    // Finds a screen by its name under the popup layer. The result is null both when no such
    // element exists and when its object has no component of type T, so callers assert on it
    // before use.
    template <class T>
    T* Screen(const std::string& name) {
        auto found = Engine::UI::FindElement(Engine::UI::UISystem::Get(), std::string(Layer) + name);
        return found.element ? found.element->GetSceneObject()->GetComponent<T>() : nullptr;
    }
    // Formats the current total the way the screens are expected to show it. It is computed anew
    // on every call, so a comparison after a change uses the new total.
    static std::string Power() { return Utilities::Language::FormatNumber(MetaManager::GetTotalPower(), 2); }
    /// Where `path` is drawn among the shown elements (back to front); -1 when it is not visible.
    static int DrawnAt(const std::string& path) {
        // The position in the dump serves as the drawing order, so a larger index lies further in
        // front. An element that is listed but not visible doesn't count.
        const auto dump = Engine::UI::DescribeInterface(Engine::UI::UISystem::Get());
        for (std::size_t i = 0; i < dump["elements"].size(); ++i)
            if (dump["elements"][i]["path"] == path && dump["elements"][i]["visible"] == true)
                return static_cast<int>(i);
        return -1;
    }
    /// The banner is up and drawn above the screen `name`.
    void ExpectBannerOver(const std::string& name) {
        // A hidden banner gives -1 and fails the comparison: with the screen at 40 the banner
        // needs 41 or more. The separate check on the screen is needed because a missing screen
        // would also give -1, which any visible banner would beat.
        EXPECT_TRUE(UI::Menu::MenuUIManager::instance->powerChangeNotification->IsShowing());
        const int screen = DrawnAt(std::string(Layer) + name + "/Content");
        EXPECT_GE(screen, 0) << name;
        EXPECT_GT(DrawnAt(Banner), screen) << "the banner is drawn above " << name;
    }
    // Returns the path of the first active tile that the condition accepts. Inactive tiles are
    // skipped since they can't be tapped. The condition is a plain function pointer, so the
    // lambdas passed in can't capture anything. Without a match the test is marked as failed and
    // the path is empty.
    std::string TileWhere(ItemPopup& popup, bool (*wanted)(const UIItem&)) {
        for (UIItem* tile : popup.uiItems)
            if (tile->GetSceneObject()->IsActiveInHierarchy() && wanted(*tile))
                return tile->GetRect()->GetPath();
        ADD_FAILURE() << "no such tile";
        return {};
    }

    Testing::RunWorld world;
};

// Each part leaves behind what the next one needs: the summon provides a better weapon, equipping
// it makes the power change, and going back to the menu makes the next button reachable. The waits
// between taps give screens time to open, close or finish their animations.
TEST_F(MenuScreenSession, FromTheMenuASummonAnEquipAnUpgradeAndTalentsShowTheTotalPowerAndItsBanner) {
    ASSERT_TRUE(world.RunUntil(
        [] {
            // The manager may not exist during the first frames, so the instance is tested before
            // its state.
            return MetaManager::instance && MetaManager::instance->GetState() == Meta::MetaState::MainMenu;
        },
        600));
    world.RunSeconds(1.2f);
    // Taken before anything is summoned, as the base for the last check that the session as a
    // whole raised the power.
    const double start = MetaManager::GetTotalPower();

    Tap(std::string(Menu) + "Summon");
    world.RunSeconds(0.6f);
    ASSERT_NE(Screen<UI::Menu::Summon::SummonPopup>("SummonPopup"), nullptr);
    Tap(std::string(Layer) + "SummonPopup/Content/Stage/Weapon/Large");
    world.RunSeconds(0.5f);
    auto* rewards = UI::UIManager::instance->rewardsPopup;
    // The rewards may need one or two taps to close. The limit keeps a popup that refuses to close
    // from looping forever, and the check after the loop reports it.
    for (int i = 0; i < 2 && rewards->GetIsOpen(); ++i) {
        Tap(std::string(Layer) + "RewardsPopup/Content/Continue");
        world.RunSeconds(0.4f);
    }
    EXPECT_FALSE(rewards->GetIsOpen());
    Tap("PopupCanvas/TopBar/Back");
    world.RunSeconds(0.7f);

    Tap(std::string(Menu) + "Items");
    world.RunSeconds(0.6f);
    ItemPopup* items = Screen<ItemPopup>("ItemPopup");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->totalPowerTmp->GetText(), Power());
    // The tile is chosen by its active better-item mark, so the test doesn't depend on which
    // weapon the summon gave.
    Tap(TileWhere(*items, [](const UIItem& tile) { return tile.bisNotification->IsActiveInHierarchy(); }));
    world.RunSeconds(0.4f);
    ASSERT_TRUE(items->itemInfoPopup->GetIsOpen());
    // The id is kept before the tap on Equip, to be compared with the record afterwards.
    const std::string better = items->itemInfoPopup->GetItem()->Id();
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Details/Equip");
    // Only a few frames pass here, because the banner must still be showing when it is checked.
    world.RunFrames(6);
    ExpectBannerOver("ItemPopup");
    EXPECT_EQ(SaveLoadManager::GetSavable<Meta::Savables::ItemData>()->GetEquippedItemId(ItemSlot::Weapon),
              better);
    EXPECT_EQ(items->totalPowerTmp->GetText(), Power());
    world.RunSeconds(1.5f);

    Tap(TileWhere(*items,
                  [](const UIItem& tile) { return tile.upgradeNotification->IsActiveInHierarchy(); }));
    world.RunSeconds(0.4f);
    // The item itself is held, not just its level, so the same object can be asked again after the
    // upgrade.
    const auto upgraded = items->itemInfoPopup->GetItem();
    const int level = upgraded->GetLevel();
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Details/Upgrade");
    EXPECT_GT(upgraded->GetLevel(), level);
    // The item's details lie within the items screen and are closed first, before the Back button
    // is used to leave the screen itself.
    Tap(std::string(Layer) + "ItemPopup/ItemInfoPopup/Content/Frame/Close");
    world.RunSeconds(0.5f);
    EXPECT_EQ(items->totalPowerTmp->GetText(), Power());
    Tap("PopupCanvas/TopBar/Back");
    world.RunSeconds(0.7f);

    Tap(std::string(Menu) + "Talents");
    world.RunSeconds(0.6f);
    auto* talents = Screen<UI::Menu::Talents::TalentPopup>("TalentPopup");
    ASSERT_NE(talents, nullptr);
    EXPECT_EQ(talents->totalPowerTmp->GetText(), Power());
    auto& talentRecord = *SaveLoadManager::GetSavable<Meta::Savables::TalentData>();
    // Draw until a power talent comes up: only those change the power and show the banner.
    bool bannerShown = false;
    for (int draw = 1; draw <= 8 && !bannerShown; ++draw) {
        // Counted before the tap, so that a higher count afterwards can only come from this draw
        // and not from the equipping or an earlier draw.
        const std::size_t banners = world.Count("OnPowerChangeNotification");
        Tap(std::string(Layer) + "TalentPopup/Content/Stage/Upgrade");
        // The draw is over only when both the roulette and the landing have stopped. Up to 600
        // frames are allowed for it.
        ASSERT_TRUE(world.RunUntil(
            [&] { return !talents->IsRoulettePlaying() && !talents->IsLandingPlaying(); }, 600))
            << "the roulette ends";
        // The loop starts at 1 and the save starts without talents, so the record must match the
        // loop counter after each draw.
        EXPECT_EQ(talentRecord.UpgradeCount(), draw);
        EXPECT_EQ(talents->totalPowerTmp->GetText(), Power());
        if (world.Count("OnPowerChangeNotification") > banners) {
            world.RunFrames(6);
            ExpectBannerOver("TalentPopup");
            bannerShown = true;
        }
        // Lets the draw's effects run out before the next tap.
        world.RunSeconds(1.5f);
    }
    EXPECT_TRUE(bannerShown);
    EXPECT_GT(MetaManager::GetTotalPower(), start);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
