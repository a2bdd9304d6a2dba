#pragma once

#include "RemoteSettings/DailyLoginWeek.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// The daily login calendar; "RemoteConfigSettings/Features/SubFeatures/DailyLoginSettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct DailyLoginSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Carried in the record; nothing reads it.
    bool enabled = false;
    /// One entry per week in order; after the last week the last one repeats. Not empty.
    std::vector<DailyLoginWeek> weeks;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = DailyLoginSettings;
        return std::tuple{Field{"enabled", &S::enabled}, Field{"weeks", &S::weeks}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
