/*
 * Joins fixed prefixes to enumerator names in capitals, so renaming an enumerator also changes the
 * id under which its balance is looked up.
 */
#include "Meta/Economy/EconomyIds.h"

#include "Utility/EnumText.h"

namespace Mirefold::Kavo2::Meta {

std::string EconomyIds::GetItemId(Meta::ItemSlot slot, Enums::ItemRarity rarity, int index) {
    using Utilities::EnumToUpperString;
    return "ITEM_" + EnumToUpperString(slot) + "_" + EnumToUpperString(rarity) + "_" + std::to_string(index);
}

std::string EconomyIds::GetFeatureId(Enums::FeatureType feature) {
    return "SPECIAL_FEATURE_" + Utilities::EnumToUpperString(feature);
}

}  // namespace Mirefold::Kavo2::Meta
