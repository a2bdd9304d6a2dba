/*
 * Checks how a counter of attempts is spent and refilled as time passes: one attempt for each full
 * cooldown, up to the maximum. A test starts the counter through Start, moves the fixture's now,
 * lets the counter check itself and compares the count and the last gain time. The gain time
 * matters as much as the count, since it decides when the next attempt is due. Further tests cover
 * a lost connection, a lowered maximum and a clock that jumps.
 */
#include "Meta/TimedAttempt.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <memory>

namespace Mirefold::Kavo2::Meta {
namespace {

using Testing::At;
using namespace std::chrono_literals;

class TimedAttemptTest : public Testing::MetaTest {
protected:
    TimedAttemptTest() {
        // Recorded notifications show up in events as the identifier followed by its arguments in
        // parentheses, which is the form the tests compare.
        Record<>("TimedAttempt_OnAttemptGained");
        Record<>("TimedAttempt_OnAttemptSpend");
        Record<std::string>("UI_OnToast");
        now = At(2026, 3, 1, 12);
    }
    std::shared_ptr<RemoteSettings::TimedAttemptSettings> Settings(int cooldown, int maxAttempt) {
        auto settings = std::make_shared<RemoteSettings::TimedAttemptSettings>();
        settings->cooldown = cooldown;
        settings->maxAttempt = maxAttempt;
        return settings;
    }
    void Start(int cooldown, int maxAttempt) {
        // With true the counter starts full, as the first test confirms; the reload test passes
        // false to continue from the count already held.
        attempt.Initialize(
            true, [this] { ++dirtyMarks; }, Settings(cooldown, maxAttempt));
    }

    TimedAttempt attempt;
    int dirtyMarks = 0;
};

TEST_F(TimedAttemptTest, ASpentAttemptComesBackAfterOneCooldown) {
    Start(600, 3);
    EXPECT_EQ(attempt.GetCurrentAttempts(), 3);
    EXPECT_TRUE(attempt.TrySpendAttempt());
    now += 9min + 59s;
    // At 9:59 of a 600 s cooldown the spent attempt is still one second away, so the count must
    // not be 3 yet.
    EXPECT_FALSE(attempt.IsAvailable() && attempt.GetCurrentAttempts() == 3);
    now = At(2026, 3, 1, 12, 10);
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 3);
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), now) << "a full counter's clock stays at now";
}

TEST_F(TimedAttemptTest, ThreeSpentAttemptsComeBackOnePerCooldown) {
    Start(600, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(attempt.TrySpendAttempt());
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), At(2026, 3, 1, 12))
        << "the clock starts when the counter leaves full";
    const int expected[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        now = At(2026, 3, 1, 12, 10 * (i + 1));
        attempt.CheckAttempts();
        EXPECT_EQ(attempt.GetCurrentAttempts(), expected[i]) << "at 12:" << 10 * (i + 1);
    }
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), At(2026, 3, 1, 12, 30));
    EXPECT_EQ(std::count(events.begin(), events.end(), "TimedAttempt_OnAttemptGained()"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "TimedAttempt_OnAttemptSpend()"), 3);
}

TEST_F(TimedAttemptTest, APartialCooldownCarriesOver) {
    Start(600, 3);
    for (int i = 0; i < 3; ++i) attempt.TrySpendAttempt();
    // 25 minutes hold two whole cooldowns, so two attempts return and the gain time advances by 20
    // minutes to 12:20. The remaining five minutes still count toward the third attempt, due at
    // 12:30.
    now = At(2026, 3, 1, 12, 25);
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 2);
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), At(2026, 3, 1, 12, 20));
}

TEST_F(TimedAttemptTest, WithCooldownZeroEveryCheckRefillsToTheMaximum) {
    Start(0, 2);
    attempt.TrySpendAttempt();
    attempt.TrySpendAttempt();
    // The clock has not moved since the spends: with a cooldown of 0 no time has to pass before
    // both attempts are back.
    EXPECT_TRUE(attempt.IsAvailable());
    EXPECT_EQ(attempt.GetCurrentAttempts(), 2);
}

TEST_F(TimedAttemptTest, OfflineNothingIsRegainedAndAnEmptyCounterSaysNoConnection) {
    Start(600, 1);
    attempt.TrySpendAttempt();
    Engine::Reachability::SetOffline(true);
    // Five hours would cover 30 cooldowns, so a count of 0 afterwards shows that being offline
    // blocks the gain, not a lack of time.
    now += 5h;
    events.clear();
    EXPECT_FALSE(attempt.TrySpendAttempt());
    EXPECT_EQ(attempt.GetCurrentAttempts(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"UI_OnToast(No connection)"}));
}

TEST_F(TimedAttemptTest, AnEmptyCounterOnlineSaysWhenTheNextAttemptComes) {
    Start(600, 1);
    attempt.TrySpendAttempt();
    now += 4min;
    events.clear();
    EXPECT_FALSE(attempt.TrySpendAttempt());
    // Four of the ten minutes have passed, which leaves 06:00.
    EXPECT_EQ(events, (std::vector<std::string>{"UI_OnToast(Refreshes in 06:00)"}));
}

TEST_F(TimedAttemptTest, ALoweredMaximumCutsAStoredCountDownOnTheNextLoad) {
    Start(600, 5);
    TimedAttempt reloaded = attempt;
    reloaded.Initialize(
        false, [this] { ++dirtyMarks; }, Settings(600, 2));
    EXPECT_EQ(reloaded.GetCurrentAttempts(), 2);
}

TEST_F(TimedAttemptTest, AClockSetBackADayAndForwardAgainRegainsOnlyTheRealTime) {
    Start(600, 3);
    attempt.TrySpendAttempt();
    attempt.TrySpendAttempt();
    const auto gainTime = attempt.GetLastAttemptGainTime();
    Engine::LogCapture log;
    // The clock now stands a day before the gain time. Neither check may gain anything or move the
    // gain time, and the two of them together log a single line.
    now -= 24h;
    attempt.CheckAttempts();
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 1);
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), gainTime);
    EXPECT_EQ(log.Count("the clock is behind"), 1);
    // This puts the clock ten minutes past the untouched gain time, worth one attempt. Had the
    // gain time followed the clock back, the whole day would count and fill the counter.
    now += 24h + 10min;
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 2) << "one attempt for ten minutes, not a refill for the day";
}

TEST_F(TimedAttemptTest, AClockFarAheadRefillsOnlyToTheMaximum) {
    Start(1, 3);
    for (int i = 0; i < 3; ++i) attempt.TrySpendAttempt();
    // More than five billion one-second cooldowns fit in between, beyond a 32-bit int, yet the
    // count must end at 3 with the gain time at now.
    now = At(2199, 1, 1);
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 3);
    EXPECT_EQ(attempt.GetLastAttemptGainTime(), now);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
