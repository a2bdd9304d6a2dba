/*
 * Pins the exact text of the economy ids, which are built from a fixed prefix and upper-cased enum
 * names. Item ids end in the plain number without padding, and a name such as DailyLogin is joined
 * without a separator.
 */
#include "Meta/Economy/EconomyIds.h"

#include <gtest/gtest.h>

namespace {

using namespace Mirefold::Kavo2;
using Meta::EconomyIds;

TEST(EconomyIds, ItemIdsUseTheUpperCasedSlotAndRarityNames) {
    EXPECT_EQ(EconomyIds::GetItemId(Meta::ItemSlot::Accessory, Enums::ItemRarity::Legendary, 3),
              "ITEM_ACCESSORY_LEGENDARY_3");
    EXPECT_EQ(EconomyIds::GetItemId(Meta::ItemSlot::Weapon, Enums::ItemRarity::Common, 0),
              "ITEM_WEAPON_COMMON_0");
    EXPECT_EQ(EconomyIds::GetItemId(Meta::ItemSlot::Cape, Enums::ItemRarity::Artifact, 12),
              "ITEM_CAPE_ARTIFACT_12");
}

TEST(EconomyIds, FeatureIdsUseTheUpperCasedFeatureName) {
    EXPECT_EQ(EconomyIds::GetFeatureId(Enums::FeatureType::DailyLogin), "SPECIAL_FEATURE_DAILYLOGIN");
    EXPECT_EQ(EconomyIds::GetFeatureId(Enums::FeatureType::Summon), "SPECIAL_FEATURE_SUMMON");
}

}  // namespace
