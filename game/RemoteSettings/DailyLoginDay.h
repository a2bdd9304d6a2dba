#pragma once

#include "RemoteSettings/RewardFields.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// One day of the login calendar: rewards granted together when it is claimed.
struct DailyLoginDay {
    /// Granted together when the day is claimed.
    std::vector<::Mirefold::Kavo2::Structs::RewardPtr> rewards;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = DailyLoginDay;
        return std::tuple{Field{"rewards", &S::rewards}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
