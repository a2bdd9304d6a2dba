/*
 * Converts local wall-clock moments to and from their stored text. Writing limits the moment to a
 * range where day arithmetic works, splits it into date, time and fraction, and prints the parts.
 * Reading walks the text with one shared position that the small helpers advance, checks the
 * calendar values, and clamps in whole seconds before building the clock's own type.
 */
#include "engine/Serialization/DateTimeText.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace Mirefold::Engine::Serialization {

namespace {

using namespace std::chrono;

// Takes exactly `count` digits and moves `at` only on success. On failure `value` may hold a
// partial number, so callers must give up.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

std::string FormatLocalDateTime(LocalDateTime moment) {
    // Keep a day's margin at both ends of the clock's range so the day arithmetic cannot overflow.
    using Duration = LocalDateTime::duration;
    const auto margin = duration_cast<Duration>(days{2});
    if (moment.time_since_epoch() < Duration::min() + margin)
        moment = LocalDateTime{Duration::min() + margin};
    if (moment.time_since_epoch() > Duration::max() - margin)
        moment = LocalDateTime{Duration::max() - margin};
    // Rounding down, not towards zero, keeps the time of day non-negative before 1970: one second
    // before the epoch is day -1 at 23:59:59.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const auto inDay = moment - day;
    const auto wholeSeconds = floor<seconds>(inDay);
    const hh_mm_ss<seconds> time{wholeSeconds};
    const auto fraction = duration_cast<nanoseconds>(inDay - wholeSeconds).count();

    char buffer[48];
    int length =
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
    std::string text(buffer, static_cast<std::size_t>(length));
    // A non-zero fraction has a non-zero digit, so the trimming loop stops before the dot. Nine
    // padded digits keep leading zeros: 5 ms gives ".005000000", then ".005".
    if (fraction > 0) {
        length = std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(fraction));
        std::string digits(buffer, static_cast<std::size_t>(length));
        while (digits.back() == '0') digits.pop_back();
        text += digits;
    }
    return text;
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, at, 4, y) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, mo) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, d)) {
        return std::nullopt;
    }
    if (at >= text.size() || (text[at] != 'T' && text[at] != ' ')) return std::nullopt;
    ++at;
    if (!ReadDigits(text, at, 2, h) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mi) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, s)) {
        return std::nullopt;
    }
    std::int64_t nanos = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the ninth are consumed but dropped, which also bounds `nanos`.
            if (digits < 9) {
                nanos = nanos * 10 + (text[at] - '0');
                ++digits;
            }
            ++at;
        }
        if (digits == 0) return std::nullopt;
        // Scales to nanoseconds: ".25" gives 25 after two digits, and seven more tens make
        // 250000000.
        for (; digits < 9; ++digits) nanos *= 10;
    }
    // Anything left over, such as a zone suffix, rejects the whole text.
    if (at != text.size()) return std::nullopt;

    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    // Whole seconds since the epoch fit easily in 64 bits for years 1..9999; the clock's own
    // duration (nanoseconds) does not, so clamp before converting.
    using Duration = LocalDateTime::duration;
    const std::int64_t daysSinceEpoch = local_days{date}.time_since_epoch().count();
    // The 64-bit day count makes the product 64-bit too. 1969-12-31T23:59:59 gives -86400 + 86399
    // = -1, which is clamped to the epoch.
    const std::int64_t secondsSinceEpoch = daysSinceEpoch * 86400 + h * 3600 + mi * 60 + s;
    const std::int64_t earliest = duration_cast<seconds>(EarliestStoredDateTime.time_since_epoch()).count();
    const std::int64_t latest = duration_cast<seconds>(LatestStoredDateTime.time_since_epoch()).count();
    if (secondsSinceEpoch < earliest) return EarliestStoredDateTime;
    // Equality is included so that a fraction on the last second cannot pass the upper limit.
    if (secondsSinceEpoch >= latest) return LatestStoredDateTime;
    return LocalDateTime{duration_cast<Duration>(seconds{secondsSinceEpoch} + nanoseconds{nanos})};
}

}  // namespace Mirefold::Engine::Serialization
