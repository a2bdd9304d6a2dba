#pragma once

#include "Meta/Items/ItemSlot.h"
#include "Structs/Enums/FeatureType.h"
#include "Structs/Enums/ItemRarity.h"

#include <string>

namespace Mirefold::Kavo2::Meta {

/// The economy ids built from enumerator names. Ids are upper-case.
class EconomyIds {
public:
    /// "ITEM_" + slot + "_" + rarity + "_" + index, e.g. "ITEM_WEAPON_COMMON_0"; index in decimal.
    static std::string GetItemId(Meta::ItemSlot slot, Enums::ItemRarity rarity, int index);
    /// "SPECIAL_FEATURE_" + the feature's name in capitals, e.g. "SPECIAL_FEATURE_DAILYLOGIN".
    static std::string GetFeatureId(Enums::FeatureType feature);
};

}  // namespace Mirefold::Kavo2::Meta
