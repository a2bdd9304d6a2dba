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
    EXPECT_FALSE(attempt.IsReady());
    EXPECT_EQ(attempt.GetRemainingTimeString(), "Refreshes in 01:00");

    now = At(2026, 3, 2, 0, 1);
    EXPECT_FALSE(attempt.IsReady()) << "IsReady does not reset the day itself";
    attempt.TryReset();
    EXPECT_TRUE(attempt.IsReady());
    EXPECT_EQ(attempt.GetCurrentAttempt(), 0);
    EXPECT_EQ(attempt.GetLastAttemptTime(), DailyAttempt::MinDate);
}

TEST_F(DailyAttemptTest, WhileUsesRemainTheTextCountsDownTheCooldown) {
    attempt.IncreaseAttempt();
    now += 2min;
    EXPECT_EQ(attempt.GetRemainingTimeString(), "Refreshes in 03:00");
}

TEST_F(DailyAttemptTest, OfflineItIsNeverReady) {
    Engine::Reachability::SetOffline(true);
    EXPECT_FALSE(attempt.IsReady());
}

TEST_F(DailyAttemptTest, AClockSetBackKeepsTheDaysUsesAndDoesNotLockTheCounterUntilTheFutureDate) {
    now = At(2026, 3, 20, 10);
    attempt.TryReset();
    attempt.IncreaseAttempt();
    attempt.IncreaseAttempt();

    Engine::LogCapture log;
    now = At(2026, 3, 1, 10);  // the clock goes back 19 days
    attempt.TryReset();
    attempt.TryReset();
    EXPECT_EQ(attempt.GetCurrentAttempt(), 2) << "going back in time hands out no new uses";
    EXPECT_EQ(attempt.GetLastResetDate(), At(2026, 3, 2));
    EXPECT_EQ(log.Count("lie in the future"), 1);

    now = At(2026, 3, 2, 0, 1);
    attempt.TryReset();
    EXPECT_TRUE(attempt.IsReady()) << "the uses come back at the next midnight, not 19 days later";
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
