#pragma once

#include <string>
#include <string_view>

namespace Mirefold::Utilities {

/// `text` (UTF-8) upper-cased the same way whatever the device's language: every letter by its
/// simple Unicode upper-case mapping ("special_café" becomes "SPECIAL_CAFÉ", "ß" stays "ß", no
/// Turkish dotted I). Bytes that are not well-formed UTF-8 are kept as they are.
std::string ToUpperInvariant(std::string_view text);

}  // namespace Mirefold::Utilities
