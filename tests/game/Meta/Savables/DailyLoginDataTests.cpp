/*
 * Drives a two-week login calendar through claims, midnights, clock changes, lost connections and
 * relaunches. A successful claim pays gold into the economy record, moves the current day on by
 * one and stores the following midnight, before which no further claim succeeds. After seven
 * claims the day index rests at 7 until a reset, called directly or made by a load, starts the
 * next week. The record pointers are fetched again after each relaunch, and the clock `now` is set
 * by hand so that each boundary can be hit to the second.
 */
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "engine/Services/Reachability.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::DailyLoginData;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Testing::At;
using Mirefold::Kavo2::Testing::WriteText;

/// A week whose day d grants `base` + d gold.
std::string Week(int base) {
    // Base 100 gives amounts 100 to 106, so a wrong day or week shows up in the gold total.
    std::string days = R"({"days": [)";
    for (int day = 0; day < DailyLoginData::MaxDays; ++day) {
        days += (day ? ", " : "") + std::string(R"({"rewards": [{"id": "CURRENCY_GOLD", "amount": )") +
                std::to_string(base + day) + "}]}";
    }
    return days + "]}";
}

/// A two-week calendar (week 0 grants 100 + day gold, week 1 grants 200 + day) over the shared
/// feature content; the clock starts at 2026-03-01 23:59.
class DailyLoginDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        Mirefold::Kavo2::Testing::WriteLoginContent(content, "[" + Week(100) + ", " + Week(200) + "]");
        now = At(2026, 3, 1, 23, 59);
        LoadRecords();
    }

    // The first call loads; later ones save, relaunch and fetch both pointers again, since the
    // earlier ones belong to the records before the relaunch. The save comes first so that claims
    // made so far are in the file.
    void LoadRecords() {
        if (SaveLoadManager::IsInitialized()) {
            SaveLoadManager::SaveAllDirty();
            Relaunch();
        } else {
            Load();
        }
        login = SaveLoadManager::GetSavable<DailyLoginData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        ASSERT_NE(login, nullptr);
    }

    double Gold() const { return economy->GetBalance("CURRENCY_GOLD"); }

    /// Claims the seven days of a week, one per calendar day from the current clock on.
    void ClaimWeek() {
        for (int day = 0; day < DailyLoginData::MaxDays; ++day) {
            ASSERT_TRUE(login->TryClaim(day)) << "day " << day;
            // The clock also moves after the seventh claim. Starting on 1 March it ends on 8
            // March, past the midnight that the next week waits for, so callers can reset at once.
            now += std::chrono::days(1);
        }
    }

    DailyLoginData* login = nullptr;
    EconomyData* economy = nullptr;
};

TEST_F(DailyLoginDataTest, ANewGameClaimsItsFirstDayAtOnceAndTheNextJustAfterMidnight) {
    EXPECT_TRUE(login->CanClaim());
    EXPECT_TRUE(login->TryClaim(0));
    EXPECT_EQ(Gold(), 100.0);
    EXPECT_TRUE(login->IsClaimed(0));
    // The stored time is the midnight after the claim, not the moment of it: a claim on 1 March at
    // 23:59 stores 2 March 00:00.
    EXPECT_EQ(login->GetLastClaimTime(), At(2026, 3, 2));
    EXPECT_TRUE(login->IsDirty());

    now = At(2026, 3, 1, 23, 59, 59);
    EXPECT_FALSE(login->CanClaim(1));
    now = At(2026, 3, 2, 0, 0, 1);
    EXPECT_TRUE(login->CanClaim(1));
    EXPECT_TRUE(login->TryClaim(1));
    EXPECT_FALSE(login->TryClaim(2));  // one day per calendar day
    EXPECT_EQ(Gold(), 100.0 + 101.0);
}

TEST_F(DailyLoginDataTest, OnlyTheCurrentDayCanBeClaimed) {
    // -1 and 7 lie outside the week's indices 0 to 6; 1 and 6 are real days whose turn has not
    // come.
    for (int day : {-1, 1, 6, 7}) EXPECT_FALSE(login->TryClaim(day)) << day;
    EXPECT_EQ(Gold(), 0.0);
    EXPECT_EQ(login->GetCurrentDay(), 0);
}

TEST_F(DailyLoginDataTest, NothingIsClaimedOrResetWhileOffline) {
    Mirefold::Engine::Reachability::SetOffline(true);
    EXPECT_FALSE(login->CanClaim());
    EXPECT_FALSE(login->TryClaim(0));
    Mirefold::Engine::Reachability::SetOffline(false);
    ClaimWeek();
    Mirefold::Engine::Reachability::SetOffline(true);
    // The week is complete and its midnight has passed, so only the missing connection can hold
    // this reset back.
    login->TryReset();
    EXPECT_EQ(login->GetCurrentWeek(), 0);
    Mirefold::Engine::Reachability::SetOffline(false);
    login->TryReset();
    EXPECT_EQ(login->GetCurrentWeek(), 1);
}

TEST_F(DailyLoginDataTest, AfterTheSeventhClaimTheNextWeekBeginsAtTheNextMidnight) {
    now = At(2026, 3, 1, 8);
    ClaimWeek();  // the seventh claim on 2026-03-07 at 08:00
    // `ClaimWeek()` left the clock on 8 March at 08:00; this puts it back to the evening of the
    // seventh claim, before the midnight that permits a reset.
    now = At(2026, 3, 7, 22);
    login->TryReset();
    EXPECT_EQ(login->GetCurrentDay(), 7);
    EXPECT_FALSE(login->CanClaim());
    EXPECT_FALSE(login->TryClaim(7));  // the finished week has no eighth day

    now = At(2026, 3, 8, 0, 0, 1);
    EXPECT_FALSE(login->CanClaim());  // still waiting for the reset
    LoadRecords();                    // a load resets
    EXPECT_EQ(login->GetCurrentWeek(), 1);
    EXPECT_EQ(login->GetCurrentDay(), 0);
    EXPECT_TRUE(login->TryClaim(0));
    // Week 0 pays 7 * 100 plus 0+1+...+6 = 21, so 721, and the first day of week 1 adds 200.
    EXPECT_EQ(Gold(), (100.0 * 7 + 21) + 200.0);
}

TEST_F(DailyLoginDataTest, PastTheCalendarsWeeksItsLastWeekRepeats) {
    // The calendar holds weeks 0 and 1. Weeks 2 and 3 pay from week 1 again, while the week
    // counter itself runs on to 4.
    for (int week = 0; week < 4; ++week) {
        EXPECT_EQ(login->GetRewards(0).front()->amount, week == 0 ? 100.0 : 200.0) << "week " << week;
        ClaimWeek();
        login->TryReset();
    }
    EXPECT_EQ(login->GetCurrentWeek(), 4);
    EXPECT_EQ(login->GetRewards(6).front()->amount, 206.0);
    EXPECT_TRUE(login->GetRewards(7).empty());
}

TEST_F(DailyLoginDataTest, MissedDaysAreNotClaimedAtOnce) {
    ASSERT_TRUE(login->TryClaim(0));
    now = At(2026, 3, 5, 12);  // three days skipped
    // The late claim takes day 1 and stores 6 March 00:00, so the skipped days cannot be caught up
    // on the same date.
    EXPECT_TRUE(login->TryClaim(1));
    EXPECT_FALSE(login->TryClaim(2));
    EXPECT_FALSE(login->CanClaim());
    EXPECT_EQ(login->GetCurrentDay(), 2);
}

TEST_F(DailyLoginDataTest, AClockSetBackADayAndForwardAgainClaimsTheDayOnce) {
    now = At(2026, 3, 2, 12);
    ASSERT_TRUE(login->TryClaim(0));
    // The claim at noon on 2 March stored 3 March 00:00. Setting the clock back must leave that
    // limit as it is, otherwise moving forward again would open a second claim on 2 March.
    now = At(2026, 3, 1, 12);  // a day back
    EXPECT_FALSE(login->TryClaim(1));
    LoadRecords();
    EXPECT_FALSE(login->TryClaim(1)) << "not after a relaunch either";
    now = At(2026, 3, 2, 13);  // forward again, the same day as the claim
    EXPECT_FALSE(login->TryClaim(1));
    EXPECT_EQ(login->GetLastClaimTime(), At(2026, 3, 3));
    now = At(2026, 3, 3, 0, 0, 1);
    EXPECT_TRUE(login->TryClaim(1)) << "the next day is claimable at its midnight, as without the set-back";
}

TEST_F(DailyLoginDataTest, ThePositionSurvivesARelaunch) {
    ASSERT_TRUE(login->TryClaim(0));
    LoadRecords();
    EXPECT_EQ(login->GetCurrentDay(), 1);
    EXPECT_EQ(login->GetCurrentWeek(), 0);
    EXPECT_FALSE(login->CanClaim());
    EXPECT_EQ(login->GetLastClaimTime(), At(2026, 3, 2));
}

}  // namespace
