/*
 * Checks a daily allowance of uses that is paced by a cooldown and renewed at midnight.
 * IncreaseAttempt records a use, IsReady only answers, and TryReset alone starts a new day, so
 * callers have to run it before they ask. All times come from the test clock `now`, which the
 * tests set by hand.
 */
#include "Meta/DailyAttempt.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <memory>

namespace Mirefold::Kavo2::Meta {
namespace {

using Testing::At;
using namespace std::chrono_literals;

class DailyAttemptTest : public Testing::MetaTest {
protected:
    DailyAttemptTest() {
        auto settings = std::make_shared<RemoteSettings::TimedAttemptSettings>();
        settings->cooldown = 300;
        settings->maxAttempt = 2;
        attempt.Initialize([this] { ++dirtyMarks; }, settings);
        // The clock is set before TryReset so that the stored reset date is midnight of 2 March;
        // the cooldown is 300 seconds and there are two uses a day.
        now = At(2026, 3, 1, 10);
        attempt.TryReset();
    }
    DailyAttempt attempt;
    int dirtyMarks = 0;
};

TEST_F(DailyAttemptTest, TheResetDateIsTheNextMidnightOrNowAtExactlyMidnight) {
    EXPECT_EQ(DailyAttempt::GetResetDate(At(2026, 3, 1, 10)), At(2026, 3, 2));
    EXPECT_EQ(DailyAttempt::GetResetDate(At(2026, 3, 1, 23, 59, 59)), At(2026, 3, 2));
    EXPECT_EQ(DailyAttempt::GetResetDate(At(2026, 3, 2)), At(2026, 3, 2));
}

TEST_F(DailyAttemptTest, UsesArePacedByTheCooldownAndRunOutUntilMidnight) {
    EXPECT_TRUE(attempt.IsReady());
    attempt.IncreaseAttempt();
    now = At(2026, 3, 1, 10, 5);
    EXPECT_FALSE(attempt.IsReady()) << "exactly the cooldown elapsed is not enough";
    now += 1ms;
    EXPECT_TRUE(attempt.IsReady());
    attempt.IncreaseAttempt();
    now = At(2026, 3, 1, 23, 59);
    // The cooldown ended hours ago; now the two spent uses block it, so the text counts to
    // midnight, one minute away, instead of to the cooldown.
    EXPECT_FALSE(attempt.IsReady());
    EXPECT_EQ(attempt.GetRemainingTimeString(), "Refreshes in 01:00");

    now = At(2026, 3, 2, 0, 1);
    EXPECT_FALSE(attempt.IsReady()) << "IsReady does not reset the day itself";
    attempt.TryReset();
    EXPECT_TRUE(attempt.IsReady());
    EXPECT_EQ(attempt.GetCurrentAttempt(), 0);
    // Clearing the last use as well means that no cooldown carries over into the new day.
    EXPECT_EQ(attempt.GetLastAttemptTime(), DailyAttempt::MinDate);
}

TEST_F(DailyAttemptTest, WhileUsesRemainTheTextCountsDownTheCooldown) {
    attempt.IncreaseAttempt();
    now += 2min;
    // Two of the five minutes have passed, which leaves 03:00.
    EXPECT_EQ(attempt.GetRemainingTimeString(), "Refreshes in 03:00");
}

TEST_F(DailyAttemptTest, OfflineItIsNeverReady) {
    Engine::Reachability::SetOffline(true);
    EXPECT_FALSE(attempt.IsReady());
}

TEST_F(DailyAttemptTest, AClockSetBackADayAndForwardAgainGivesTheDaysUsesOnce) {
    now = At(2026, 3, 20, 10);
    attempt.TryReset();
    attempt.IncreaseAttempt();
    attempt.IncreaseAttempt();
    const auto resetDate = attempt.GetLastResetDate();

    Engine::LogCapture log;
    now = At(2026, 3, 19, 10);  // the clock goes back a day
    // The 19th would give a reset date of the 20th, earlier than the stored 21st, so nothing is
    // reset. The second call shows that the warning is logged once, not on each try.
    attempt.TryReset();
    attempt.TryReset();
    EXPECT_EQ(attempt.GetCurrentAttempt(), 2) << "going back in time hands out no new uses";
    EXPECT_FALSE(attempt.IsReady());
    EXPECT_EQ(attempt.GetLastResetDate(), resetDate);
    EXPECT_EQ(log.Count("the clock is behind"), 1);

    now = At(2026, 3, 20, 11);  // and forward again, the same day
    // The reset date for this time is again the 21st, equal to the stored one, so no new day has
    // begun.
    attempt.TryReset();
    EXPECT_EQ(attempt.GetCurrentAttempt(), 2) << "the day's uses are not given a second time";
    EXPECT_FALSE(attempt.IsReady());

    now = At(2026, 3, 21, 0, 1);
    attempt.TryReset();
    EXPECT_TRUE(attempt.IsReady()) << "the next day's uses come at its midnight, as without the set-back";
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
