/*
 * Checks that the server time is held inside the range stored date text can carry, and that a
 * timed attempt counter withstands clock jumps of centuries. Both tests steer the code by
 * assigning the fixture's now, which it reads as its clock.
 */
#include "Meta/ServerTime.h"
#include "Meta/TimedAttempt.h"
#include "engine/Serialization/DateTimeText.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <memory>

namespace Mirefold::Kavo2::Meta {
namespace {

using Testing::At;

class ServerTimeTest : public Testing::MetaTest {};

TEST_F(ServerTimeTest, AClockOutsideTheStoredRangeReadsAsItsEnd) {
    now = At(1700, 1, 1);
    EXPECT_EQ(ServerTime::GetDateTime(), Engine::Serialization::EarliestStoredDateTime);
    now = At(2250, 6, 1);
    EXPECT_EQ(ServerTime::GetDateTime(), Engine::Serialization::LatestStoredDateTime);
    now = At(2026, 3, 1, 12);
    EXPECT_EQ(ServerTime::GetDateTime(), now);
}

TEST_F(ServerTimeTest, ACounterStoredNearOneEndReadWithAClockNearTheOtherNeitherOverflowsNorGains) {
    // 1700 to 2199: five centuries, more than the clock's nanoseconds hold (about 292 years).
    auto settings = std::make_shared<RemoteSettings::TimedAttemptSettings>();
    settings->cooldown = 600;
    settings->maxAttempt = 3;
    now = At(2199, 12, 31);
    TimedAttempt attempt;
    attempt.Initialize(
        true, [] {}, settings);
    attempt.TrySpendAttempt();
    now = At(1700, 1, 1);
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 2);
    // Ten minutes after the spend is one full cooldown of 600 s, so the single missing attempt
    // returns, 2 to 3; the visit to 1700 neither added nor cost anything.
    now = At(2199, 12, 31, 0, 10);
    attempt.CheckAttempts();
    EXPECT_EQ(attempt.GetCurrentAttempts(), 3);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
