/*
 * Checks the shop's tabs, bundles and currency tiles against the economy: a purchase, made by a
 * click or by calling OnClick directly, must change the balances as its pack says. What is owned
 * has to be set before the shop opens, because the shop picks its first tab from the bundles that
 * are left. The last test leaves the fixture and boots a whole headless game in a temporary
 * folder, to show that the shop and the start-up share one catalogue object.
 */
#include "App/HeadlessGame.h"
#include "Meta/InAppPurchasing/IAPManager.h"
#include "Meta/MetaManager.h"
#include "UI/Menu/Shop/ShopPopup.h"
#include "UI/Menu/TopBar.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Toast.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

using Mirefold::Kavo2::Enums::ShopCategory;
using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Menu::Shop::ShopCatalogue;
using Mirefold::Kavo2::UI::Menu::Shop::ShopPopup;

namespace {

constexpr const char* Shop = "PopupCanvas/Popups/ShopPopup/Content/Body";

class ShopPopupTest : public MenuGameTest {
protected:
    // The shop feature is owned before the menu fades in, so OpenFromMenu meets the menu as a
    // player with the shop unlocked would.
    ShopPopupTest() {
        CompleteFirstLesson();
        Economy().Gain("SPECIAL_FEATURE_SHOP", 1, false);
        FadeIn();
    }
    std::vector<std::string> Bundles() {
        std::vector<std::string> names;
        // Read from the catalogue, so the tests follow it when bundles are added or renamed. Each
        // name serves twice: as the bundle's object name in a scene path and as its id in the
        // economy.
        for (const auto& pack : *ShopCatalogue::Get().GetSettings(ShopCategory::Packs))
            names.push_back(ShopCatalogue::NameOf(*pack));
        return names;
    }
    ShopPopup& OpenFromMenu() {
        Click(std::string(MenuScene) + "/Right/Shop");
        auto* shop = dynamic_cast<ShopPopup*>(Popups().GetFrontPopup());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    std::string Page(const std::string& rest) { return std::string(Shop) + "/Page/" + rest; }
    // Counts by the active flag, since tiles that a smaller tab does not need are hidden and kept.
    // GetItems().size() can therefore be larger than this count.
    int ShownTiles(const ShopPopup& shop) {
        int shown = 0;
        for (auto* tile : shop.GetItems()) shown += tile->GetSceneObject()->IsActiveSelf() ? 1 : 0;
        return shown;
    }
};

}  // namespace

TEST_F(ShopPopupTest, OpenedFromTheMenuItStartsOnTheBundlesWhileOneIsLeft) {
    ShopPopup& shop = OpenFromMenu();
    EXPECT_EQ(shop.GetCurrentTab(), ShopCategory::Packs);
    EXPECT_TRUE(Shown(std::string(Shop) + "/Tabs/Packs"));
    for (const std::string& name : Bundles()) EXPECT_TRUE(Shown(Page("Packs/" + name))) << name;
    EXPECT_EQ(Text(Page("Packs/StarterPack/Header/Title")), "Starter Pack");
    EXPECT_TRUE(shop.GetItems().empty()) << "the bundles use no tiles";
    EXPECT_EQ(Text(std::string(Shop) + "/TestStore"),
              "Test store: every purchase is free and nothing is charged");
}

TEST_F(ShopPopupTest, WithEveryBundleTakenItOpensOnTheGemsAndTheBundlesTabIsHidden) {
    // Done before the shop opens, so this tests the choice made on opening and not a move away
    // from a tab already shown.
    for (const std::string& name : Bundles()) Economy().Gain(name, 1, false);
    ShopPopup& shop = OpenFromMenu();
    EXPECT_EQ(shop.GetCurrentTab(), ShopCategory::GemPacks);
    EXPECT_FALSE(Shown(std::string(Shop) + "/Tabs/Packs"));
    EXPECT_EQ(ShownTiles(shop), 4);
}

TEST_F(ShopPopupTest, TakingABundleGrantsItOnceAsATestPurchaseAndTheLastOneMovesToTheGems) {
    const std::vector<std::string> bundles = Bundles();
    ASSERT_GE(bundles.size(), 2u);
    // Starts at 1 to leave bundles[0] as the only one not taken. Buying it must then empty the
    // Packs tab, and the assertion above makes sure that at least one other bundle was there to
    // take.
    for (std::size_t i = 1; i < bundles.size(); ++i) Economy().Gain(bundles[i], 1, false);
    ShopPopup& shop = OpenFromMenu();
    const double gems = Economy().GetBalance("CURRENCY_GEM");
    // Drops the events raised while setting up and opening, so the toast count below belongs to
    // the purchase alone.
    events->Clear();
    Click(Page("Packs/" + bundles[0] + "/Buy"));
    EXPECT_DOUBLE_EQ(Economy().GetBalance(bundles[0]), 1);
    EXPECT_GT(Economy().GetBalance("CURRENCY_GEM"), gems);
    EXPECT_EQ(events->Count("UI_OnToast"), 0) << "the toast is shown directly, not by event";
    EXPECT_EQ(Manager().toast->tmp->GetText(), "Test purchase: nothing was charged");
    EXPECT_EQ(shop.GetCurrentTab(), ShopCategory::GemPacks) << "at once";
    EXPECT_FALSE(Shown(std::string(Shop) + "/Tabs/Packs"));
    EXPECT_FALSE(Shown(Page("Packs/" + bundles[0])));
}

TEST_F(ShopPopupTest, ATappedBundleThatIsAlreadyTakenDoesNothing) {
    const std::string bundle = Bundles().front();
    OpenFromMenu();
    // The pack is looked up while it is still on offer and the bundle is then gained outside the
    // shop. Calling OnClick directly stands for a tap that arrives after the bundle was taken.
    auto* pack = Find(Page("Packs/" + bundle))
                     ->GetSceneObject()
                     ->GetComponent<Mirefold::Kavo2::UI::Menu::Shop::ShopPack>();
    Economy().Gain(bundle, 1, false);
    // A copy of all balances, so the comparison also catches a reward paid in some other currency
    // or item.
    const auto balances = Economy().GetBalances();
    events->Clear();
    pack->OnClick();
    EXPECT_EQ(Economy().GetBalances(), balances);
    EXPECT_EQ(events->Count("OnEconomy_RewardsGained"), 0);
}

TEST_F(ShopPopupTest, MoreTilesAreMadeForALargerTabAndTheSurplusIsHiddenOnASmallerOne) {
    ShopPopup& shop = OpenFromMenu();
    shop.ChangeTab(ShopCategory::GemPacks);
    EXPECT_EQ(shop.GetItems().size(), 4u);
    // The gem tab made 4 tiles and gold needs 3, so the list stays at 4 with one of them hidden.
    shop.ChangeTab(ShopCategory::GoldPacks);
    EXPECT_EQ(shop.GetItems().size(), 4u);
    EXPECT_EQ(ShownTiles(shop), 3);
    EXPECT_FALSE(Shown(Page("Packs")));
    Frames(2);
    const auto* tile = shop.GetItems().front();
    EXPECT_EQ(tile->nameTmp->GetText(), "Chest of Gold") << "in the order of the catalogue";
    EXPECT_TRUE(tile->goldGlowGo->IsActiveSelf());
    EXPECT_FALSE(tile->gemGlowGo->IsActiveSelf());
    EXPECT_EQ(tile->amountTmp->GetColor(), tile->textColorGold);
    // The tab at index 1 belongs to GoldPacks, and the tabs on either side of it must not stay
    // selected after the two changes.
    EXPECT_TRUE(shop.shopTabs[1]->IsSelected());
    EXPECT_FALSE(shop.shopTabs[0]->IsSelected());
    EXPECT_FALSE(shop.shopTabs[2]->IsSelected());
}

TEST_F(ShopPopupTest, ACurrencyTileShowsItsLabelAndGrantsItsPackOnEveryTap) {
    ShopPopup& shop = OpenFromMenu();
    Click(std::string(Shop) + "/Tabs/GemPacks");
    ASSERT_EQ(shop.GetCurrentTab(), ShopCategory::GemPacks);
    const double gems = Economy().GetBalance("CURRENCY_GEM");
    for (auto* tile : shop.GetItems()) {
        if (tile->GetPackName() != "GemPackMedium") continue;
        EXPECT_EQ(tile->labelTmp->GetText(), "POPULAR");
        EXPECT_EQ(tile->topGlow->GetColor(), tile->glowColorRed);
        tile->OnClick();
        tile->OnClick();
    }
    // Each of the two taps adds 550, so the balance rises by 1100. If no tile were named
    // GemPackMedium, the loop would grant nothing and this check would fail.
    EXPECT_DOUBLE_EQ(Economy().GetBalance("CURRENCY_GEM"), gems + 2 * 550);
}

TEST(ShopCatalogueInTheGame, TheShopShowsAndGrantsThePacksOfTheCatalogueTheStartUpMade) {
    namespace fs = std::filesystem;
    using namespace Mirefold::Kavo2;
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    const fs::path folder = fs::temp_directory_path() / "kavo2_shop_catalogue_in_the_game";
    // The folder name is fixed, so a save left by an earlier run has to go before the game could
    // load it.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner braces end the game before its data folder is removed below. The prepare step
        // completes the first tutorial and grants the shop feature, so that the start-up ends in
        // the main menu, as asserted next.
        App::HeadlessGame game(
            {.contentFolder = KAVO2_SOURCE_CONTENT_DIR,
             .dataFolder = folder,
             .prepare =
                 [] {
                     using namespace Meta;
                     SaveLoadManager::GetSavable<Savables::TutorialData>()->CompleteTutorial(
                         Enums::TutorialType::Initial);
                     SaveLoadManager::GetSavable<Savables::EconomyData>()->Gain("SPECIAL_FEATURE_SHOP", 1,
                                                                                false);
                 },
             .rethrowExceptions = true});
        Meta::MetaManager& meta = *Meta::MetaManager::instance;
        ASSERT_EQ(meta.GetState(), Meta::MetaState::MainMenu);
        ASSERT_NE(meta.GetIapManager(), nullptr);
        EXPECT_EQ(&ShopCatalogue::Get(), meta.GetIapManager()) << "not a second catalogue of the shop's own";

        game.RunFrames(90);  // the menu's own fade-in
        // ClickByPath returns an empty string when the click went through and otherwise the reason
        // why it did not.
        EXPECT_EQ(Mirefold::Engine::UI::ClickByPath("PopupCanvas/TopBar/Gems"), "");
        game.RunFrames(30);
        auto* shop = dynamic_cast<ShopPopup*>(UI::Popups::PopupManager::instance->GetFrontPopup());
        ASSERT_NE(shop, nullptr);
        // No bundle has been taken, yet the shop stands on the gems: the balance pressed in the
        // top bar decides the tab over the usual first choice.
        ASSERT_EQ(shop->GetCurrentTab(), ShopCategory::GemPacks);
        ASSERT_FALSE(shop->GetItems().empty());
        auto* tile = shop->GetItems().front();
        const double gems =
            Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>()->GetBalance("CURRENCY_GEM");
        tile->OnClick();
        EXPECT_EQ(meta.GetIapManager()->GetCurrentId(), tile->GetPackName())
            << "the purchase went through the state machine's catalogue";
        const auto* pack = meta.GetIapManager()->FindPack(tile->GetPackName());
        ASSERT_NE(pack, nullptr);
        // The expected gain is read from the pack, so the check holds for whatever amount the
        // catalogue gives the first gem tile.
        EXPECT_DOUBLE_EQ(
            Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>()->GetBalance("CURRENCY_GEM"),
            gems + pack->rewards.front()->amount);
    }
    fs::remove_all(folder);
    // Console logging was switched off at the top for the long start-up; the tests that run after
    // this one get it back.
    Mirefold::Engine::Log::SetConsoleEnabled(true);
}
