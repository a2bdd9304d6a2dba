#include "Meta/ServerTime.h"

#include "engine/Services/Reachability.h"

#include <ctime>

namespace Mirefold::Kavo2::Meta {

namespace {
ServerTime::Clock installedClock;
}

Utilities::DateTime ServerTime::GetDateTime() {
    return installedClock ? installedClock() : GetDeviceDateTime();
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
