#pragma once

#include <string_view>

namespace Mirefold::ObserverSystem {

/// An observer of every notification of the bus (the game's `--trace-events`).
class IEventTracer {
public:
    virtual ~IEventTracer() = default;

    /// Called once per accepted notification, before its first handler runs (so a nested
    /// notification is seen after the one that caused it), also when nobody listens.
    /// `arguments` is a JSON array of the values, e.g. `[1,true,"GunHit"]`; both views are valid
    /// only during the call. Must not notify.
    virtual void OnNotify(std::string_view identifier, std::string_view arguments) = 0;
};

}  // namespace Mirefold::ObserverSystem
