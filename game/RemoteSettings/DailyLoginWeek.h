#pragma once

#include "RemoteSettings/DailyLoginDay.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// One week of the login calendar.
struct DailyLoginWeek {
    /// Seven entries, one per day of the week.
    std::vector<DailyLoginDay> days;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = DailyLoginWeek;
        return std::tuple{Field{"days", &S::days}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
