#pragma once

#include <string>
#include <string_view>

namespace Mirefold::Utilities {

/// `text` (UTF-8) upper-cased the same way whatever the device's language: every letter by its
/// simple Unicode upper-case mapping ("special_café" becomes "SPECIAL_CAFÉ", "ß" stays "ß", no
/// Turkish dotted I). Bytes that are not well-formed UTF-8 are kept as they are.
std::string ToUpperInvariant(std::string_view text);
/// The same into `out` (replacing what it held), reusing its storage: for callers that upper-case
/// very often. `text` must not be `out`'s own characters.
void ToUpperInvariant(std::string_view text, std::string& out);

}  // namespace Mirefold::Utilities
