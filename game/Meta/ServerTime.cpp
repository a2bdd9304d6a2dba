#include "Meta/ServerTime.h"

#include "engine/Serialization/DateTimeText.h"
#include "engine/Services/Reachability.h"

#include <algorithm>
#include <ctime>

namespace Mirefold::Kavo2::Meta {

namespace {
ServerTime::Clock installedClock;
}

Utilities::DateTime ServerTime::GetDateTime() {
    // Within the range of the dates a save holds, so that the span between now and any stored
    // date fits the clock's 64-bit nanoseconds (±292 years) however far off the device clock is.
    const Utilities::DateTime now = installedClock ? installedClock() : GetDeviceDateTime();
    return std::clamp(now, Engine::Serialization::EarliestStoredDateTime,
                      Engine::Serialization::LatestStoredDateTime);
}

bool ServerTime::IsOnline() {
    return Engine::Reachability::IsReachable();
}

void ServerTime::SetClock(Clock clock) {
    installedClock = std::move(clock);
}

Utilities::DateTime ServerTime::GetDeviceDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone's offset at this moment (daylight saving included) turns system time into local.
    return Utilities::DateTime{now.time_since_epoch() + std::chrono::seconds{local.tm_gmtoff}};
}

}  // namespace Mirefold::Kavo2::Meta
