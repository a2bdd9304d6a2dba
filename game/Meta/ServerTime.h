#pragma once

#include "Extensions/Singleton.h"
#include "Utility/DateTime.h"

#include <functional>

namespace Mirefold::Kavo2::Meta {

/// The clock and the connection of the calendar rules (energy, attempts, daily login, advert
/// spacing): the device's local wall-clock time and whether a network is reachable. A
/// single-instance service with no state of its own; both questions are static, so the records
/// ask them without the service's scene (and tools and tests without any scene).
class ServerTime final : public Extensions::Singleton<ServerTime> {
public:
    /// Gives the current local time; tests and tools install one to set the time.
    using Clock = std::function<Utilities::DateTime()>;

    /// The current local date and time: the installed clock's, else the device's; a clock before
    /// 1970 or after 2200 reads as that end of the range.
    static Utilities::DateTime GetDateTime();
    /// True unless the device reports that no network is reachable (`--offline` simulates that).
    static bool IsOnline();

    /// Installs `clock` as the source of `GetDateTime`; an empty one restores the device clock.
    static void SetClock(Clock clock);
    /// The device's local wall-clock time, whatever clock is installed.
    static Utilities::DateTime GetDeviceDateTime();
};

}  // namespace Mirefold::Kavo2::Meta
