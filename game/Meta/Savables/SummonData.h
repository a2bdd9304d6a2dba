#pragma once

#include "Meta/DailyAttempt.h"
#include "Meta/Savables/Savable.h"
#include "Structs/Enums/SummonType.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Summons made and advert summons per summon type.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class SummonData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_totalItemCount", &SummonData::_totalItemCount},
                          Field{"_adCount", &SummonData::_adCount},
                          Field{"_dailyAdAttempts", &SummonData::_dailyAdAttempts}};
    }

private:
    std::map<Enums::SummonType, int> _totalItemCount;
    std::map<Enums::SummonType, int> _adCount;
    std::map<Enums::SummonType, DailyAttempt> _dailyAdAttempts;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
