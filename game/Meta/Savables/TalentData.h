#pragma once

#include "Meta/DailyAttempt.h"
#include "Meta/Savables/Savable.h"
#include "Structs/Enums/Stat.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Talent levels per stat, upgrades bought and the daily advert draws.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class TalentData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_statLevels", &TalentData::_statLevels},
                          Field{"_upgradeCount", &TalentData::_upgradeCount},
                          Field{"_dailyAttempt", &TalentData::_dailyAttempt}};
    }

private:
    std::map<Enums::Stat, int> _statLevels;
    int _upgradeCount = 0;
    DailyAttempt _dailyAttempt;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
