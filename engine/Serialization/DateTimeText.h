#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Mirefold::Engine::Serialization {

/// A moment on the local wall clock, as stored records keep it.
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

/// The earliest and latest moments `ParseLocalDateTime` gives.
inline constexpr LocalDateTime EarliestStoredDateTime{};
inline constexpr LocalDateTime LatestStoredDateTime{
    std::chrono::local_days{std::chrono::year{2200} / 1 / 1}.time_since_epoch()};

/// ISO 8601 local time without zone, "2026-12-23T14:05:09", with the fraction of a second only
/// when there is one ("2026-12-23T14:05:09.25", at most nine digits, trailing zeros dropped).
std::string FormatLocalDateTime(LocalDateTime moment);

/// Reads the form `FormatLocalDateTime` writes (a space is accepted instead of the 'T'). Nothing
/// for any other text, an impossible date (2025-02-30) or a time past 23:59:59. Years 1 to 9999
/// are accepted; a moment before 1970-01-01T00:00:00 or after 2200-01-01T00:00:00 is clamped to
/// that end, so that the difference of any two moments read (or of one and the clock's now) stays
/// within what `LocalDateTime` can hold and arithmetic on them never overflows.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

}  // namespace Mirefold::Engine::Serialization
