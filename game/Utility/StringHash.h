#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Mirefold::Utilities {

/// The game's deterministic 32-bit text hash: the same text gives the same number on every
/// platform and in every launch, so it can seed generators. It reads the text as UTF-16 code units
/// in pairs over two lanes that start at 5381: the first unit of a pair goes into lane a, the
/// second into lane b (lane = lane * 33 xor unit), stopping at the end or at a code unit 0. The
/// result is a + b * 1566083941, all wrapping 32-bit arithmetic, read as signed.
class StringHash {
public:
    /// The hash of UTF-8 `text`, converted to UTF-16 first (a malformed sequence counts as U+FFFD).
    static std::int32_t Get(std::string_view text);
    /// The hash of text already in UTF-16 code units.
    static std::int32_t Get(std::u16string_view units);

    /// `text` (UTF-8) as UTF-16 code units: characters beyond U+FFFF become surrogate pairs; a
    /// malformed, overlong or surrogate sequence becomes one U+FFFD per bad byte run.
    static std::u16string ToUtf16(std::string_view text);
};

}  // namespace Mirefold::Utilities
