#pragma once

#include "Structs/Enums/TalentRarity.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// How a talent draw raises one stat.
struct TalentStat {
    /// Display rarity of the stat's talent card.
    ::Mirefold::Kavo2::Enums::TalentRarity rarity{};
    /// Highest level the stat can reach; negative means no limit.
    int maxLevel = 0;
    /// Stat amount added per level.
    float increasePerLevel = 0.0f;
    /// Draw weight among the stats not yet at their limit.
    int weight = 0;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = TalentStat;
        return std::tuple{Field{"rarity", &S::rarity}, Field{"maxLevel", &S::maxLevel},
                          Field{"increasePerLevel", &S::increasePerLevel}, Field{"weight", &S::weight}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
