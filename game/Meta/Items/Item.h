#pragma once

#include "Meta/Items/ItemSlot.h"
#include "Structs/Enums/ItemRarity.h"

#include <string>

namespace Mirefold::Kavo2::Meta::Savables {
class ItemData;
}

namespace Mirefold::Kavo2::Meta::Items {

/// One item that can exist: its rarity, slot, index within slot and rarity, and economy id
/// ("ITEM_" + slot + "_" + rarity + "_" + index, upper-cased). Hats are plain items; weapons,
/// accessories and capes add one field each. Set at construction and never changed. The item
/// record (`ItemData`) builds every item at load and owns them for the life of the program; the
/// questions about level, balance and equipping are answered by the record that added the item,
/// and read as level 0, balance 0, not owned once that record is gone.
class Item {
public:
    Item(Enums::ItemRarity rarity, ItemSlot slot, int index);
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    /// The economy id; valid as long as the item.
    const std::string& Id() const { return _id; }
    Enums::ItemRarity Rarity() const { return _rarity; }
    ItemSlot Slot() const { return _slot; }
    /// Index within its slot and rarity, from 0.
    int GetIndex() const { return _index; }

    /// The item record's level for this id (0 when it has none).
    int GetLevel() const;
    /// The economy balance of the id: copies owned, spent never.
    double GetBalance() const;
    /// Whether the balance covers the upgrade threshold of the current level.
    bool CanUpgrade() const;
    /// Copies needed for the current step: the level's threshold minus the previous one.
    int GetCurrentLevelCost() const;
    /// Copies counted towards the current step: the balance minus the previous threshold.
    double GetCurrentLevelBalance() const;
    /// Upgrades as long as `CanUpgrade` holds (each step is `ItemData::Upgrade`), then notifies
    /// "Item_OnItemUpgraded" with the id, also when no step was possible.
    void UpgradeMax();

    /// Flat power this item adds while owned; times 100 when `visual`.
    double GetOwnedPower(bool visual) const;
    /// Power factor this item gives while equipped; shown as a percentage bonus when `visual`.
    double GetEquippedPower(bool visual) const;

    /// Whether this id is the one equipped in the item's slot.
    bool IsEquipped() const;
    /// Whether the id is in the record's owned set.
    bool IsOwned() const;

    /// Picture resource path "Items/" + id.
    std::string GetSprite() const;
    /// "Items/" + id + "_Alt" when that picture exists, else `GetSprite()`.
    std::string GetAltSprite() const;

    /// How the event trace names the item: its id.
    const std::string& TraceText() const { return _id; }

private:
    friend class Savables::ItemData;

    Enums::ItemRarity _rarity;
    ItemSlot _slot;
    std::string _id;
    int _index;
    // The record that holds the item in its catalogue; set when added, cleared when it dies.
    Savables::ItemData* _owner = nullptr;
    // The owner's level for the id, kept by the owner whenever it changes: the level is read for
    // every owned item on every power update and upgrade pass, too often for a lookup by id.
    int _level = 0;
    // `GetOwnedPower(false)` at `_level`, kept with it: the flat power sums it over every owned
    // item after each upgrade step.
    double _ownedPower = 0.0;
    // The owner's economy entry of the id once it exists (read live, so never stale).
    const double* _balance = nullptr;
};

}  // namespace Mirefold::Kavo2::Meta::Items
