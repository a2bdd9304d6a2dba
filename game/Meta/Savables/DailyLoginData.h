#pragma once

#include "Meta/Savables/Savable.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The seven-day login calendar's position and the last claim.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class DailyLoginData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentDay", &DailyLoginData::_currentDay},
                          Field{"_currentWeek", &DailyLoginData::_currentWeek},
                          Field{"_lastClaimTime", &DailyLoginData::_lastClaimTime}};
    }

private:
    int _currentDay = 0;
    int _currentWeek = 0;
    Utilities::DateTime _lastClaimTime{};
};

}  // namespace Mirefold::Kavo2::Meta::Savables
