#pragma once

#include "Meta/Items/Item.h"
#include "Meta/Items/ItemSlot.h"
#include "Meta/Savables/Savable.h"
#include "RemoteSettings/ItemSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/WeaponCategorySettings.h"
#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/Stat.h"
#include "Structs/Enums/WeaponCategory.h"
#include "engine/Serialization/Fields.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Mirefold::Kavo2::Meta::Savables {

class EconomyData;

/// The hero's equipment: builds the catalogue of every item at load, keeps item levels and the
/// equipped id per slot (the two persisted fields), and derives from the economy's balances which
/// items are owned, the best owned item per slot, the items' flat power and power multiplier and
/// the owned capes' stats. Owns every `Item` for the life of the program (items handed out are
/// shared references). Announces gains, upgrades and equips on the event bus. Saved under
/// "v1_Mirefold.Kavo2.Meta.Savables.ItemData"; loaded right after the economy, whose balances it
/// reads and whose balance events for item ids it listens to for its whole life.
class ItemData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.ItemData";
    using ItemPtr = std::shared_ptr<Items::Item>;

    /// Best equipped power seen for a slot and the owned ids that have it, in the order they
    /// reached it.
    struct BestInSlotData {
        BestInSlotData(double power, std::vector<std::string> idSet)
            : Power(power), IdSet(std::move(idSet)) {}
        double Power;
        std::vector<std::string> IdSet;
    };

    ItemData() = default;
    ItemData(const ItemData&) = delete;
    ItemData& operator=(const ItemData&) = delete;
    ~ItemData() override;

    /// Level per item id (absent = 0).
    int GetItemLevel(const std::string& id) const;
    bool IsItemOwned(const std::string& id) const;
    /// Whether the id names an item of the catalogue (exact case).
    bool IsItem(const std::string& id) const;
    /// The item, or null for an unknown id.
    ItemPtr GetItem(const std::string& id) const;
    /// The slot's items in creation order; null for a slot without items. Valid while the record.
    const std::vector<ItemPtr>* GetItems(ItemSlot slot) const;
    /// The economy balance of an item id (copies gained); 0 before the economy is known.
    double GetItemBalance(const std::string& id) const;

    std::optional<std::string> GetEquippedItemId(ItemSlot slot) const;
    /// The equipped item of the slot, or null (nothing equipped, or an id the catalogue lost).
    ItemPtr GetEquippedItem(ItemSlot slot) const;

    /// Equips an owned item that is not yet equipped: stores its id, recomputes the multiplier,
    /// notifies "Item_OnWeaponChanged" (weapon) or "Item_OnItemChanged" with the slot, reports
    /// the `EquipXSlot` objective with the slot number, notifies "Item_OnItemEquipped" with the
    /// item, and marks the record dirty. Anything else does nothing.
    void EquipItem(const ItemPtr& item);
    /// One upgrade step without an affordability check (`Item::UpgradeMax` checks): the first
    /// step creates the level entry at 0, later ones add 1; then powers and the slot's best item
    /// are updated and the record is marked dirty. An unknown id does nothing.
    void Upgrade(const std::string& id);
    /// The level `Item::UpgradeMax` reaches from `level` with `balance` copies: one more for each
    /// consecutive threshold the balance covers, found directly (a balance of 1e10 copies takes no
    /// more time than one of 10), and never past `MaxItemLevel` nor past the last threshold that
    /// 32 bits hold.
    int GetReachableLevel(int level, double balance) const;
    /// All the steps up to `level` at once (as that many `Upgrade`s would leave it), with one
    /// update of powers and best item; nothing for an unknown id or a level not above the item's.
    void UpgradeToLevel(const std::string& id, int level);
    /// `UpgradeMax` of every owned item, in the order they were gained.
    void UpgradeAll();
    /// Equips, for every slot with an owned item, the first item that reached the best power.
    void EquipBestInSlotItems();

    /// The items' flat power (100 with nothing owned); shown as (power - 100) * 100 when `visual`.
    double GetFlatPower(bool visual) const;
    /// The items' power multiplier (0.8 in single precision with nothing equipped); shown as a
    /// percentage bonus over that base when `visual`.
    double GetPowerMultiplier(bool visual) const;
    /// The owned capes' sum for `stat`; 0 when none raises it.
    float GetStat(Enums::Stat stat) const;

    /// The slot's best equipped power among owned items; -1 with no owned item in the slot.
    double GetBestInSlotPower(ItemSlot slot) const;
    /// Whether the equipped item of the slot is one of its best.
    bool IsBestInSlotEquipped(ItemSlot slot) const;
    /// For the cape slot: no cape equipped while one is owned. For the others: an item is owned
    /// and nothing is equipped, or the equipped item is below the best.
    bool HasBetterItemForSlot(ItemSlot slot) const;
    /// `HasBetterItemForSlot` for Weapon, Hat, Accessory, Cape, stopping at the first true.
    bool HasBetterItemForAnySlot() const;
    /// Whether some owned item can be upgraded.
    bool AnyUpgradeAvailable() const;

    /// The weapon-kind settings of the equipped weapon's category, or of `Fist` without a weapon
    /// (also for a category that has no settings); null when even those are missing.
    std::shared_ptr<RemoteSettings::WeaponCategorySettings> GetEquippedWeaponCategory() const;
    /// The equipped cape's skill, or null without a cape.
    std::shared_ptr<RemoteSettings::SkillSettings> GetSkill() const;
    /// The upgrade thresholds of the item settings (empty before load). Valid until the next load.
    std::span<const int> GetItemUpgradeCosts() const {
        return _settings ? std::span<const int>(_settings->itemUpgradeCosts) : std::span<const int>{};
    }
    /// The highest level an item can have; levels read from a save are cut down to it.
    static constexpr int MaxItemLevel = 100000;

    /// The threshold of `level`, extended past the table's end by its last step; none when the
    /// table cannot give it (fewer than two entries once past its end, a negative level, a level
    /// at `MaxItemLevel`, or a threshold past what 32 bits hold).
    std::optional<int> GetUpgradeThreshold(int level) const {
        // Inline for the levels inside the table: every upgrade pass asks it of every owned item.
        const std::span<const int> costs = GetItemUpgradeCosts();
        if (level >= 0 && static_cast<std::size_t>(level) < costs.size())
            return costs[static_cast<std::size_t>(level)];
        return GetExtendedUpgradeThreshold(level, costs);
    }
    /// The id of (slot, rarity, index) with the index drawn from the shared random generator in
    /// [0, item count of the rarity); none when the rarity has no items in that slot.
    std::optional<std::string> GetRandomItemId(ItemSlot slot, Enums::ItemRarity rarity) const;
    /// "ITEM_" + slot + "_" + rarity + "_" + index, upper-cased.
    static std::string GetId(ItemSlot slot, Enums::ItemRarity rarity, int index);

    /// The persisted fields.
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_itemLevels", &ItemData::_itemLevels},
                          Field{"_equippedItems", &ItemData::_equippedItems}};
    }

    /// Rebuilds the catalogue and everything derived from the saved levels, the equipped ids and
    /// the economy's balances (see the class comment).
    void OnEveryLoad() override;

private:
    friend class Items::Item;

    /// `GetItem` without a shared reference (lookups on every summon count none).
    Items::Item* FindItem(const std::string& id) const;
    /// `UpgradeToLevel` of an item of this record, found without its id.
    void UpgradeToLevel(Items::Item& item, int level);
    static std::optional<int> GetExtendedUpgradeThreshold(int level, std::span<const int> costs);
    void LoadSettings();
    void BuildCatalogue();
    void AddItem(ItemPtr item);
    void ReleaseItems();
    /// Handler of an item id's balance change (id, new balance).
    void OnItemBalanceChanged(const std::string& id, double balance);

    /// Sets the item's copy of its level and the owned power that follows from it.
    static void SetItemLevel(Items::Item& item, int level);
    void UpdateBestInSlot(const Items::Item& item);
    void RecalculateFlatPower();
    void RecalculatePowerMultiplier();
    void RecalculateStats();

    std::map<std::string, int> _itemLevels;
    std::map<ItemSlot, std::string> _equippedItems;

    double _ownedPower = 100.0;
    double _equippedPowerMultiplier = 0.800000011920929;
    std::map<Enums::WeaponCategory, std::shared_ptr<RemoteSettings::WeaponCategorySettings>>
        _weaponCategorySettings;
    // Owned ids in the order they were gained, with a set for lookups.
    std::vector<std::string> _ownedItems;
    std::unordered_set<std::string> _ownedLookup;
    // The owned items themselves, in the same order: power updates walk them without lookups.
    std::vector<Items::Item*> _ownedItemPointers;
    // The weapons, hats and accessories by slot and rarity, each at its index: a summon draws
    // (slot, rarity, index) and takes the item's id from here instead of composing it.
    std::array<std::array<std::vector<Items::Item*>, static_cast<std::size_t>(Enums::ItemRarity::count)>, 3>
        _itemsByRarity;
    std::map<Enums::Stat, float> _stats;
    std::unordered_map<std::string, ItemPtr> _itemsDictionary;
    std::map<ItemSlot, std::vector<ItemPtr>> _itemsBySlotDictionary;
    std::map<ItemSlot, BestInSlotData> _bestInSlotItemsDictionary;
    std::shared_ptr<RemoteSettings::ItemSettings> _settings;
    // The economy whose balances the record reads; owned by the save system.
    const EconomyData* _economy = nullptr;
    // Balance-change identifiers subscribed to, so a reload or the end unsubscribes them.
    std::vector<std::string> _subscriptions;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
