#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// Item upgrade thresholds and item counts per rarity; "RemoteConfigSettings/ItemSettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct ItemSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Cumulative copy thresholds: entry L is the copies needed in total to rise from level L to L+1. At
    /// least two entries.
    std::vector<int> itemUpgradeCosts;
    /// Distinct items of each `ItemRarity` (7 entries) in each of the weapon, hat and accessory slots.
    std::vector<int> itemCounts;

    /// Throws a field error for an upgrade table whose last step is 0 or less: past its end the
    /// thresholds would never rise, and upgrading would never stop.
    void Validate() const;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = ItemSettings;
        return std::tuple{Field{"itemUpgradeCosts", &S::itemUpgradeCosts},
                          Field{"itemCounts", &S::itemCounts}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
