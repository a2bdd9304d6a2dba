/*
 * Tests the item record over a small content tree written before each load: the catalogue,
 * ownership, levels, powers, equipment and what is saved. Copies of an item are balances in the
 * economy record, so tests gain them there and the item record follows the announced changes to
 * update ownership and totals. Levels rise only through an upgrade call, and items fetched from
 * the record report its current state. Saves placed in the middle of a test clear the dirty mark,
 * so that a later check speaks for a single action. Two further fixtures load faulty content and
 * the content shipped with the game.
 */
#include "App/Boot.h"
#include "Meta/Items/Accessory.h"
#include "Meta/Items/Cape.h"
#include "Meta/Items/Weapon.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/FieldCompare.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::AccessoryCategory;
using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Kavo2::Enums::WeaponCategory;
using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Items::Cape;
using Mirefold::Kavo2::Meta::Items::Item;
using Mirefold::Kavo2::Meta::Items::Weapon;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::ItemData;
using Mirefold::ObserverSystem::Handler;
using Mirefold::ObserverSystem::ObserverEvent;

// The value of a single-precision 0.8 widened to double. Some checks compare exactly, and a plain
// 0.8 would miss by about 1.2e-8.
constexpr double ItemBaseMultiplier = 0.800000011920929;

// `index` counts within one rarity and becomes the last part of the item id. The texts are
// inserted without escaping, so callers must pass plain words. The capes all name the same skill,
// which the content has to provide.
std::string CapeJson(const char* rarity, int index, const char* stat, float value) {
    return std::string(R"({"$type": "CapeSettings", "rarity": ")") + rarity + R"(", "index": )" +
           std::to_string(index) + R"(, "stat": ")" + stat + R"(", "statValue": )" + std::to_string(value) +
           R"(, "skillSettings": "RemoteConfigSettings/Skills/Blade"})";
}

/// The records loaded through the save system over a small content tree: thresholds 1, 3, 6; two
/// common, one uncommon and five legendary items per slot and one artifact; weapon kinds Fist and
/// Sword1h; three capes.
class ItemDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        // Item counts are listed by rarity, lowest first: position 0 is Common, 4 Legendary and 6
        // Artifact. They apply to weapons, hats and accessories alike, while capes come from their
        // own files.
        content.Write(
            "RemoteConfigSettings/ItemSettings",
            R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 6], "itemCounts": [2, 1, 0, 0, 5, 0, 1]})");
        content.Write("RemoteConfigSettings/Items/Weapons/Fist",
                      R"({"$type": "WeaponCategorySettings", "category": "Fist", "range": 1})");
        content.Write("RemoteConfigSettings/Items/Weapons/Sword1h",
                      R"({"$type": "WeaponCategorySettings", "category": "Sword1h", "range": 2})");
        content.Write("RemoteConfigSettings/Skills/Blade", R"({"$type": "SkillSettings", "id": "Blade"})");
        // File order puts the rare cape first; the catalogue orders capes by rarity.
        content.Write("RemoteConfigSettings/Items/Capes/A_Rare", CapeJson("Rare", 0, "CritChance", 0.05f));
        content.Write("RemoteConfigSettings/Items/Capes/B_Common",
                      CapeJson("Common", 0, "CritChance", 0.05f));
        content.Write("RemoteConfigSettings/Items/Capes/C_Common", CapeJson("Common", 1, "Hp", 2.0f));
        LoadRecords();
    }
    // The receiver is shared beyond this fixture and captures its `this`; left in place, a report
    // in a later test would call into a destroyed object.
    void TearDown() override { ObjectiveReport::SetReceiver({}); }

    /// Loads the save file (once loaded, relaunches as a new start does) and picks up the economy
    /// and item records.
    void LoadRecords() {
        // Unlike a save, this writes nothing, so a test whose changes must survive calls
        // `SaveAllDirty()` first. Both pointers are fetched again because a relaunch replaces the
        // records.
        if (SaveLoadManager::IsInitialized()) {
            Relaunch();
        } else {
            Load();
        }
        economy = SaveLoadManager::GetSavable<EconomyData>();
        items = SaveLoadManager::GetSavable<ItemData>();
        ASSERT_NE(economy, nullptr);
        ASSERT_NE(items, nullptr);
    }

    std::shared_ptr<Item> Get(const std::string& id) {
        auto item = items->GetItem(id);
        // A fatal assertion cannot be used in a function that returns a value, so an unknown id is
        // reported here and null is still returned.
        EXPECT_NE(item, nullptr) << id;
        return item;
    }

    /// Every item event and objective report, in order, as text.
    void RecordItemEvents() {
        // Call this after the preparing gains, or their events will head the list. Enum values are
        // written as numbers, so expected texts such as "ItemChanged 1" for the hat depend on the
        // enum's order.
        bus->Subscribe(ObserverEvent::Item::OnWeaponChanged,
                       Handler<>::Bind(this, 1, [this] { events.push_back("WeaponChanged"); }));
        bus->Subscribe(ObserverEvent::Item::OnItemChanged,
                       Handler<ItemSlot>::Bind(this, 2, [this](ItemSlot slot) {
                           events.push_back("ItemChanged " + std::to_string(static_cast<int>(slot)));
                       }));
        bus->Subscribe(
            ObserverEvent::Item::OnItemEquipped,
            Handler<std::shared_ptr<Item>>::Bind(this, 3, [this](const std::shared_ptr<Item>& item) {
                events.push_back("Equipped " + item->Id());
            }));
        bus->Subscribe(ObserverEvent::Item::OnItemGained,
                       Handler<std::string>::Bind(
                           this, 4, [this](const std::string& id) { events.push_back("Gained " + id); }));
        bus->Subscribe(ObserverEvent::Item::OnItemUpgraded,
                       Handler<std::string>::Bind(
                           this, 5, [this](const std::string& id) { events.push_back("Upgraded " + id); }));
        ObjectiveReport::SetReceiver([this](ObjectiveType type, int value) {
            events.push_back("Objective " + std::to_string(static_cast<int>(type)) + " " +
                             std::to_string(value));
        });
    }

    // Valid until the next relaunch or removal of the record; `LoadRecords()` renews both.
    EconomyData* economy = nullptr;
    ItemData* items = nullptr;
};

// Ids consist of slot, rarity and an index that starts at 0 within that slot and rarity.
const std::string CommonWeapon0 = "ITEM_WEAPON_COMMON_0";
const std::string CommonWeapon1 = "ITEM_WEAPON_COMMON_1";
const std::string LegendaryWeapon4 = "ITEM_WEAPON_LEGENDARY_4";
const std::string CommonHat0 = "ITEM_HAT_COMMON_0";
const std::string CommonCape0 = "ITEM_CAPE_COMMON_0";
const std::string RareCape0 = "ITEM_CAPE_RARE_0";

TEST_F(ItemDataTest, TheCatalogueHoldsEveryItemOfTheSettingsAndEveryCape) {
    for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory}) {
        ASSERT_NE(items->GetItems(slot), nullptr);
        // 2 common + 1 uncommon + 5 legendary + 1 artifact = 9.
        EXPECT_EQ(items->GetItems(slot)->size(), 9u);
    }
    const auto& weapons = *items->GetItems(ItemSlot::Weapon);
    EXPECT_EQ(weapons.front()->Id(), CommonWeapon0);
    EXPECT_EQ(weapons.back()->Id(), "ITEM_WEAPON_ARTIFACT_0");
    const auto& capes = *items->GetItems(ItemSlot::Cape);
    ASSERT_EQ(capes.size(), 3u);
    EXPECT_EQ(capes[0]->Id(), CommonCape0);
    EXPECT_EQ(capes[1]->Id(), "ITEM_CAPE_COMMON_1");
    EXPECT_EQ(capes[2]->Id(), RareCape0);
    EXPECT_TRUE(items->IsItem("ITEM_ACCESSORY_LEGENDARY_3"));
    // The catalogue matches ids in their exact case, whereas the economy upper-cases them before
    // use.
    EXPECT_FALSE(items->IsItem("item_weapon_common_0"));
    // The count for this rarity is 0, so not even index 0 exists.
    EXPECT_FALSE(items->IsItem("ITEM_HAT_RARE_0"));
    EXPECT_EQ(items->GetItem("ITEM_HAT_RARE_0"), nullptr);
}

TEST_F(ItemDataTest, WeaponAndAccessoryCategoriesComeFromTheIndexExceptForArtifactWeapons) {
    const auto legendary = std::dynamic_pointer_cast<Weapon>(Get(LegendaryWeapon4));
    ASSERT_NE(legendary, nullptr);
    // The index selects the kind: 4 gives Sword1h for a weapon and Pendant for an accessory. The
    // artifact weapon has index 0 but is a Revolver regardless.
    EXPECT_EQ(legendary->Category(), WeaponCategory::Sword1h);
    EXPECT_EQ(std::dynamic_pointer_cast<Weapon>(Get("ITEM_WEAPON_ARTIFACT_0"))->Category(),
              WeaponCategory::Revolver);
    const auto accessory =
        std::dynamic_pointer_cast<Mirefold::Kavo2::Meta::Items::Accessory>(Get("ITEM_ACCESSORY_LEGENDARY_4"));
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->Category(), AccessoryCategory::Pendant);
    EXPECT_EQ(Get(CommonHat0)->Slot(), ItemSlot::Hat);
    EXPECT_EQ(Get(CommonHat0)->GetSprite(), "Items/ITEM_HAT_COMMON_0");
}

TEST_F(ItemDataTest, WithNothingOwnedThePowersAreTheirBasesAndNoSlotHasABetterItem) {
    EXPECT_EQ(items->GetFlatPower(false), 100.0);
    EXPECT_EQ(items->GetPowerMultiplier(false), ItemBaseMultiplier);
    // Passing true asks for the gain over the base instead of the raw figure: a flat power of 100
    // and a multiplier at its base both read as 0. The multiplier goes through floating-point
    // arithmetic, hence the tolerance.
    EXPECT_EQ(items->GetFlatPower(true), 0.0);
    EXPECT_NEAR(items->GetPowerMultiplier(true), 0.0, 1e-12);
    for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape}) {
        // -1 stands for a slot in which nothing is owned. It cannot be mistaken for a real
        // equipped power, which is 1.05 for a common item at level 0.
        EXPECT_EQ(items->GetBestInSlotPower(slot), -1.0);
        EXPECT_FALSE(items->HasBetterItemForSlot(slot));
        EXPECT_FALSE(items->IsBestInSlotEquipped(slot));
    }
    EXPECT_FALSE(items->HasBetterItemForAnySlot());
    EXPECT_FALSE(items->AnyUpgradeAvailable());
    EXPECT_EQ(items->GetSkill(), nullptr);
    // An empty weapon slot still has a category, so callers get Fist here and not null.
    ASSERT_NE(items->GetEquippedWeaponCategory(), nullptr);
    EXPECT_EQ(items->GetEquippedWeaponCategory()->category, WeaponCategory::Fist);
}

TEST_F(ItemDataTest, TheFirstCopyMakesAnItemOwnedAndEveryCopyIsAnnounced) {
    RecordItemEvents();
    // The item record is not called directly; it learns of the copy from the balance change the
    // economy announces.
    economy->Gain(CommonWeapon0, 1, false);
    EXPECT_TRUE(items->IsItemOwned(CommonWeapon0));
    EXPECT_TRUE(Get(CommonWeapon0)->IsOwned());
    const double flat = items->GetFlatPower(false);
    // Owning a common item adds 1/11 at level 0, before any upgrade and without equipping it.
    EXPECT_DOUBLE_EQ(flat, 100.0 + 1.0 / 11.0);

    economy->Gain(CommonWeapon0, 1, false);
    // The second copy raises the balance but not the level, and power depends on the level, so the
    // sum must stay equal to the last bit.
    EXPECT_EQ(items->GetFlatPower(false), flat);  // no change until upgraded
    EXPECT_EQ(events, (std::vector<std::string>{"Gained " + CommonWeapon0, "Gained " + CommonWeapon0}));
    EXPECT_EQ(Get(CommonWeapon0)->GetBalance(), 2.0);
}

TEST_F(ItemDataTest, ABalanceChangeThatLeavesNothingDoesNotMakeTheItemOwned) {
    RecordItemEvents();
    // The balance goes from 0 to -1. The change is still announced as a gain, yet ownership needs
    // a positive balance, so neither the slot's best nor the flat power may move.
    economy->Gain(CommonHat0, -1, false);  // the economy sends no change for a gain of 0
    EXPECT_EQ(events, std::vector<std::string>{"Gained " + CommonHat0});
    EXPECT_FALSE(items->IsItemOwned(CommonHat0));
    EXPECT_EQ(items->GetBestInSlotPower(ItemSlot::Hat), -1.0);
    EXPECT_EQ(items->GetFlatPower(false), 100.0);
}

// `stepCost` is the distance between the threshold reached and the next one, and `stepBalance` the
// copies beyond the one reached. With 5 copies, thresholds 1 and 3 are met, so the level is 2, the
// step costs 6 - 3 = 3 and 5 - 3 = 2 copies count towards it.
struct UpgradeCase {
    double balance;
    int level;
    int stepCost;
    double stepBalance;
};

// Found by the test library through its argument type, so a failing case is shown as readable text
// and not as raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* out) {
    *out << "balance " << c.balance << " -> level " << c.level;
}

class ItemUpgrades : public ItemDataTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(ItemUpgrades, UpgradeMaxReachesEveryThresholdTheBalanceCovers) {
    const UpgradeCase& c = GetParam();
    // Gained before recording starts, which leaves the upgrade as the single expected event.
    // However many levels it climbs, one announcement is sent.
    economy->Gain(CommonWeapon0, c.balance, false);
    RecordItemEvents();
    const auto item = Get(CommonWeapon0);
    item->UpgradeMax();
    EXPECT_EQ(item->GetLevel(), c.level);
    EXPECT_FALSE(item->CanUpgrade());
    EXPECT_EQ(item->GetCurrentLevelCost(), c.stepCost);
    EXPECT_EQ(item->GetCurrentLevelBalance(), c.stepBalance);
    EXPECT_EQ(events, std::vector<std::string>{"Upgraded " + CommonWeapon0});  // also with no step
}

// Thresholds 1, 3, 6, then growing by 3: 9, 12.
INSTANTIATE_TEST_SUITE_P(Thresholds, ItemUpgrades,
                         ::testing::Values(UpgradeCase{1, 1, 2, 0}, UpgradeCase{2, 1, 2, 1},
                                           UpgradeCase{5, 2, 3, 2}, UpgradeCase{6, 3, 3, 0},
                                           UpgradeCase{11, 4, 3, 2}));

TEST_F(ItemDataTest, AHugeCopyCountUpgradesAtOnceToTheHighestLevel) {
    // The count does not fit a 32-bit integer, so it also has to be limited before it becomes a
    // level.
    economy->Gain(CommonWeapon0, 1e10, false);
    const auto item = Get(CommonWeapon0);
    item->UpgradeMax();  // 2^31 single steps before: this must return at once
    EXPECT_EQ(item->GetLevel(), ItemData::MaxItemLevel);
    EXPECT_FALSE(item->CanUpgrade());
    // The highest level has no next threshold. The empty result is what ends a climb such as the
    // loop in the next test.
    EXPECT_EQ(items->GetUpgradeThreshold(ItemData::MaxItemLevel), std::nullopt);
}

TEST_F(ItemDataTest, TheLevelFoundAtOnceIsTheLevelOfOneStepAtATime) {
    const auto item = Get(CommonWeapon0);
    for (double balance = 0; balance <= 40; balance += 1) {
        int stepwise = 0;
        // The threshold of a level is the balance needed to leave it: 1 for level 0, then 3, 6, 9
        // and so on. The range up to 40 covers the listed thresholds and the continued ones,
        // ending at level 14, since 39 is met and 42 is not.
        for (auto cost = items->GetUpgradeThreshold(stepwise); cost && balance >= *cost;
             cost = items->GetUpgradeThreshold(stepwise))
            ++stepwise;
        EXPECT_EQ(items->GetReachableLevel(0, balance), stepwise) << balance;
        // The first argument is the level already held and acts as a floor: with balance 0 and
        // level 2 the result stays 2, so losing copies does not take levels away.
        EXPECT_EQ(items->GetReachableLevel(2, balance), std::max(stepwise, 2)) << balance;
    }
}

TEST_F(ItemDataTest, UpgradesRaiseOwnedAndEquippedPowerAndMarkTheRecordDirty) {
    economy->Gain(CommonWeapon0, 6, false);
    SaveLoadManager::SaveAllDirty();
    const auto item = Get(CommonWeapon0);
    items->EquipItem(item);
    // Clears the mark left by equipping, so the dirty check below proves that the upgrade set it.
    SaveLoadManager::SaveAllDirty();
    item->UpgradeMax();
    EXPECT_TRUE(items->IsDirty());
    EXPECT_EQ(item->GetLevel(), 3);
    // Six copies meet 1, 3 and 6, so the level is 3 and the owned power 6/11. The variant with
    // true gives the same figure as a percentage, 100 times as large.
    EXPECT_DOUBLE_EQ(item->GetOwnedPower(false), 6.0 / 11.0);
    EXPECT_DOUBLE_EQ(item->GetOwnedPower(true), 600.0 / 11.0);
    EXPECT_DOUBLE_EQ(items->GetFlatPower(false), 100.0 + 6.0 / 11.0);
    // Each level adds 1/500 to the common item's factor: 1.05 * (1 + 3/500) = 1.0563. The equipped
    // item then multiplies the base, while owned powers are added to the flat part.
    EXPECT_DOUBLE_EQ(item->GetEquippedPower(false), 1.05 * (3.0 / 500.0 + 1.0));
    EXPECT_DOUBLE_EQ(items->GetPowerMultiplier(false), ItemBaseMultiplier * item->GetEquippedPower(false));
    EXPECT_DOUBLE_EQ(items->GetBestInSlotPower(ItemSlot::Weapon), item->GetEquippedPower(false));
}

TEST_F(ItemDataTest, EquippingAWeaponAnnouncesTheWeaponThenReportsThenAnnouncesTheItem) {
    economy->Gain(CommonWeapon0, 1, false);
    economy->Gain(CommonHat0, 1, false);
    SaveLoadManager::SaveAllDirty();
    RecordItemEvents();
    items->EquipItem(Get(CommonWeapon0));
    items->EquipItem(Get(CommonHat0));
    // A weapon sends its own change event without a slot, other slots send theirs with the slot
    // number. The change comes first, then the objective report, then the equipped item, so a
    // listener to the last event finds the others already delivered.
    EXPECT_EQ(events, (std::vector<std::string>{"WeaponChanged", "Objective 5 0", "Equipped " + CommonWeapon0,
                                                "ItemChanged 1", "Objective 5 1", "Equipped " + CommonHat0}));
    EXPECT_TRUE(items->IsDirty());
    EXPECT_EQ(items->GetEquippedItemId(ItemSlot::Weapon), CommonWeapon0);
    EXPECT_TRUE(Get(CommonHat0)->IsEquipped());
    // Both items are at level 0, so each contributes a bare 1.05, and slots multiply with each
    // other.
    EXPECT_DOUBLE_EQ(items->GetPowerMultiplier(false), ItemBaseMultiplier * 1.05 * 1.05);
}

TEST_F(ItemDataTest, EquippingAnEquippedOrUnownedItemDoesNothing) {
    economy->Gain(CommonWeapon0, 1, false);
    items->EquipItem(Get(CommonWeapon0));
    // Equipping the weapon marked the record; saving here lets the checks below show that the
    // three calls with nothing to do neither mark it nor send an event.
    SaveLoadManager::SaveAllDirty();
    RecordItemEvents();
    items->EquipItem(Get(CommonWeapon0));
    items->EquipItem(Get(CommonWeapon1));  // not owned
    items->EquipItem(nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(items->IsDirty());
    EXPECT_EQ(items->GetEquippedItemId(ItemSlot::Weapon), CommonWeapon0);
}

TEST_F(ItemDataTest, TiedItemsShareTheBestPowerAndTheFirstToArriveIsEquipped) {
    // The weapon with the higher index is gained first on purpose: choosing by catalogue order
    // would pick the other one.
    economy->Gain(CommonWeapon1, 1, false);
    economy->Gain(CommonWeapon0, 1, false);
    EXPECT_DOUBLE_EQ(items->GetBestInSlotPower(ItemSlot::Weapon), 1.05);
    // True although both weapons are equal, because the slot is still empty. Once either of them
    // is equipped, a tie no longer counts as better.
    EXPECT_TRUE(items->HasBetterItemForSlot(ItemSlot::Weapon));
    items->EquipBestInSlotItems();
    EXPECT_EQ(items->GetEquippedItemId(ItemSlot::Weapon), CommonWeapon1);
    EXPECT_TRUE(items->IsBestInSlotEquipped(ItemSlot::Weapon));
    EXPECT_FALSE(items->HasBetterItemForSlot(ItemSlot::Weapon));

    // Upgrading the other makes it the only best: the equipped one is now behind.
    Get(CommonWeapon0)->UpgradeMax();
    // The upgrade lifts the other weapon above 1.05, so the best power is now held by one item and
    // the earlier tie must be dropped.
    EXPECT_FALSE(items->IsBestInSlotEquipped(ItemSlot::Weapon));
    EXPECT_TRUE(items->HasBetterItemForSlot(ItemSlot::Weapon));
    EXPECT_TRUE(items->HasBetterItemForAnySlot());
}

TEST_F(ItemDataTest, AHigherRarityReplacesTheBestAndALowerOneLeavesIt) {
    // Gained before the common weapon, so the later arrival tests that a weaker item does not
    // overwrite the slot's best.
    economy->Gain(LegendaryWeapon4, 1, false);
    const double legendary = items->GetBestInSlotPower(ItemSlot::Weapon);
    economy->Gain(CommonWeapon0, 1, false);
    EXPECT_EQ(items->GetBestInSlotPower(ItemSlot::Weapon), legendary);
    items->EquipItem(Get(CommonWeapon0));
    EXPECT_TRUE(items->HasBetterItemForSlot(ItemSlot::Weapon));
    items->EquipBestInSlotItems();
    EXPECT_EQ(items->GetEquippedItemId(ItemSlot::Weapon), LegendaryWeapon4);
    ASSERT_NE(items->GetEquippedWeaponCategory(), nullptr);
    EXPECT_EQ(items->GetEquippedWeaponCategory()->category, WeaponCategory::Sword1h);
}

TEST_F(ItemDataTest, AWeaponKindWithoutSettingsFallsBackToFist) {
    economy->Gain("ITEM_WEAPON_ARTIFACT_0", 1, false);  // a revolver: no settings in this content
    items->EquipItem(Get("ITEM_WEAPON_ARTIFACT_0"));
    ASSERT_NE(items->GetEquippedWeaponCategory(), nullptr);
    EXPECT_EQ(items->GetEquippedWeaponCategory()->category, WeaponCategory::Fist);
}

TEST_F(ItemDataTest, CapesAddStatsWhenOwnedAndNeverPower) {
    economy->Gain(CommonCape0, 1, false);
    economy->Gain(RareCape0, 1, false);
    // Two owned capes give 0.05 each, and neither is equipped yet. The third cape, with Hp, is not
    // owned and so adds nothing.
    EXPECT_FLOAT_EQ(items->GetStat(Stat::CritChance), 0.1f);
    EXPECT_EQ(items->GetStat(Stat::Hp), 0.0f);
    EXPECT_EQ(items->GetFlatPower(false), 100.0);
    // Capes have no power in the totals, yet they are still ranked, so an empty slot with an owned
    // cape reports something better.
    EXPECT_TRUE(items->HasBetterItemForSlot(ItemSlot::Cape));

    items->EquipItem(Get(RareCape0));
    EXPECT_EQ(items->GetPowerMultiplier(false), ItemBaseMultiplier);
    // Equipping must not count the stat a second time; what it does bring is the cape's skill.
    EXPECT_FLOAT_EQ(items->GetStat(Stat::CritChance), 0.1f);
    EXPECT_FALSE(items->HasBetterItemForSlot(ItemSlot::Cape));
    ASSERT_NE(items->GetSkill(), nullptr);
    EXPECT_EQ(items->GetSkill()->id, "Blade");

    const auto cape = std::dynamic_pointer_cast<Cape>(Get("ITEM_CAPE_COMMON_1"));
    ASSERT_NE(cape, nullptr);
    // The displayed value depends on the stat: Hp is shown as stored, 2, while the critical chance
    // of 0.05 is shown as 5 per cent.
    EXPECT_EQ(cape->GetStatVisual(), std::make_pair(Stat::Hp, 2.0f));
    EXPECT_EQ(std::dynamic_pointer_cast<Cape>(Get(RareCape0))->GetStatVisual(),
              std::make_pair(Stat::CritChance, 5.0f));
}

TEST_F(ItemDataTest, UpgradeAllUpgradesEveryOwnedItemInTheOrderGained) {
    // The hat is gained before the weapon, so the events tell the order of gaining from slot
    // order. Three copies meet thresholds 1 and 3 and give level 2; one copy gives level 1.
    economy->Gain(CommonHat0, 3, false);
    economy->Gain(CommonWeapon0, 1, false);
    EXPECT_TRUE(items->AnyUpgradeAvailable());
    RecordItemEvents();
    items->UpgradeAll();
    EXPECT_EQ(events, (std::vector<std::string>{"Upgraded " + CommonHat0, "Upgraded " + CommonWeapon0}));
    EXPECT_EQ(items->GetItemLevel(CommonHat0), 2);
    EXPECT_EQ(items->GetItemLevel(CommonWeapon0), 1);
    EXPECT_FALSE(items->AnyUpgradeAvailable());
}

TEST_F(ItemDataTest, WhatAnItemReportsFollowsItsRecordThroughGainsSpendsAndUpgrades) {
    // Both items are fetched before anything is gained and kept, so the checks show that an item
    // held for long follows the record and is no snapshot.
    const auto weapon = Get(CommonWeapon0);
    const auto hat = Get(CommonHat0);
    EXPECT_DOUBLE_EQ(weapon->GetBalance(), 0);
    economy->Gain(CommonWeapon0, 2, false);
    economy->Gain(CommonHat0, 6, false);
    EXPECT_DOUBLE_EQ(weapon->GetBalance(), 2);
    // One of two copies is spent. The item must read 1 afterwards, as the economy does, and the
    // upgrade below then reaches level 1.
    ASSERT_TRUE(economy->TrySpend(CommonWeapon0, 1, false));
    EXPECT_DOUBLE_EQ(weapon->GetBalance(), economy->GetBalance(CommonWeapon0));

    items->UpgradeAll();
    for (const auto& item : {weapon, hat}) {
        EXPECT_EQ(item->GetLevel(), items->GetItemLevel(item->Id())) << item->Id();
    }
    EXPECT_EQ(hat->GetLevel(), 3);
    // The flat power is the sum over owned items of their owned power at their current level.
    EXPECT_DOUBLE_EQ(items->GetFlatPower(false),
                     100.0 + weapon->GetOwnedPower(false) + hat->GetOwnedPower(false));
    SaveLoadManager::SaveAllDirty();
    LoadRecords();
    // After the relaunch the items are fetched anew, since those held from before belong to the
    // earlier record. The total has to be rebuilt from the saved levels and the balances.
    EXPECT_DOUBLE_EQ(items->GetFlatPower(false), 100.0 + Get(CommonWeapon0)->GetOwnedPower(false) +
                                                     Get(CommonHat0)->GetOwnedPower(false));
    EXPECT_EQ(Get(CommonHat0)->GetLevel(), 3);
}

TEST_F(ItemDataTest, ARandomItemIdStaysWithinTheRarityCount) {
    // The choice is random, so it is drawn fifty times over five items; an index one past the end
    // would then very probably appear.
    for (int i = 0; i < 50; ++i) {
        const auto id = items->GetRandomItemId(ItemSlot::Hat, ItemRarity::Legendary);
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(items->IsItem(*id)) << *id;
    }
    // A count of 0 leaves nothing to draw from, and the result is empty rather than an id that
    // does not exist.
    EXPECT_FALSE(items->GetRandomItemId(ItemSlot::Hat, ItemRarity::Rare).has_value());
}

TEST_F(ItemDataTest, ThePersistedFieldsReloadIntoTheSameEquipmentAndPowers) {
    economy->Gain(CommonWeapon0, 5, false);
    economy->Gain(LegendaryWeapon4, 1, false);
    economy->Gain(RareCape0, 1, false);
    economy->Gain(CommonHat0, 1, false);
    Get(CommonWeapon0)->UpgradeMax();
    items->EquipBestInSlotItems();
    ASSERT_TRUE(items->IsDirty());
    SaveLoadManager::SaveAllDirty();
    EXPECT_FALSE(items->IsDirty());

    // What the reload must reproduce: the persisted fields, and the totals derived from them.
    ItemData expected;
    // Copies just the fields registered for serialization. The derived totals are not among them,
    // which is why they are collected separately below.
    Mirefold::Engine::Serialization::ForEachField<ItemData>(
        [&](const auto& field) { expected.*field.member = (*items).*field.member; });
    std::vector<std::optional<std::string>> equipped;
    std::vector<double> bestPowers;
    for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape}) {
        // No accessory is owned, so this list also holds an empty entry, and the reload has to
        // keep it empty.
        equipped.push_back(items->GetEquippedItemId(slot));
        bestPowers.push_back(items->GetBestInSlotPower(slot));
    }
    const double flat = items->GetFlatPower(false);
    const double multiplier = items->GetPowerMultiplier(false);
    const float critChance = items->GetStat(Stat::CritChance);

    LoadRecords();

    EXPECT_EQ(Mirefold::Engine::Serialization::FirstDifference(expected, *items), std::nullopt);
    EXPECT_EQ(items->GetItemLevel(CommonWeapon0), 2);
    std::size_t i = 0;
    for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape}) {
        EXPECT_EQ(items->GetEquippedItemId(slot), equipped[i]);
        EXPECT_EQ(items->GetBestInSlotPower(slot), bestPowers[i]);
        ++i;
    }
    EXPECT_EQ(items->GetEquippedItemId(ItemSlot::Weapon), LegendaryWeapon4);
    // Compared exactly, so the rebuilt total must match to the last bit and not merely closely.
    EXPECT_EQ(items->GetFlatPower(false), flat);
    EXPECT_EQ(items->GetPowerMultiplier(false), multiplier);
    EXPECT_EQ(items->GetStat(Stat::CritChance), critChance);
    // Rebuilding the totals while loading must not count as a change, or each start would write
    // the record again.
    EXPECT_FALSE(items->IsDirty());
}

TEST_F(ItemDataTest, OnlyTheLevelsAndTheEquippedIdsReachTheSaveFile) {
    economy->Gain(CommonWeapon0, 1, false);
    Get(CommonWeapon0)->UpgradeMax();
    items->EquipItem(Get(CommonWeapon0));
    SaveLoadManager::SaveAllDirty();

    const auto file = nlohmann::json::parse(Mirefold::Kavo2::Testing::ReadText(SaveFile()));
    ASSERT_TRUE(file.contains("v1_Mirefold.Kavo2.Meta.Savables.ItemData")) << file.dump();
    const auto& stored = file["v1_Mirefold.Kavo2.Meta.Savables.ItemData"];
    std::vector<std::string> members;
    for (const auto& [name, value] : stored.items()) members.push_back(name);
    // The JSON library keeps object members sorted by name, so the order is fixed, and a derived
    // value that slipped into the save would appear as an extra entry.
    EXPECT_EQ(members, (std::vector<std::string>{"_equippedItems", "_itemLevels"}));
    EXPECT_EQ(stored["_itemLevels"][CommonWeapon0], 1);
    EXPECT_EQ(stored["_equippedItems"]["Weapon"], CommonWeapon0);
}

TEST_F(ItemDataTest, AnItemOutlivingItsRecordReadsAsUnowned) {
    economy->Gain(CommonWeapon0, 3, false);
    // The shared pointer keeps the item alive after its record is gone. With 3 copies it could
    // have been upgraded, so the zeros below show that it answers without the record.
    const auto item = Get(CommonWeapon0);
    SaveLoadManager::RemoveSavable<ItemData>();  // the record dies; a listener still holds the item
    ASSERT_EQ(SaveLoadManager::GetSavable<ItemData>(), nullptr);
    EXPECT_EQ(item->GetLevel(), 0);
    EXPECT_EQ(item->GetBalance(), 0.0);
    EXPECT_FALSE(item->IsOwned());
    EXPECT_FALSE(item->CanUpgrade());
}

// Has no content of its own: each test writes its tree and then loads it.
class ItemDataContent : public Mirefold::Kavo2::Testing::MetaTest {};

TEST_F(ItemDataContent, ARepeatedWeaponCategoryAndItemsBeyondTheCategoriesAreLoggedAndLeftOut) {
    // Nine common items are asked for in each slot. Weapons offer 7 categories and accessories 6,
    // so 2 and 3 items are left out, while hats have no categories and keep all 9.
    content.Write(
        "RemoteConfigSettings/ItemSettings",
        R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3], "itemCounts": [9, 0, 0, 0, 0, 0, 0]})");
    content.Write("RemoteConfigSettings/Items/Weapons/A",
                  R"({"$type": "WeaponCategorySettings", "category": "Fist", "range": 1})");
    content.Write("RemoteConfigSettings/Items/Weapons/B",
                  R"({"$type": "WeaponCategorySettings", "category": "Fist", "range": 2})");
    // Starts before the load, because the catalogue is built and its errors are logged there.
    Mirefold::Engine::LogCapture log;
    Load();
    const ItemData* items = SaveLoadManager::GetSavable<ItemData>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetItems(ItemSlot::Weapon)->size(), 7u);
    EXPECT_EQ(items->GetItems(ItemSlot::Hat)->size(), 9u);
    EXPECT_EQ(items->GetItems(ItemSlot::Accessory)->size(), 6u);
    // Range 1 belongs to the first file, so the repeated category is dropped and does not replace
    // it.
    EXPECT_EQ(items->GetEquippedWeaponCategory()->range, 1.0f);
    // One error is logged per slot with items left out, not one per item.
    EXPECT_EQ(log.CountErrors("ItemData:"), 3);  // weapons, accessories, the second Fist
}

}  // namespace

namespace {

class ItemDataShippedContent : public Mirefold::Kavo2::Testing::MetaTest {};

TEST_F(ItemDataShippedContent, TheShippedItemsLoadWithoutErrors) {
    // Points the resources at the source content directory given by the build, and must come
    // before the load, which reads them.
    Mirefold::Kavo2::App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
    Mirefold::Engine::LogCapture log;
    Load();
    const ItemData* items = SaveLoadManager::GetSavable<ItemData>();
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->GetItems(ItemSlot::Weapon)->empty());
    EXPECT_FALSE(items->GetItems(ItemSlot::Cape)->empty());
    ASSERT_NE(items->GetEquippedWeaponCategory(), nullptr);
    // The list itself is compared, so a failure prints the logged errors and not just their
    // number.
    EXPECT_EQ(log.GetErrors(), std::vector<std::string>{});
}

}  // namespace
