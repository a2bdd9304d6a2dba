/*
 * Presses the top bar's buttons and checks which of them show, which popup and shop tab they open
 * and how the balances follow the economy. The bar's state depends on the popups: Settings shows
 * with none open, Home and Back while one is. The fixture opens nothing, so each test starts from
 * the bare menu.
 */
#include "Meta/Savables/EnergyData.h"
#include "UI/Menu/Shop/ShopPopup.h"
#include "UI/Menu/TopBar.h"
#include "UI/Popups/PopupManager.h"
#include "Utility/Language.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <string>

using Mirefold::Kavo2::Enums::ShopCategory;
using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Menu::Shop::ShopPopup;

namespace {

class TopBarTest : public MenuGameTest {
protected:
    TopBarTest() {
        CompleteFirstLesson();
        FadeIn();
    }
    std::string Path(const std::string& rest) { return std::string(Bar) + "/" + rest; }
    // Null when the front popup is not a shop, so tests assert on it before reading the tab.
    ShopPopup* FrontShop() { return dynamic_cast<ShopPopup*>(Popups().GetFrontPopup()); }
};

}  // namespace

TEST_F(TopBarTest, SettingsShowWithNoPopupOpenAndHomeAndBackWhileOneIs) {
    EXPECT_TRUE(Shown(Path("Settings")));
    EXPECT_FALSE(Shown(Path("Home")));
    EXPECT_FALSE(Shown(Path("Back")));
    Click(Path("Settings"));
    ASSERT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_FALSE(Shown(Path("Settings")));
    EXPECT_TRUE(Shown(Path("Home")));
    EXPECT_TRUE(Shown(Path("Back")));
    Click(Path("Back"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 0);
    EXPECT_TRUE(Shown(Path("Settings")));
}

TEST_F(TopBarTest, TheGoldBalancePressedTwiceOpensOneShopOnTheGoldTab) {
    Click(Path("Gold"));
    Click(Path("Gold"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    ASSERT_NE(FrontShop(), nullptr);
    EXPECT_EQ(FrontShop()->GetCurrentTab(), ShopCategory::GoldPacks)
        << "opening chose the bundles first; the bar's tab comes after";
    Click(Path("Home"));
    // Gives the shop closed by Home time to finish before the next press opens it again.
    Seconds(0.5f);
    Click(Path("Gems"));
    ASSERT_NE(FrontShop(), nullptr);
    EXPECT_EQ(FrontShop()->GetCurrentTab(), ShopCategory::GemPacks);
}

TEST_F(TopBarTest, WhileItsBlockCounterIsRaisedBackAndHomeCloseNothing) {
    Click(Path("Gold"));
    // The block is a counter and not a flag: raised twice and lowered once it stands at 1, so Back
    // and Home must still do nothing.
    Menu().ToggleTopBarInputBlock(true);
    Menu().ToggleTopBarInputBlock(true);
    Menu().ToggleTopBarInputBlock(false);
    Click(Path("Back"));
    Click(Path("Home"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    // The first call brings the counter from 1 to 0, and the second must leave it there.
    Menu().ToggleTopBarInputBlock(false);
    Menu().ToggleTopBarInputBlock(false);
    EXPECT_EQ(Menu().topBar->GetInputBlockCount(), 0) << "never below 0";
    Click(Path("Home"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 0);
}

TEST_F(TopBarTest, BalancesFollowTheEconomyAndTheNoAdvertPassShowsInfiniteEnergy) {
    // Gain adds to what is there, so passing the difference makes the balance exactly 12345
    // whatever the save started with.
    Economy().Gain("CURRENCY_GOLD", 12345 - Economy().GetBalance("CURRENCY_GOLD"), false);
    EXPECT_EQ(Text(Path("Gold/Amount")), Mirefold::Utilities::Language::FormatNumber(12345, 2));
    const auto* energy =
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::EnergyData>();
    EXPECT_EQ(Text(Path("Energy/Amount")),
              Mirefold::Utilities::Language::FormatNumber(Economy().GetBalance("CURRENCY_ENERGY"), 2) + "/" +
                  Mirefold::Utilities::Language::FormatNumber(energy->GetEnergyCap(), 2));
    EXPECT_FALSE(Shown(Path("Energy/Infinite")));
    // Gained while the bar is on screen, so the swap from the amount to the infinite sign has to
    // follow the economy by itself.
    Economy().Gain("SPECIAL_NOAD", 1, false);
    EXPECT_TRUE(Shown(Path("Energy/Infinite")));
    EXPECT_FALSE(Shown(Path("Energy/Amount")));
}
