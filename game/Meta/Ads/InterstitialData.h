#pragma once

#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Meta {

/// The frequency counter of one interstitial type. Only the count of skipped occasions is saved;
/// the last time one was seen starts afresh at every launch.
class InterstitialData {
public:
    int GetCurrentCount() const { return _currentCount; }
    Utilities::DateTime GetLastSeenTime() const { return _lastSeenTime; }

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentCount", &InterstitialData::_currentCount}};
    }

private:
    int _currentCount = 0;
    Utilities::DateTime _lastSeenTime{};
};

}  // namespace Mirefold::Kavo2::Meta
