#pragma once

#include <typeinfo>

namespace Mirefold::ObserverSystem {

/// Raised by a notification whose value types differ from the identifier's signature; no handler
/// has run. A programming error: nothing in the game catches it. Its text is fixed, never built.
class InvalidCastException : public std::bad_cast {
public:
    const char* what() const noexcept override { return "Specified cast is not valid."; }
};

}  // namespace Mirefold::ObserverSystem
