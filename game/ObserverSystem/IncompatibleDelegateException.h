#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Mirefold::ObserverSystem {

/// Raised when a handler's signature differs from the signature an identifier already has.
/// A programming error: nothing in the game catches it.
class IncompatibleDelegateException : public std::invalid_argument {
public:
    /// `operation` is "subscribing for" or "unsubscribing from"; the names are handler type names.
    IncompatibleDelegateException(std::string_view operation, std::string_view identifier,
                                  std::string_view existingType, std::string_view newType);

    /// The message text with its four places filled in.
    static std::string Format(std::string_view operation, std::string_view identifier,
                              std::string_view existingType, std::string_view newType);
};

}  // namespace Mirefold::ObserverSystem
