#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Mirefold::Engine::Serialization {

/// A moment on the local wall clock, as stored records keep it.
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

/// ISO 8601 local time without zone, "2026-12-23T14:05:09", with the fraction of a second only
/// when there is one ("2026-12-23T14:05:09.25", at most nine digits, trailing zeros dropped).
std::string FormatLocalDateTime(LocalDateTime moment);

/// Reads the form `FormatLocalDateTime` writes (a space is accepted instead of the 'T'). Nothing
/// for any other text, an impossible date (2025-02-30) or a time past 23:59:59. Years 1 to 9999
/// are accepted; a moment outside what `LocalDateTime` can hold (about 1678 to 2261) is clamped to
/// its nearest end, so reading never overflows.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);

}  // namespace Mirefold::Engine::Serialization
