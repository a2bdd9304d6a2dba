/*
 * Builds the exception's text once, at construction, so the thrown object does not depend on the
 * four views it was given.
 */
#include "ObserverSystem/IncompatibleDelegateException.h"

namespace Mirefold::ObserverSystem {

// Format is static, so it can run here before the base class is initialised.
IncompatibleDelegateException::IncompatibleDelegateException(std::string_view operation,
                                                             std::string_view identifier,
                                                             std::string_view existingType,
                                                             std::string_view newType)
    : std::invalid_argument(Format(operation, identifier, existingType, newType)) {}

std::string IncompatibleDelegateException::Format(std::string_view operation, std::string_view identifier,
                                                  std::string_view existingType, std::string_view newType) {
    // "subscribing for", "Input", "A" and "B" give "Incompatible delegate types when subscribing
    // for Input. Existing is A, new handler is B".
    std::string message = "Incompatible delegate types when ";
    message.append(operation).append(" ").append(identifier);
    message.append(". Existing is ").append(existingType);
    message.append(", new handler is ").append(newType);
    return message;
}

}  // namespace Mirefold::ObserverSystem
