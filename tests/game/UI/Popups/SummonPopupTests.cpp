/*
 * Opens the summon screen on a test save and follows a summon from the tap to the saved totals,
 * the category's labels, the rewards popup and the reveal sequence. Gems and adverts are the two
 * ways to pay; adverts are limited by a cooldown and a daily count, both measured on a clock the
 * fixture controls. Totals belong to one category each and decide its level, and the level decides
 * the odds. Tests that need a high total write a save and reload it before opening the screen,
 * because the labels are filled from the loaded data.
 */
#include "Meta/DailyAttempt.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/ServerTime.h"
#include "Meta/Summon/SummonOdds.h"
#include "UI/Items/HeroPreview.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/Popups/SummonOddsPopup.h"
#include "UI/Popups/SummonPopup.h"
#include "UI/Summon/SummonCategory.h"
#include "UI/Summon/SummonSequence.h"
#include "engine/Services/Reachability.h"
#include "engine/UI/Graphic.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

namespace {

using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Kavo2::Enums::SummonType;
using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::ServerTime;
using Mirefold::Kavo2::Meta::Savables::SummonData;
using Mirefold::Kavo2::Meta::Summon::SummonOdds;
using Mirefold::Kavo2::Scenes::MenuScreenTemplates;
using Mirefold::Kavo2::UI::Menu::Summon::SummonCategory;
using Mirefold::Kavo2::UI::Menu::Summon::SummonOddsPopup;
using Mirefold::Kavo2::UI::Menu::Summon::SummonPopup;
using Mirefold::Utilities::DateTime;

constexpr const char* SummonScreen = "PopupCanvas/Popups/SummonPopup/Content/Stage/";
constexpr std::string_view SummonGem = Mirefold::Kavo2::Meta::EconomyID::Currency::Gem;

class SummonPopupTests : public Mirefold::Kavo2::Testing::MenuScreenTest {
protected:
    SummonPopupTests() {
        // The clock reads `now` at each call, so a test moves time by adding to it. Running frames
        // does not advance it: cooldown tests need both a change to `now` and a frame for the
        // screen to notice.
        ServerTime::SetClock([this] { return now; });
    }

    SummonPopup& Open() { return OpenScreen<SummonPopup>(MenuScreenTemplates::SummonPopup); }
    SummonCategory& Category(SummonPopup& popup, SummonType type) {
        return *popup.categories[static_cast<std::size_t>(type)];
    }
    SummonData& Summons() { return *SaveLoadManager::GetSavable<SummonData>(); }
    /// Taps the rewards away (a first tap ends the reveal, a second closes).
    void DismissRewards() {
        // Stops early if one tap was enough, as when the reveal has already ended. The 20 frames
        // after each tap leave room for the closing to play before the next tap lands on the
        // screen below.
        for (int i = 0; i < 2 && Manager().rewardsPopup->GetIsOpen(); ++i) {
            Manager().rewardsPopup->TryClose();
            Frames(20);
        }
    }
    void SetGems(double gems) {
        // Spends the whole balance first, so the result is exactly `gems` whatever the account
        // started with.
        Economy().TrySpend(SummonGem, Economy().GetBalance(SummonGem), false);
        Gain(SummonGem, gems);
    }
    /// Relaunches on a save holding `json`.
    void Relaunch(const std::string& json) {
        // The stream is a temporary, closed and flushed at the end of this statement, so
        // Initialize below reads the complete file. Call this before Open: it replaces the loaded
        // data.
        std::ofstream(data.GetPath() / std::string(SaveLoadManager::SavePath)) << json;
        SaveLoadManager::Initialize(data.GetPath());
        Frames(1);
    }

    // Noon leaves twelve hours to midnight, enough for the cooldown steps to stay within one day
    // and for a twelve-hour jump to reach the next.
    DateTime now =
        DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} + std::chrono::hours{12};
};

TEST_F(SummonPopupTests, OpensWithThePricesCountsAndTheLevelOfEachCategory) {
    SummonPopup& popup = Open();
    ASSERT_EQ(popup.categories.size(), 3u);
    for (SummonType type : {SummonType::Weapon, SummonType::Hat, SummonType::Accessory}) {
        SummonCategory& category = Category(popup, type);
        EXPECT_EQ(category.summonType, type);
        EXPECT_EQ(category.minCostTmp->GetText(), "50");
        EXPECT_EQ(category.maxCostTmp->GetText(), "150");
        EXPECT_EQ(category.openMinTmp->GetText(), "x11");
        EXPECT_EQ(category.openMaxTmp->GetText(), "x35");
        EXPECT_EQ(category.levelTmp->GetText(), "Level 1");
        EXPECT_EQ(category.countTmp->GetText(), "0/35");
        EXPECT_EQ(category.adSummonCountTmp->GetText(), "x11");
        EXPECT_EQ(category.adAttemptText->GetText(), "0/3");
        EXPECT_TRUE(IsShown(category.adButtonGo));
        EXPECT_FALSE(IsShown(category.adRemainingTimeGo));
    }
}

TEST_F(SummonPopupTests, WithFortyNineGemsTheSmallSummonShowsTheToastAndSummonsNothing) {
    SetGems(49);
    Open();
    // Forgets what opening the screen recorded, so the counts below come from the tap alone.
    events->entries.clear();
    Tap(std::string(SummonScreen) + "Weapon/Small");
    EXPECT_EQ(Summons().GetTotalItemCount(SummonType::Weapon), 0);
    EXPECT_DOUBLE_EQ(Economy().GetBalance(SummonGem), 49);
    ASSERT_EQ(events->Count("UI_OnToast"), 1);
    EXPECT_EQ(events->Count("Item_OnItemGained"), 0);
}

TEST_F(SummonPopupTests, ASmallSummonPaysFiftyGemsRaisesTheBarAndAnnouncesWhatItDrewByRarity) {
    SetGems(60);
    SummonPopup& popup = Open();
    Tap(std::string(SummonScreen) + "Hat/Small");
    SummonCategory& hats = Category(popup, SummonType::Hat);
    // 60 - 50 = 10, and the draw gives 11 items, as the button's "x11" says.
    EXPECT_DOUBLE_EQ(Economy().GetBalance(SummonGem), 10);
    EXPECT_EQ(Summons().GetTotalItemCount(SummonType::Hat), 11);
    EXPECT_EQ(Summons().GetTotalItemCount(SummonType::Weapon), 0);
    EXPECT_EQ(hats.countTmp->GetText(), "11/35");
    EXPECT_FLOAT_EQ(hats.fillImage->GetFillAmount(), 11.0f / 35.0f);
    // One event per item drawn, not one per summon.
    EXPECT_EQ(events->Count("Item_OnItemGained"), 11);
    // Row 0 holds commons only.
    EXPECT_EQ(hats.GetLastRevealedRarity(), ItemRarity::Common);
    EXPECT_TRUE(Manager().rewardsPopup->GetIsOpen());
    ASSERT_TRUE(popup.summoning->IsPlaying());
    // Gives the sequence time to reach its rarity line and counts before they are read.
    Frames(70);
    EXPECT_EQ(popup.summoning->rarityTmp->GetText(), "Common");
    // The count labels are indexed by rarity: all 11 items are common, so label 0 carries them and
    // label 1 stays hidden.
    EXPECT_EQ(popup.summoning->countTmps[0]->GetText(), "Common x11");
    EXPECT_FALSE(IsShown(popup.summoning->countTmps[1]->GetSceneObject()));
}

TEST_F(SummonPopupTests, AMaxedCategoryShowsMaxedWithAFullBar) {
    // 40000 items is past the last level's threshold, so there is no next target to show as a
    // fraction.
    Relaunch(R"({"v1_Mirefold.Kavo2.Meta.Savables.SummonData": {"_totalItemCount": {"Accessory": 40000}}})");
    SummonPopup& popup = Open();
    SummonCategory& accessories = Category(popup, SummonType::Accessory);
    EXPECT_EQ(accessories.levelTmp->GetText(), "Level 10");
    EXPECT_EQ(accessories.countTmp->GetText(), "MAXED");
    EXPECT_FLOAT_EQ(accessories.fillImage->GetFillAmount(), 1.0f);
}

TEST_F(SummonPopupTests, AfterAnAdvertSummonTheButtonGivesWayToTheCooldownThenToTheDailyReset) {
    SummonPopup& popup = Open();
    SummonCategory& weapons = Category(popup, SummonType::Weapon);
    Tap(std::string(SummonScreen) + "Weapon/Advert");
    // The tap only requests the advert, under a name built from the category; the summon follows
    // when it has been watched to the end.
    ASSERT_EQ(network.shown, std::vector<std::string>{"summon_Weapon"});
    network.WatchToTheEnd();
    Frames(2);
    DismissRewards();
    EXPECT_EQ(Summons().GetTotalItemCount(SummonType::Weapon), 11);
    EXPECT_EQ(weapons.GetLastRevealedRarity(), ItemRarity::Common);
    EXPECT_EQ(weapons.countTmp->GetText(), "11/35");
    EXPECT_FALSE(Category(popup, SummonType::Hat).GetLastRevealedRarity().has_value());
    EXPECT_FALSE(IsShown(weapons.adButtonGo));
    EXPECT_TRUE(IsShown(weapons.adRemainingTimeGo));
    EXPECT_EQ(weapons.adAttemptText->GetText(), "1/3");
    // The advert summon grows by one item with use: 11 the first time, 12 the next.
    EXPECT_EQ(weapons.adSummonCountTmp->GetText(), "x12");
    const std::string cooldown = weapons.adRemainingTimeTmp->GetText();
    EXPECT_FALSE(cooldown.empty());
    // 100 s is still inside the cooldown, so the text must change while the button stays away.
    // Another 250 s makes 350 s in all, which is past it.
    now += std::chrono::seconds(100);
    Frames(1);
    EXPECT_NE(weapons.adRemainingTimeTmp->GetText(), cooldown);
    // Past the cooldown the button is back.
    now += std::chrono::seconds(250);
    Frames(1);
    EXPECT_TRUE(IsShown(weapons.adButtonGo));
    EXPECT_FALSE(IsShown(weapons.adRemainingTimeGo));

    // The day's last attempt used: waiting for the day to end, past any cooldown.
    for (int i = 0; i < 2; ++i) {
        // Attempts two and three; the 400 s after each outlasts the cooldown, so the second pass
        // finds the button back and the last one leaves the daily limit as the sole reason to
        // wait.
        Tap(std::string(SummonScreen) + "Weapon/Advert");
        network.WatchToTheEnd();
        DismissRewards();
        now += std::chrono::seconds(400);
        Frames(2);
    }
    EXPECT_EQ(weapons.adAttemptText->GetText(), "3/3");
    EXPECT_FALSE(IsShown(weapons.adButtonGo));
    EXPECT_EQ(weapons.adRemainingTimeTmp->GetText(),
              Summons().GetAdAttempt(SummonType::Weapon)->GetRemainingTimeString());
    // The steps so far add 100 + 250 + 2 x 400 = 1150 s, so it is 12:19:10; twelve hours more
    // gives 00:19:10 the next day, and the attempts start again from zero.
    now += std::chrono::hours(12);
    Frames(1);
    EXPECT_TRUE(IsShown(weapons.adButtonGo));
    EXPECT_EQ(weapons.adAttemptText->GetText(), "0/3");
}

TEST_F(SummonPopupTests, OfflineTheAdvertButtonStaysHidden) {
    // This switch is static and outlives the fixture, so the test turns it back at the end for
    // those that follow.
    Mirefold::Engine::Reachability::SetOffline(true);
    SummonPopup& popup = Open();
    EXPECT_FALSE(IsShown(Category(popup, SummonType::Hat).adButtonGo));
    Frames(30);
    EXPECT_FALSE(IsShown(Category(popup, SummonType::Hat).adButtonGo));
    Mirefold::Engine::Reachability::SetOffline(false);
}

TEST_F(SummonPopupTests, EachPreviewTriesOnItemsOfItsKindEveryThirdOfASecondUntilTheScreenCloses) {
    SummonPopup& popup = Open();
    SummonCategory& weapons = Category(popup, SummonType::Weapon);
    auto* preview = weapons.character;
    std::set<std::string> worn;
    int changes = 0;
    std::string last = preview->GetWornId(ItemSlot::Weapon);
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const std::string id = preview->GetWornId(ItemSlot::Weapon);
        // Counts switches between neighbouring frames; the set of ids separately shows that they
        // are different items and not two taking turns.
        if (id != last) ++changes;
        last = id;
        worn.insert(id);
        EXPECT_EQ(Category(popup, SummonType::Hat).character->GetWornId(ItemSlot::Weapon), "");
    }
    // Two seconds at 0.3 to 0.4 s an item.
    EXPECT_GE(changes, 5);
    // 2 / 0.4 gives 5 changes and 2 / 0.3 gives 6.7, hence the range from 5 to 7.
    EXPECT_LE(changes, 7);
    EXPECT_GE(worn.size(), 5u);
    // Items swap without blending while the preview cycles; closing must restore the 0.2 blend.
    EXPECT_FLOAT_EQ(preview->GetDefaultMix(), 0.0f);
    popup.Close();
    Frames(14);
    EXPECT_FALSE(weapons.IsChangingItems());
    EXPECT_FLOAT_EQ(preview->GetDefaultMix(), 0.2f);
}

TEST_F(SummonPopupTests, TheOddsTableShowsTheCurrentAndNextLevelsChancesFromTheDrawsTable) {
    Relaunch(R"({"v1_Mirefold.Kavo2.Meta.Savables.SummonData": {"_totalItemCount": {"Weapon": 300}}})");
    SummonPopup& popup = Open();
    Tap(std::string(SummonScreen) + "Weapon/Odds");
    SummonOddsPopup& odds = *popup.oddsPopup;
    ASSERT_TRUE(odds.GetIsOpen());
    EXPECT_EQ(odds.currentLevelTmp->GetText(), "Level 4");
    EXPECT_EQ(odds.nextLevelTmp->GetText(), "Level 5");
    const auto current = SummonOdds::GetChances(300);
    const auto next = SummonOdds::GetNextLevelChances(300);
    // Compares every rarity with the table used for drawing, in both columns; the literal texts
    // further down catch an error that both sides would share.
    for (std::size_t r = 0; r < 7; ++r) {
        EXPECT_EQ(odds.currentChanceTmps[r]->GetText(), SummonOddsPopup::FormatChance(current[r])) << r;
        EXPECT_EQ(odds.nextChanceTmps[r]->GetText(), SummonOddsPopup::FormatChance(next[r])) << r;
    }
    EXPECT_EQ(odds.currentChanceTmps[0]->GetText(), "20%");
    EXPECT_EQ(odds.currentChanceTmps[3]->GetText(), "2%");
    // Level 5's weights sum to 99.95: the chance is the weight's share, as the draw makes it.
    EXPECT_EQ(odds.nextChanceTmps[0]->GetText(), "17.959%");
    // A rarity that cannot be drawn at this level reads as a dash instead of "0%".
    EXPECT_EQ(odds.currentChanceTmps[4]->GetText(), "-");
}

TEST(SummonOddsPopupTests, ChancesReadAsPercentagesWithUpToFourDecimals) {
    EXPECT_EQ(SummonOddsPopup::FormatChance(1.0), "100%");
    EXPECT_EQ(SummonOddsPopup::FormatChance(0.178399), "17.8399%");
    // 0.000001 is 0.0001%, the smallest value four decimals can show. Anything smaller but above
    // zero gets the "<" form, so it is not mistaken for impossible.
    EXPECT_EQ(SummonOddsPopup::FormatChance(0.000001), "0.0001%");
    EXPECT_EQ(SummonOddsPopup::FormatChance(1e-9), "<0.0001%");
    EXPECT_EQ(SummonOddsPopup::FormatChance(0.0), "-");
}

}  // namespace
