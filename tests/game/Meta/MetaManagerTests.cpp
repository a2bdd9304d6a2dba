/*
 * Checks how total power, stat totals and the damage-per-hit estimate are combined from base
 * settings, items and a talent contribution. The fixture writes settings, loads the records
 * through the save system and keeps pointers to two of them; the tests then gain or equip items or
 * install a fake talent source, and compare the totals with the same arithmetic written out by
 * hand. The talent source is a static registration that outlives a single test, so it has to be
 * cleared between them. The last test needs no fixture, as it passes an empty set of sources.
 */
#include "Meta/ITalentContribution.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/StatSettings.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Kavo2::Meta::ITalentContribution;
using Mirefold::Kavo2::Meta::MetaManager;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::ItemData;

// This is the float 0.8 widened to double. A plain 0.8 would differ from about the eighth decimal
// and fail the exact comparisons below.
constexpr double BaseMultiplier = 0.800000011920929;

class FixedTalents final : public ITalentContribution {
public:
    double GetFlatPower() const override { return flat; }
    double GetPowerMultiplier() const override { return multiplier; }
    // Stats other than CritChance get zero, so a total for another stat shows only what items and
    // base settings give.
    float GetStat(Stat stat) const override { return stat == Stat::CritChance ? critChance : 0.0f; }
    // The defaults are neutral: adding 0 and multiplying by 1 change nothing, so a test sets just
    // the part it examines.
    double flat = 0.0;
    double multiplier = 1.0;
    float critChance = 0.0f;
};

/// The records loaded through the save system with base power 20 and base stats; one legendary
/// weapon and one cape raising crit chance.
class MetaManagerPower : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        // Settings must be written before Load(), which reads them. Hp is left out of the base
        // stats on purpose of the absent-stat check below.
        content.Write("RemoteConfigSettings/StatSettings", R"({"$type": "StatSettings", "basePower": 20,
            "baseStats": {"pairs": [{"key": "CritChance", "value": 0.1}, {"key": "CritDamageBonus", "value": 0.5},
                                    {"key": "BlastFill", "value": 2}, {"key": "BlastDamageBonus", "value": 0.25}]}})");
        content.Write(
            "RemoteConfigSettings/ItemSettings",
            R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 6], "itemCounts": [1, 0, 0, 0, 1, 0, 0]})");
        content.Write("RemoteConfigSettings/Skills/Blade", R"({"$type": "SkillSettings", "id": "Blade"})");
        content.Write("RemoteConfigSettings/Items/Capes/Common",
                      R"({"$type": "CapeSettings", "rarity": "Common",
            "index": 0, "stat": "CritChance", "statValue": 0.05, "skillSettings": "RemoteConfigSettings/Skills/Blade"})");
        Load();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        items = SaveLoadManager::GetSavable<ItemData>();
        // A fatal failure here makes the test body be skipped, so the tests can use both pointers
        // unchecked.
        ASSERT_NE(economy, nullptr);
        ASSERT_NE(items, nullptr);
    }
    // Runs even after a failed assertion. The registered object is a local of the test body and is
    // already gone by now, so leaving its pointer registered would let a later test read a dead
    // object.
    void TearDown() override { MetaManager::SetTalentContribution(nullptr); }

    EconomyData* economy = nullptr;
    ItemData* items = nullptr;
};

TEST_F(MetaManagerPower, WithNothingOwnedThePowerIsTheBasesTimesTheStartingMultiplier) {
    EXPECT_EQ(MetaManager::GetTotalPower(), (20.0 + 100.0) * BaseMultiplier);
}

TEST_F(MetaManagerPower, OwnedItemsAddFlatPowerAndEquippedOnesMultiplyButCapesDoNeither) {
    economy->Gain("ITEM_WEAPON_LEGENDARY_0", 1, false);
    economy->Gain("ITEM_CAPE_COMMON_0", 1, false);
    items->EquipItem(items->GetItem("ITEM_CAPE_COMMON_0"));
    // The 1/11 comes from owning the weapon; the cape adds nothing here although it is both owned
    // and equipped.
    const double flat = 20.0 + 100.0 + 1.0 / 11.0;
    EXPECT_DOUBLE_EQ(MetaManager::GetTotalPower(), flat * BaseMultiplier);

    items->EquipItem(items->GetItem("ITEM_WEAPON_LEGENDARY_0"));
    // Asking the item for its own factor keeps this test about how the factor is applied, not
    // about its size.
    const double legendary = items->GetItem("ITEM_WEAPON_LEGENDARY_0")->GetEquippedPower(false);
    EXPECT_DOUBLE_EQ(MetaManager::GetTotalPower(), flat * (BaseMultiplier * legendary));
}

TEST_F(MetaManagerPower, TalentsAddTheirFlatPowerAndMultiplyThroughTheirContribution) {
    FixedTalents talents;
    talents.flat = 3.0;
    talents.multiplier = 1.1;
    MetaManager::SetTalentContribution(&talents);
    EXPECT_DOUBLE_EQ(MetaManager::GetTotalPower(), (20.0 + 100.0 + 3.0) * (BaseMultiplier * 1.1));
    MetaManager::SetTalentContribution(nullptr);
    EXPECT_DOUBLE_EQ(MetaManager::GetTotalPower(), (20.0 + 100.0) * BaseMultiplier);
}

TEST_F(MetaManagerPower, AStatTotalAddsItemsTalentsAndBaseInSinglePrecision) {
    FixedTalents talents;
    talents.critChance = 0.02f;
    MetaManager::SetTalentContribution(&talents);
    economy->Gain("ITEM_CAPE_COMMON_0", 1, false);
    // The cape is owned but not equipped and still counts. The comparison is exact, and float
    // addition depends on order, so the terms follow the order items, talents, base.
    EXPECT_EQ(MetaManager::GetTotalStat(Stat::CritChance), 0.05f + 0.02f + 0.1f);
    EXPECT_EQ(MetaManager::GetTotalStat(Stat::Hp), 0.0f);  // absent everywhere
    EXPECT_EQ(MetaManager::GetTotalStat(Stat::BlastFill), 2.0f);
}

TEST_F(MetaManagerPower, TheDamagePerHitEstimateCombinesPowerWithCritAndBlast) {
    const double p = MetaManager::GetTotalPower();
    // The float literals are widened to double to carry the same rounding as stats held in single
    // precision. With p near 96 the estimate is about 6144 + (96 + 4.8) * 100 + 48 = 16272.
    const double critChance = 0.1f, critDamage = 0.5f, blastDamage = 0.25f, blastFill = 2.0f;
    EXPECT_DOUBLE_EQ(MetaManager::GetDph(),
                     p * 64 + ((p + p * critChance * critDamage) * 100 + p * blastDamage * blastFill));
}

TEST(MetaManagerSources, WithoutAnyRecordThePowerIsTheItemsStartingValues) {
    // With no sources the base power of 20 drops out, leaving 100 times the multiplier, and a stat
    // falls back to zero.
    const MetaManager::PowerSources none;
    EXPECT_EQ(MetaManager::GetTotalPower(none), 100.0 * BaseMultiplier);
    EXPECT_EQ(MetaManager::GetTotalStat(Stat::CritChance, none), 0.0f);
}

}  // namespace
