/*
 * Buys talent upgrades with gold and follows the roulette that presents the result. The draw is
 * settled at the tap: gold, upgrade count and saved level change at once, while the cards, sounds
 * and landing catch up later. Tests therefore compare saved levels before and after a tap to learn
 * which talent rose, then check that the show ends on it. While it plays, the screen asks its
 * owner to block the top bar, and it must release that block whether the show ends, is skipped or
 * is cut short by closing.
 */
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/TalentData.h"
#include "UI/Popups/TalentPopup.h"
#include "UI/Talents/TalentItem.h"
#include "engine/UI/Graphic.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::TalentData;
using Mirefold::Kavo2::Scenes::MenuScreenTemplates;
using Mirefold::Kavo2::UI::Menu::Talents::TalentItem;
using Mirefold::Kavo2::UI::Menu::Talents::TalentPopup;

constexpr const char* Upgrade = "PopupCanvas/Popups/TalentPopup/Content/Stage/Upgrade";
constexpr std::string_view Gold = Mirefold::Kavo2::Meta::EconomyID::Currency::Gold;

class TalentPopupTests : public Mirefold::Kavo2::Testing::MenuScreenTest {
protected:
    // The screen calls back into this fixture until it is released, which may be after it.
    ~TalentPopupTests() override {
        // The handle gives null once the popup is gone, so the callback, which holds `this`, is
        // cleared on a living popup and a destroyed one is not touched.
        if (TalentPopup* popup = opened.Get()) popup->toggleTopBarInputBlock = nullptr;
    }

    TalentPopup& Open() {
        TalentPopup& popup = OpenScreen<TalentPopup>(MenuScreenTemplates::TalentPopup);
        popup.toggleTopBarInputBlock = [this](bool block) {
            // Counts requests instead of storing a flag: a block adds 1, a release takes 1 away
            // but not below 0. Two blocks with one release would leave 1 and show up in a test.
            topBarBlock += block ? 1 : (topBarBlock > 0 ? -1 : 0);
        };
        opened = Mirefold::Engine::Handle<TalentPopup>(&popup);
        return popup;
    }
    TalentData& Talents() { return *SaveLoadManager::GetSavable<TalentData>(); }
    void SetGold(double gold) {
        Economy().TrySpend(Gold, Economy().GetBalance(Gold), false);
        Gain(Gold, gold);
    }
    std::map<Stat, int> Levels(const TalentPopup& popup) {
        std::map<Stat, int> levels;
        // Reads the saved levels, not the cards' labels, which lag behind until the landing.
        for (const TalentItem* item : popup.items)
            levels[item->Stat()] = Talents().GetStatLevel(item->Stat());
        return levels;
    }
    /// The stat whose level differs between two snapshots (none: CritChance with found false).
    static std::pair<Stat, bool> Risen(const std::map<Stat, int>& before, const std::map<Stat, int>& after) {
        // Both maps must cover the same stats, since at() throws on a missing one; snapshots of
        // the same popup do.
        for (const auto& [stat, level] : after)
            if (before.at(stat) != level) return {stat, true};
        return {Stat::CritChance, false};
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        // Keeps the roulette's own sounds and leaves out others, such as those of buttons.
        for (const std::string& argument : events->ArgumentsOf("Sound_OnPlaySound"))
            if (argument.find("Talent") != std::string::npos) sounds.push_back(argument);
        return sounds;
    }

    int topBarBlock = 0;
    Mirefold::Engine::Handle<TalentPopup> opened;
};

TEST_F(TalentPopupTests, WithoutEnoughGoldTheButtonLooksDisabledAndATapOnlyShowsTheToast) {
    // One gold short of the price of 500.
    SetGold(499);
    TalentPopup& popup = Open();
    EXPECT_TRUE(popup.upgradeButton->IsDisabled());
    EXPECT_EQ(popup.costTmp->GetColor(), Mirefold::Engine::Color::Black());
    // Calls the handler directly, so the refusal is tested in the handler itself and not just in
    // the button's look.
    popup.TrySelectTalent();
    Frames(5);
    EXPECT_EQ(events->Count("UI_OnToast"), 1);
    EXPECT_EQ(Talents().UpgradeCount(), 0);
    EXPECT_FALSE(popup.IsRoulettePlaying());
    EXPECT_EQ(topBarBlock, 0);
    EXPECT_EQ(popup.upgradeTmp->GetText(), "Upgrades made: 0");
}

TEST_F(TalentPopupTests, TheRouletteHopsTwentyTimesLandsOnTheRaisedTalentAndHoldsTheTopBarMeanwhile) {
    SetGold(600);
    TalentPopup& popup = Open();
    EXPECT_FALSE(popup.upgradeButton->IsDisabled());
    EXPECT_EQ(popup.costTmp->GetColor(), Mirefold::Engine::Color::FromBytes(4, 90, 57));
    // Must be taken before the tap, because the tap already saves the raised level.
    const auto before = Levels(popup);
    Tap(Upgrade);
    EXPECT_DOUBLE_EQ(Economy().GetBalance(Gold), 100);
    EXPECT_EQ(Talents().UpgradeCount(), 1);
    const auto [stat, rose] = Risen(before, Levels(popup));
    ASSERT_TRUE(rose);
    TalentItem* target = popup.GetItem(stat);
    ASSERT_NE(target, nullptr);
    // The card shows its new level only once the roulette lands.
    const std::string shownBefore = target->levelAmountTmp->GetText();
    EXPECT_TRUE(popup.IsRoulettePlaying());
    EXPECT_EQ(topBarBlock, 1);
    EXPECT_TRUE(IsShown(popup.skipButtonGo));
    Seconds(2.5f);
    // Either phase may be running at this point; what matters is that the show is not over yet.
    // After 4.5 s in all, both must be.
    EXPECT_TRUE(popup.IsRoulettePlaying() || popup.IsLandingPlaying());
    Seconds(2.0f);
    EXPECT_FALSE(popup.IsRoulettePlaying());
    EXPECT_FALSE(popup.IsLandingPlaying());
    EXPECT_EQ(popup.GetHighlightedItem(), target);
    EXPECT_NE(target->levelAmountTmp->GetText(), shownBefore);
    // The full list fixes the order as well as the number: one highlight per hop, then a single
    // landing sound.
    std::vector<std::string> expected(TalentPopup::SelectTalentCount, R"(["TalentHighlight"])");
    expected.push_back(R"(["TalentSelect"])");
    EXPECT_EQ(Sounds(), expected);
    EXPECT_EQ(topBarBlock, 0);
    EXPECT_FALSE(IsShown(popup.skipButtonGo));
    EXPECT_EQ(popup.upgradeTmp->GetText(), "Upgrades made: 1");
    EXPECT_EQ(popup.totalPowerTmp->GetText(), Power());
}

TEST_F(TalentPopupTests, ATapDuringTheRouletteSkipsToTheLandingWithoutASecondDrawAndASecondTapFinishesIt) {
    SetGold(5000);
    TalentPopup& popup = Open();
    Tap(Upgrade);
    Seconds(0.5f);
    ASSERT_TRUE(popup.IsRoulettePlaying());
    // The upgrade button stays tappable over the roulette.
    Mirefold::Engine::Vector2 point;
    // Brings the interface up to date first, so the click check works on what is shown now.
    Ui().Refresh();
    EXPECT_EQ(Mirefold::Engine::UI::CheckClickable(
                  Ui(), *Mirefold::Engine::UI::FindElement(Ui(), Upgrade).element, point),
              "");
    const std::size_t hops = Sounds().size();
    // Makes sure hops are still pending; otherwise the skip below would have nothing to drop.
    EXPECT_LT(hops, 20u);
    popup.TrySelectTalent();
    EXPECT_EQ(Talents().UpgradeCount(), 1);
    // 5000 - 500 = 4500: the second tap skipped and did not buy.
    EXPECT_DOUBLE_EQ(Economy().GetBalance(Gold), 4500);
    EXPECT_FALSE(popup.IsRoulettePlaying());
    EXPECT_TRUE(popup.IsLandingPlaying());
    // The remaining hops are dropped.
    Frames(3);
    // Three frames later no further highlight has sounded, so the pending hops are gone and not
    // merely hidden.
    EXPECT_EQ(Sounds().size(), hops);
    popup.TrySelectTalent();
    EXPECT_FALSE(popup.IsLandingPlaying());
    EXPECT_EQ(Sounds().back(), R"(["TalentSelect"])");
    EXPECT_EQ(Talents().UpgradeCount(), 1);
    EXPECT_EQ(topBarBlock, 0);
    // Nothing plays: the next tap buys.
    Tap(Upgrade);
    EXPECT_EQ(Talents().UpgradeCount(), 2);
}

TEST_F(TalentPopupTests, OnlyARaisedPowerStatShowsThePowerBanner) {
    SetGold(50000);
    TalentPopup& popup = Open();
    bool sawPower = false;
    bool sawOther = false;
    // The third draw raises the power tier; the others draw a stat.
    for (int draw = 0; draw < 6 && !(sawPower && sawOther); ++draw) {
        // Levels and banner count are taken afresh for each draw, as both keep growing over the
        // loop.
        const auto before = Levels(popup);
        const int banners = events->Count("OnPowerChangeNotification");
        Tap(Upgrade);
        // The first tap ends the roulette and the second the landing, so the next draw starts from
        // rest.
        Tap("PopupCanvas/Popups/TalentPopup/Content/Skip");
        Tap("PopupCanvas/Popups/TalentPopup/Content/Skip");
        ASSERT_FALSE(popup.IsLandingPlaying());
        const auto [stat, rose] = Risen(before, Levels(popup));
        ASSERT_TRUE(rose);
        const bool power = stat == Stat::PowerMultiplier || stat == Stat::PowerDamageBonus;
        EXPECT_EQ(events->Count("OnPowerChangeNotification") - banners, power ? 1 : 0) << "draw " << draw;
        (power ? sawPower : sawOther) = true;
    }
    // Without these two checks the loop could pass having met just one kind of stat.
    EXPECT_TRUE(sawPower);
    EXPECT_TRUE(sawOther);
}

TEST_F(TalentPopupTests, AMaxedTalentShowsMaxedInGreenAndTheRouletteNeverHopsOntoIt) {
    // Written and loaded before the screen opens, so its cards start from these levels: 3 is the
    // top for Hp, 10 for Range.
    std::ofstream(data.GetPath() / std::string(SaveLoadManager::SavePath))
        << R"({"v1_Mirefold.Kavo2.Meta.Savables.TalentData": {"_statLevels": {"Hp": 3, "Range": 10}}})";
    SaveLoadManager::Initialize(data.GetPath());
    SetGold(50000);
    TalentPopup& popup = Open();
    for (Stat maxed : {Stat::Hp, Stat::Range}) {
        EXPECT_EQ(popup.GetItem(maxed)->levelAmountTmp->GetText(), "MAXED");
        EXPECT_EQ(popup.GetItem(maxed)->levelAmountTmp->GetColor(), Mirefold::Engine::Color(0, 1, 0, 1));
    }
    for (int draw = 0; draw < 3; ++draw) {
        Tap(Upgrade);
        while (popup.IsRoulettePlaying() || popup.IsLandingPlaying()) {
            // Checked on every frame of the show, so a brief stop on a maxed talent is caught too.
            // Null is accepted for moments when no card is highlighted.
            const TalentItem* on = popup.GetHighlightedItem();
            ASSERT_TRUE(on == nullptr || (on->Stat() != Stat::Hp && on->Stat() != Stat::Range));
            Frames(1);
        }
    }
}

TEST_F(TalentPopupTests, ClosingTheScreenMidRouletteLetsTheTopBarGo) {
    SetGold(600);
    TalentPopup& popup = Open();
    Tap(Upgrade);
    ASSERT_EQ(topBarBlock, 1);
    // Closes with the roulette still running, so the release has to come from the closing and not
    // from a landing.
    popup.Close();
    Frames(30);
    EXPECT_EQ(topBarBlock, 0);
}

TEST(TalentPopupTimingTests, HopsSlowDownFromATenthToFourTenthsOfASecond) {
    EXPECT_FLOAT_EQ(TalentPopup::GetHopInterval(0), 0.1f);
    // Twenty hops have nineteen gaps, 0 to 18. The growth is quadratic: (18 / 19) squared is about
    // 0.898, so the last gap is 0.1 + 0.3 x 0.898, about 0.37 s.
    EXPECT_FLOAT_EQ(TalentPopup::GetHopInterval(18), 0.1f + 0.3f * (18.0f / 19.0f) * (18.0f / 19.0f));
    for (int hop = 1; hop < 19; ++hop)
        EXPECT_GT(TalentPopup::GetHopInterval(hop), TalentPopup::GetHopInterval(hop - 1));
}

}  // namespace
