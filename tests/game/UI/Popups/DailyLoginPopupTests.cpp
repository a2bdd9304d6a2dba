/*
 * Checks which day of the weekly login calendar can be claimed, how its tiles show that and what a
 * tap on them does. The test owns the clock: moving the fixture's time moves the time the login
 * record sees. Popup, record and economy are fetched once and shared by all helpers. A test first
 * claims days and moves the clock as it needs, then calls OpenPopup and reads the tiles.
 */
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "UI/Popups/DailyLoginItem.h"
#include "UI/Popups/DailyLoginPopup.h"
#include "UI/Popups/InfoPopup.h"
#include "UI/UIStyle.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/UI/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::DailyLoginData;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::UI::UIStyle;
using Mirefold::Kavo2::UI::Menu::DailyLogin::DailyLoginItem;
using Mirefold::Kavo2::UI::Menu::DailyLogin::DailyLoginPopup;

/// The shipped calendar on a new save (day 0 of week 0 claimable), the clock at noon of a day the
/// test moves on.
class DailyLoginPopupTest : public Mirefold::Kavo2::Testing::UIGameTest {
protected:
    DailyLoginPopupTest() {
        // The lambda reads the member on every call, so a later change to `now` moves the clock at
        // once without setting it again.
        Mirefold::Kavo2::Meta::ServerTime::SetClock([this] { return now; });
        popup = Mirefold::Engine::Templates::InstantiateAs<DailyLoginPopup>(
                    std::string(DailyLoginPopup::TemplatePath), Manager().popupLayer->GetSceneObject())
                    .Get();
        data = SaveLoadManager::GetSavable<DailyLoginData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
    }

    // Kept out of the constructor so that a test can claim days and move the clock before the
    // popup shows them. The fatal assertions also need a void function, which a constructor is
    // not.
    void OpenPopup() {
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->items.size(), 7u);
        popup->Open();
        Seconds(0.5f);
    }
    std::string DayPath(int day) const {
        // Days count from 0 in the code and from 1 in the scene, so day 0 is the object "Day1".
        return popup->GetRect()->GetPath() + "/Content/Frame/Days/Day" + std::to_string(day + 1) + "/Tile";
    }
    // Looks at the graphic's own flag and not at its parents, and takes a null graphic as hidden.
    static bool Shown(const Mirefold::Engine::UI::Graphic* graphic) {
        return graphic && graphic->GetSceneObject()->IsActiveSelf();
    }
    bool InfoOpen() { return Manager().infoPopup && Manager().infoPopup->GetIsOpen(); }

    // Noon keeps the clock well away from midnight on both sides, so adding whole days always
    // lands inside the intended day.
    Mirefold::Utilities::DateTime now =
        Mirefold::Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} +
        std::chrono::hours{12};
    DailyLoginPopup* popup = nullptr;
    DailyLoginData* data = nullptr;
    EconomyData* economy = nullptr;
};

TEST_F(DailyLoginPopupTest, TheDayToClaimIsHighlightedAndTheOthersWait) {
    OpenPopup();
    for (int day = 0; day < 7; ++day) {
        const DailyLoginItem& tile = *popup->items[static_cast<std::size_t>(day)];
        EXPECT_EQ(tile.dayTmp->GetText(), "Day " + std::to_string(day + 1));
        EXPECT_EQ(Shown(tile.highlight), day == 0) << day;
        EXPECT_EQ(tile.dayTmp->GetColor(), day == 0 ? tile.textHighlightedColor : tile.textDefaultColor)
            << day;
        EXPECT_FALSE(Shown(tile.check)) << day;
        EXPECT_EQ(tile.bg->GetSprite().texture, tile.defaultBg.texture) << day;
    }
    EXPECT_EQ(popup->weekTmp->GetText(), "Week 1");
    // Days of two rewards show the gift.
    EXPECT_TRUE(Shown(popup->items[3]->giftIcon));
    EXPECT_FALSE(Shown(popup->items[0]->giftIcon));
}

TEST_F(DailyLoginPopupTest, TappingTheDayClaimsItAndAFutureDayExplainsItsRewardsInstead) {
    OpenPopup();
    const double gold = economy->GetBalance("CURRENCY_GOLD");
    ASSERT_EQ(Mirefold::Engine::UI::ClickByPath(DayPath(0)), "");
    Frames(3);
    // The first day of week 1 pays 300 gold.
    EXPECT_EQ(economy->GetBalance("CURRENCY_GOLD"), gold + 300);
    const DailyLoginItem& first = *popup->items[0];
    EXPECT_TRUE(Shown(first.check));
    EXPECT_FALSE(Shown(first.highlight));
    EXPECT_EQ(first.bg->GetSprite().texture, first.claimedBg.texture);
    EXPECT_FALSE(InfoOpen());

    // Day 2 waits for tomorrow: a tap explains it and grants nothing.
    Seconds(2.0f);  // the rewards popup's reveal
    // Called directly and not through ClickByPath, so the check concerns the tile's own answer to
    // a tap, whatever is in front of it.
    popup->items[1]->OnClick();
    // The claim of day 0 had already moved the current day to 1; it would be 2 if this tap had
    // claimed as well.
    EXPECT_EQ(data->GetCurrentDay(), 1);
    EXPECT_TRUE(InfoOpen());
}

TEST_F(DailyLoginPopupTest, AfterMissedDaysOnlyTheNextDayCanBeClaimed) {
    // Claimed through the record before the popup opens. Three days later the calendar has not run
    // ahead: only index 1 is highlighted, and the days slept through open neither index 2 nor
    // index 3.
    ASSERT_TRUE(data->TryClaim(0));
    now += std::chrono::days{3};
    OpenPopup();
    EXPECT_TRUE(Shown(popup->items[0]->check));
    EXPECT_TRUE(Shown(popup->items[1]->highlight));
    EXPECT_FALSE(Shown(popup->items[2]->highlight));
    EXPECT_FALSE(Shown(popup->items[3]->highlight));
}

TEST_F(DailyLoginPopupTest, OpeningTheDayAfterTheSeventhClaimShowsTheNextWeek) {
    for (int day = 0; day < 7; ++day) {
        ASSERT_TRUE(data->TryClaim(day)) << day;
        // A day is claimed once per calendar day, so the clock moves on after each claim. After
        // seven rounds it stands on the day after the last claim, which is when the new week
        // begins.
        now += std::chrono::days{1};
    }
    OpenPopup();
    EXPECT_EQ(popup->weekTmp->GetText(), "Week 2");
    EXPECT_TRUE(Shown(popup->items[0]->highlight));
    EXPECT_FALSE(Shown(popup->items[0]->check));
    ASSERT_EQ(popup->items[0]->GetRewards().size(), 1u);
    // The same tile pays by week: 300 on the first day of week 1, 1000 on the first day of week 2.
    EXPECT_EQ(popup->items[0]->GetRewards()[0].amount, 1000.0);
}

}  // namespace
