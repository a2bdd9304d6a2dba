/*
 * Checks the text form of local date-times in both directions: what is written, what is accepted
 * when reading, and how moments outside the stored range are clamped. The expected moments are
 * built from calendar parts by a helper, so the parser is not tested against itself except where a
 * round trip is the point.
 */
#include "engine/Serialization/DateTimeText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace Mirefold::Engine::Serialization {
namespace {

using namespace std::chrono;

// Adds the time of day to midnight of the given date. No time zone takes part, and the parts are
// not checked, so callers pass real dates.
LocalDateTime At(int y, unsigned m, unsigned d, int h, int mi, int s) {
    return LocalDateTime{local_days{year{y} / m / d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(DateTimeText, WholeSecondsAreWrittenWithoutAFraction) {
    EXPECT_EQ(FormatLocalDateTime(At(2026, 12, 23, 14, 5, 9)), "2026-12-23T14:05:09");
    EXPECT_EQ(FormatLocalDateTime(At(1970, 1, 1, 0, 0, 0)), "1970-01-01T00:00:00");
}

TEST(DateTimeText, AFractionIsWrittenWithoutTrailingZerosAndReadBackExactly) {
    const LocalDateTime moment = At(2026, 12, 23, 14, 5, 9) + milliseconds{250};
    EXPECT_EQ(FormatLocalDateTime(moment), "2026-12-23T14:05:09.25");
    // Nine digits need the full nanosecond precision. The parser returns an optional, so the
    // comparison also fails if the text is refused.
    const LocalDateTime fine = At(2031, 2, 28, 23, 59, 59) + nanoseconds{123456789};
    EXPECT_EQ(ParseLocalDateTime(FormatLocalDateTime(fine)), fine);
}

TEST(DateTimeText, ReadsTheStoredFormsAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The separator may be a T or a space, and a fraction needs at least one digit after its
    // point. Dates must exist: 29 February passes in 2024, a leap year, and fails in 2025. A zone
    // suffix or a one-digit month is refused.
    const Case cases[] = {
        {"2026-12-23T14:05:09", true},
        {"2026-12-23 14:05:09", true},
        {"2026-12-23T14:05:09.5", true},
        {"2024-02-29T00:00:00", true},
        {"2025-02-29T00:00:00", false},
        {"2026-13-01T00:00:00", false},
        {"2026-12-23T24:00:00", false},
        {"2026-12-23T14:60:00", false},
        {"2026-12-23", false},
        {"2026-12-23T14:05:09Z", false},
        {"2026-12-23T14:05:09.", false},
        {"", false},
        {"yesterday", false},
        {"2026-1-23T14:05:09", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLocalDateTime(c.text).has_value(), c.valid) << c.text;
    }
    EXPECT_EQ(ParseLocalDateTime("2026-12-23 14:05:09"), At(2026, 12, 23, 14, 5, 9));
}

TEST(DateTimeText, MomentsOutsideTheStoredRangeAreClampedSoArithmeticCannotOverflow) {
    // Year 1 is a valid date, so it is not refused but moved up to the earliest stored moment.
    EXPECT_EQ(ParseLocalDateTime("0001-01-01T00:00:00"), EarliestStoredDateTime);
    EXPECT_EQ(ParseLocalDateTime("9999-12-31T23:59:59"), LatestStoredDateTime);
    // A 64-bit count of nanoseconds covers about 292 years, so the two ends must lie closer
    // together than that for their difference to stay positive.
    const auto span = LatestStoredDateTime - EarliestStoredDateTime;
    EXPECT_GT(span.count(), 0);
    EXPECT_EQ(FormatLocalDateTime(LatestStoredDateTime), "2200-01-01T00:00:00");
}

}  // namespace
}  // namespace Mirefold::Engine::Serialization
