/*
 * Turns item settings, cape assets, saved levels and economy balances into a catalogue of linked
 * items, then keeps the derived powers in step with every change. OnEveryLoad drops the old
 * catalogue and builds a new one, and AddItem is where an item gets its owner, level, balance link
 * and subscription. After that, changes enter by two paths: balance events, which can make an item
 * owned, and upgrades, which raise its level. Both refresh cached totals that the getters merely
 * read, so a new path that changes levels or ownership must run the same recalculations.
 */
#include "Meta/Savables/ItemData.h"

#include "Meta/Economy/EconomyIds.h"
#include "Meta/Items/Accessory.h"
#include "Meta/Items/Cape.h"
#include "Meta/Items/Weapon.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/CapeSettings.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Formulas;

constexpr std::string_view ItemSettingsPath = "RemoteConfigSettings/ItemSettings";
constexpr std::string_view WeaponsFolder = "RemoteConfigSettings/Items/Weapons";
constexpr std::string_view CapesFolder = "RemoteConfigSettings/Items/Capes";
// The slots whose items are generated from the item settings and whose equipped power enters the
// multiplier. Capes are left out because they come from their own assets and contribute stats and
// a skill instead.
constexpr ItemSlot PlainSlots[] = {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory};
constexpr ItemSlot AllSlots[] = {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape};
// Categories come from the index, so larger counts would name no category.
constexpr int WeaponCategoryCount = static_cast<int>(Enums::WeaponCategory::count);
// Counts up to and including Tatoo2, so a category with a higher value stays out of the catalogue
// until this line names it.
constexpr int AccessoryCategoryCount = static_cast<int>(Enums::AccessoryCategory::Tatoo2) + 1;
}  // namespace

// The bus subscriptions carry this object's address, so they have to be removed before it goes
// away.
ItemData::~ItemData() {
    ReleaseItems();
}

int ItemData::GetItemLevel(const std::string& id) const {
    const auto found = _itemLevels.find(id);
    return found == _itemLevels.end() ? 0 : found->second;
}

bool ItemData::IsItemOwned(const std::string& id) const {
    return _ownedLookup.contains(id);
}

bool ItemData::IsItem(const std::string& id) const {
    return _itemsDictionary.contains(id);
}

ItemData::ItemPtr ItemData::GetItem(const std::string& id) const {
    const auto found = _itemsDictionary.find(id);
    return found == _itemsDictionary.end() ? nullptr : found->second;
}

// The pointer is valid only while the dictionary holds the item, so it must not be kept across a
// reload, which clears the catalogue.
Items::Item* ItemData::FindItem(const std::string& id) const {
    const auto found = _itemsDictionary.find(id);
    return found == _itemsDictionary.end() ? nullptr : found->second.get();
}

const std::vector<ItemData::ItemPtr>* ItemData::GetItems(ItemSlot slot) const {
    const auto found = _itemsBySlotDictionary.find(slot);
    return found == _itemsBySlotDictionary.end() ? nullptr : &found->second;
}

double ItemData::GetItemBalance(const std::string& id) const {
    return _economy ? _economy->GetBalance(id) : 0.0;
}

std::optional<std::string> ItemData::GetEquippedItemId(ItemSlot slot) const {
    const auto found = _equippedItems.find(slot);
    if (found == _equippedItems.end()) return std::nullopt;
    return found->second;
}

ItemData::ItemPtr ItemData::GetEquippedItem(ItemSlot slot) const {
    const auto id = GetEquippedItemId(slot);
    return id ? GetItem(*id) : nullptr;
}

// Equipping replaces the slot's previous id directly; there is no separate unequip step. The new
// id and the multiplier are in place before the first notification, so listeners that read the
// record see the finished change.
void ItemData::EquipItem(const ItemPtr& item) {
    if (!item || !item->IsOwned() || item->IsEquipped()) return;
    _equippedItems[item->Slot()] = item->Id();
    RecalculatePowerMultiplier();
    auto& bus = *ObserverService::instance;
    if (item->Slot() == ItemSlot::Weapon) {
        bus.Notify(ObserverEvent::Item::OnWeaponChanged);
    } else {
        bus.Notify(ObserverEvent::Item::OnItemChanged, item->Slot());
    }
    Objective::ObjectiveReport::GainProgress(Enums::ObjectiveType::EquipXSlot,
                                             static_cast<int>(item->Slot()));
    ObserverService::instance->Notify(ObserverEvent::Item::OnItemEquipped, item);
    SetDirty();
}

void ItemData::Upgrade(const std::string& id) {
    const ItemPtr item = GetItem(id);
    if (!item) return;
    // On an id without an entry the first call only creates level 0, and the next one raises it:
    // two calls on a fresh id leave level 1.
    const auto [entry, created] = _itemLevels.try_emplace(id, 0);
    if (!created && entry->second < MaxItemLevel) ++entry->second;
    // The item's cached owned power has to be renewed first, because the flat power below is a sum
    // of those cached values.
    SetItemLevel(*item, entry->second);
    RecalculateFlatPower();
    RecalculatePowerMultiplier();
    UpdateBestInSlot(*item);
    SetDirty();
}

void ItemData::UpgradeAll() {
    // A copy: upgrading never adds owned ids, but listeners of the upgrade event might gain items.
    // The items themselves live as long as the record.
    const std::vector<Items::Item*> owned = _ownedItemPointers;
    for (Items::Item* item : owned) item->UpgradeMax();
}

void ItemData::EquipBestInSlotItems() {
    for (ItemSlot slot : AllSlots) {
        const auto best = _bestInSlotItemsDictionary.find(slot);
        if (best == _bestInSlotItemsDictionary.end() || best->second.IdSet.empty()) continue;
        // The front id is the one that reached the best power first, which settles ties. With A
        // and B tied in that order and B equipped, this switches to A, although
        // IsBestInSlotEquipped already accepts B.
        const std::string& id = best->second.IdSet.front();
        // Nearly every summon ends with the best item still equipped: nothing to look up then.
        if (const auto equipped = _equippedItems.find(slot);
            equipped != _equippedItems.end() && equipped->second == id)
            continue;
        EquipItem(GetItem(id));
    }
}

double ItemData::GetFlatPower(bool visual) const {
    if (!visual) return _ownedPower;
    return (_ownedPower - Formulas::BaseOwnedItemFlatPower) * Formulas::VisualFlatPowerFactor;
}

double ItemData::GetPowerMultiplier(bool visual) const {
    if (!visual) return _equippedPowerMultiplier;
    // The ratio to the base is scaled and then reduced by 100, so that only the bonus remains.
    // With a base of 0.8 and a scale of 100, a multiplier of 1.2 shows as 50.
    return _equippedPowerMultiplier / Formulas::BaseEquippedItemPower *
               Formulas::VisualPowerMultiplierFactor -
           100.0;
}

float ItemData::GetStat(Enums::Stat stat) const {
    const auto found = _stats.find(stat);
    return found == _stats.end() ? 0.0f : found->second;
}

double ItemData::GetBestInSlotPower(ItemSlot slot) const {
    const auto found = _bestInSlotItemsDictionary.find(slot);
    return found == _bestInSlotItemsDictionary.end() ? -1.0 : found->second.Power;
}

bool ItemData::IsBestInSlotEquipped(ItemSlot slot) const {
    const auto best = _bestInSlotItemsDictionary.find(slot);
    const auto equipped = GetEquippedItemId(slot);
    if (best == _bestInSlotItemsDictionary.end() || !equipped) return false;
    // Membership in the whole set counts, not just the front id, so every item tied for the best
    // power passes.
    const auto& ids = best->second.IdSet;
    return std::find(ids.begin(), ids.end(), *equipped) != ids.end();
}

bool ItemData::HasBetterItemForSlot(ItemSlot slot) const {
    if (slot == ItemSlot::Cape) {
        // Capes are not ranked by power here: once one is equipped, no other cape counts as
        // better.
        if (GetEquippedItemId(ItemSlot::Cape)) return false;
        // Capes are recognised by their id text, so this depends on cape ids containing "CAPE" in
        // upper case.
        return std::any_of(_ownedItems.begin(), _ownedItems.end(),
                           [](const std::string& id) { return id.find("CAPE") != std::string::npos; });
    }
    const double best = GetBestInSlotPower(slot);
    // Also catches the -1 that stands for a slot without owned items.
    if (best <= 0.0) return false;
    const ItemPtr equipped = GetEquippedItem(slot);
    // A saved id that the catalogue no longer has gives a null item and is treated like an empty
    // slot.
    return !equipped || equipped->GetEquippedPower(false) < best;
}

bool ItemData::HasBetterItemForAnySlot() const {
    return std::any_of(std::begin(AllSlots), std::end(AllSlots),
                       [this](ItemSlot slot) { return HasBetterItemForSlot(slot); });
}

bool ItemData::AnyUpgradeAvailable() const {
    return std::any_of(_ownedItems.begin(), _ownedItems.end(), [this](const std::string& id) {
        const Items::Item* item = FindItem(id);
        return item && item->CanUpgrade();
    });
}

std::shared_ptr<RemoteSettings::WeaponCategorySettings> ItemData::GetEquippedWeaponCategory() const {
    Enums::WeaponCategory category = Enums::WeaponCategory::Fist;
    // The cast gives null both for an empty slot and for an item of another type, and Fist then
    // stays the category.
    if (const auto weapon = std::dynamic_pointer_cast<Items::Weapon>(GetEquippedItem(ItemSlot::Weapon))) {
        category = weapon->Category();
    }
    if (const auto found = _weaponCategorySettings.find(category); found != _weaponCategorySettings.end()) {
        return found->second;
    }
    const auto fist = _weaponCategorySettings.find(Enums::WeaponCategory::Fist);
    return fist == _weaponCategorySettings.end() ? nullptr : fist->second;
}

std::shared_ptr<RemoteSettings::SkillSettings> ItemData::GetSkill() const {
    const auto cape = std::dynamic_pointer_cast<Items::Cape>(GetEquippedItem(ItemSlot::Cape));
    return cape ? cape->skillSettings() : nullptr;
}

// Handles levels the inline lookup in GetUpgradeThreshold could not answer. With costs 10, 30, 60
// and level 4, the last step is 30 and the threshold is 60 + 2 * 30 = 120.
std::optional<int> ItemData::GetExtendedUpgradeThreshold(int level, std::span<const int> costs) {
    const bool pastEnd = level >= static_cast<int>(costs.size());
    if (level < 0 || level >= MaxItemLevel || costs.empty() || (pastEnd && costs.size() < 2))
        return std::nullopt;
    if (pastEnd) {
        // The extension in 64 bits: a threshold that 32 bits cannot hold is one no item reaches.
        const std::size_t last = costs.size() - 1;
        const long long step = static_cast<long long>(costs[last]) - costs[last - 1];
        // This value serves only the range check; the threshold returned comes from Formulas,
        // which must extend the table by the same rule.
        const long long cost =
            costs[last] + (static_cast<long long>(level) - static_cast<long long>(last)) * step;
        if (cost > std::numeric_limits<int>::max() || cost < std::numeric_limits<int>::min())
            return std::nullopt;
    }
    return Formulas::GetUpgradeCost(level, costs);
}

// Walks the table first, then jumps over the extended part with one division. With costs 10, 30,
// 60, level 0 and balance 100, the walk ends at level 3, whose threshold of 90 is covered. One
// step of 30 fits between 60 and 100, so the result is 2 + 1 + 1 = 4; level 4 would need 120.
int ItemData::GetReachableLevel(int level, double balance) const {
    const std::span<const int> costs = GetItemUpgradeCosts();
    level = std::max(level, 0);
    // Inside the table, threshold by threshold (the table is short).
    while (level < MaxItemLevel && static_cast<std::size_t>(level) < costs.size()) {
        // Written as a negated comparison so that a NaN balance stops here too, since every
        // ordered comparison with NaN is false.
        if (!(balance >= costs[static_cast<std::size_t>(level)])) return level;
        ++level;
    }
    // Having a threshold here also proves that the table has at least two entries, which the reads
    // of the last two costs below rely on.
    const auto threshold = GetUpgradeThreshold(level);
    if (!threshold || !(balance >= *threshold)) return level;
    // Past the table the thresholds rise by the last step (positive: a table whose last step is
    // not is refused when it loads); the covered ones are counted at once.
    const std::size_t last = costs.size() - 1;
    // Subtracting as doubles avoids the overflow that two distant int costs could cause.
    const double step = static_cast<double>(costs[last]) - costs[last - 1];
    if (!(step > 0.0)) return level;
    const double lastCost = costs[last];
    const double highestByInt = (static_cast<double>(std::numeric_limits<int>::max()) - lastCost) / step;
    const double covered = std::floor((std::min(balance, 1.0e18) - lastCost) / step);
    // The smallest of three limits counted in steps past the last entry: what the balance covers,
    // what an int threshold can hold, and what keeps the final level within MaxItemLevel. The last
    // one also keeps the cast to int in range.
    const double highest = std::min({covered, std::floor(highestByInt),
                                     static_cast<double>(MaxItemLevel) - 1.0 - static_cast<double>(last)});
    // Covering the threshold of level n leads to level n + 1, hence the added one. The maximum
    // keeps rounding from ever lowering the level already reached.
    return std::max(level, static_cast<int>(static_cast<double>(last) + highest) + 1);
}

void ItemData::UpgradeToLevel(const std::string& id, int level) {
    if (Items::Item* item = FindItem(id)) UpgradeToLevel(*item, level);
}

// The owner check turns away items of another record and items released by a reload, which callers
// may still hold.
void ItemData::UpgradeToLevel(Items::Item& item, int level) {
    // The item's copy of its level is the record's (kept by every change), so no lookup by id.
    if (item._owner != this || level <= item._level) return;
    // Creates the entry if the item has never been levelled, so the saved map and the item's copy
    // end up equal.
    int& stored = _itemLevels[item.Id()];
    stored = std::min(level, MaxItemLevel);
    SetItemLevel(item, stored);
    RecalculateFlatPower();
    RecalculatePowerMultiplier();
    UpdateBestInSlot(item);
    SetDirty();
}

std::optional<std::string> ItemData::GetRandomItemId(ItemSlot slot, Enums::ItemRarity rarity) const {
    const auto rarityIndex = static_cast<std::size_t>(rarity);
    if (!_settings || rarityIndex >= _settings->itemCounts.size()) return std::nullopt;
    const int count = _settings->itemCounts[rarityIndex];
    if (count <= 0) return std::nullopt;
    // The index is drawn before the lookup, so a call that gets this far makes one draw whether
    // the id comes from the table or is composed.
    const int index = Engine::Random::Range(0, count);
    if (const auto slotIndex = static_cast<std::size_t>(slot);
        slotIndex < _itemsByRarity.size() && rarityIndex < _itemsByRarity[slotIndex].size()) {
        const auto& items = _itemsByRarity[slotIndex][rarityIndex];
        const auto at = static_cast<std::size_t>(index);
        if (at < items.size() && items[at]) return items[at]->Id();
    }
    return GetId(slot, rarity, index);
}

void ItemData::SetItemLevel(Items::Item& item, int level) {
    // The level goes first because the owned power follows from it. Every level change passes
    // through here, which keeps the cached power matched to the level.
    item._level = level;
    item._ownedPower = item.GetOwnedPower(false);
}

std::string ItemData::GetId(ItemSlot slot, Enums::ItemRarity rarity, int index) {
    return Meta::EconomyIds::GetItemId(slot, rarity, index);
}

// The order matters: old subscriptions go before new ones are made, the economy is fetched before
// AddItem reads balances, levels are clamped before items copy them, and settings supply the
// counts for the catalogue. The totals come last because they read the finished items.
void ItemData::OnEveryLoad() {
    Savable::OnEveryLoad();
    ReleaseItems();
    _economy = SaveLoadManager::GetSavable<EconomyData>();
    for (auto& [id, level] : _itemLevels) ClampLoaded(level, 0, MaxItemLevel, "_itemLevels[\"" + id + "\"]");
    LoadSettings();
    BuildCatalogue();
    // Owned ids are in catalogue order at this point, so after a load a tie for the best power
    // goes to the item created earlier; during play it goes to the one that reached the power
    // first.
    for (const auto& id : std::vector<std::string>(_ownedItems)) {
        if (const ItemPtr item = GetItem(id)) UpdateBestInSlot(*item);
    }
    RecalculateFlatPower();
    RecalculatePowerMultiplier();
    RecalculateStats();
}

void ItemData::LoadSettings() {
    _settings = ResourceManager::LoadDirect<RemoteSettings::ItemSettings>(std::string(ItemSettingsPath));
    if (!_settings) {
        Engine::Log::Error("ItemData: no item settings at " + std::string(ItemSettingsPath) +
                           "; only capes exist");
    } else if (_settings->itemUpgradeCosts.size() < 2) {
        Engine::Log::Error(
            "ItemData: the item upgrade costs need at least two entries; items stop at their last one");
    }
    // Entries are added with try_emplace, which never overwrites, so without this clear a reload
    // would keep the old settings.
    _weaponCategorySettings.clear();
    for (auto& weapon :
         ResourceManager::LoadAll<RemoteSettings::WeaponCategorySettings>(std::string(WeaponsFolder))) {
        const auto [entry, added] = _weaponCategorySettings.try_emplace(weapon->category, weapon);
        if (!added) {
            Engine::Log::Error(
                "ItemData: weapon category " + std::string(Utilities::EnumToString(weapon->category)) +
                " is declared twice under " + std::string(WeaponsFolder) + "; the first is used");
        }
    }
}

void ItemData::BuildCatalogue() {
    using Enums::ItemRarity;
    if (_settings) {
        for (ItemSlot slot : PlainSlots) {
            for (int rarity = 0; rarity < static_cast<int>(ItemRarity::count); ++rarity) {
                const auto rarityValue = static_cast<ItemRarity>(rarity);
                const auto index = static_cast<std::size_t>(rarity);
                // A rarity beyond the end of the configured counts simply gets no items.
                int count = index < _settings->itemCounts.size() ? _settings->itemCounts[index] : 0;
                // Hats have no categories, so their limit equals their own count and the check
                // below can never cut them.
                const int categories = slot == ItemSlot::Weapon      ? WeaponCategoryCount
                                       : slot == ItemSlot::Accessory ? AccessoryCategoryCount
                                                                     : count;
                // Artifact weapons are exempt, so their index may go past the category count. For
                // other weapons, a count of 12 against 9 categories would create indices 0 to 8.
                if (count > categories &&
                    !(slot == ItemSlot::Weapon && rarityValue == ItemRarity::Artifact)) {
                    Engine::Log::Error("ItemData: " + std::to_string(count) + " " +
                                       std::string(Utilities::EnumToString(rarityValue)) + " " +
                                       std::string(Utilities::EnumToString(slot)) + " items, but only " +
                                       std::to_string(categories) + " categories; the rest are left out");
                    count = categories;
                }
                for (int i = 0; i < count; ++i) {
                    if (slot == ItemSlot::Weapon) {
                        AddItem(std::make_shared<Items::Weapon>(rarityValue, i));
                    } else if (slot == ItemSlot::Accessory) {
                        AddItem(std::make_shared<Items::Accessory>(rarityValue, i));
                    } else {
                        AddItem(std::make_shared<Items::Item>(rarityValue, slot, i));
                    }
                }
            }
        }
    }
    // Placed outside the settings check, so capes are created even when the item settings fail to
    // load.
    auto capes = ResourceManager::LoadAll<RemoteSettings::CapeSettings>(std::string(CapesFolder));
    // A stable sort keeps capes of equal rarity in the order they were loaded; that order carries
    // on into GetItems and into ties.
    std::stable_sort(capes.begin(), capes.end(),
                     [](const auto& a, const auto& b) { return a->rarity < b->rarity; });
    for (const auto& cape : capes) AddItem(std::make_shared<Items::Cape>(cape));
}

void ItemData::AddItem(ItemPtr item) {
    // Duplicates are turned away before any other table is touched, so an id has one item, one
    // place in its slot list and one subscription.
    if (!_itemsDictionary.try_emplace(item->Id(), item).second) {
        Engine::Log::Error("ItemData: item " + item->Id() + " is declared twice; the first is used");
        return;
    }
    item->_owner = this;
    SetItemLevel(*item, GetItemLevel(item->Id()));
    if (const auto slot = static_cast<std::size_t>(item->Slot()),
        rarity = static_cast<std::size_t>(item->Rarity());
        slot < _itemsByRarity.size() && rarity < _itemsByRarity[slot].size()) {
        auto& items = _itemsByRarity[slot][rarity];
        const auto index = static_cast<std::size_t>(item->GetIndex());
        // Fills gaps with null: index 3 in an empty list makes four entries, the first three null.
        // GetRandomItemId therefore tests the entry before using it.
        if (items.size() <= index) items.resize(index + 1, nullptr);
        items[index] = item.get();
    }
    // May stay null when the economy has no balance for the id yet; OnItemBalanceChanged then
    // fetches it on a later event.
    item->_balance = _economy ? _economy->FindBalance(item->Id()) : nullptr;
    _itemsBySlotDictionary[item->Slot()].push_back(item);
    if (GetItemBalance(item->Id()) > 0.0 && _ownedLookup.insert(item->Id()).second) {
        _ownedItems.push_back(item->Id());
        _ownedItemPointers.push_back(item.get());
    }
    if (auto* bus = ObserverService::instance.Get()) {
        // The exact text is stored after subscribing, because ReleaseItems needs the same
        // identifier to unsubscribe.
        std::string identifier = ObserverEvent::OnEconomy::BalanceChangedFor(item->Id());
        bus->Subscribe<&ItemData::OnItemBalanceChanged>(identifier, this);
        _subscriptions.push_back(std::move(identifier));
    }
}

// Clears everything tied to the current items but keeps the saved levels and equipped ids, from
// which the next load rebuilds. The raw pointer lists must be emptied together with the
// dictionary, or they would point to destroyed items.
void ItemData::ReleaseItems() {
    if (auto* bus = ObserverService::instance.Get()) {
        for (const auto& identifier : _subscriptions)
            bus->Unsubscribe<&ItemData::OnItemBalanceChanged>(identifier, this);
    }
    _subscriptions.clear();
    // Shared references held elsewhere can outlive the catalogue, so the link back to this record
    // is cut before the items are let go.
    for (auto& [id, item] : _itemsDictionary) item->_owner = nullptr;
    _itemsDictionary.clear();
    _itemsBySlotDictionary.clear();
    _bestInSlotItemsDictionary.clear();
    _ownedItems.clear();
    _ownedLookup.clear();
    _ownedItemPointers.clear();
    for (auto& slot : _itemsByRarity) {
        for (auto& items : slot) items.clear();
    }
}

// Ownership only grows between loads: a balance that falls to zero does not remove the id from the
// owned lists. The multiplier is not recomputed because gaining an item does not equip it.
void ItemData::OnItemBalanceChanged(const std::string& id, double balance) {
    Items::Item* item = FindItem(id);
    if (item && !item->_balance && _economy) item->_balance = _economy->FindBalance(id);
    // Owning means a positive balance: a change that leaves nothing does not make the item owned.
    if (item && balance > 0.0 && _ownedLookup.insert(id).second) {
        _ownedItems.push_back(id);
        _ownedItemPointers.push_back(item);
        RecalculateFlatPower();
        UpdateBestInSlot(*item);
        if (item->Slot() == ItemSlot::Cape) RecalculateStats();
    }
    // Sent for further copies of an owned item as well, and only after the powers and stats above
    // are up to date.
    ObserverService::instance->Notify(ObserverEvent::Item::OnItemGained, id);
}

// The recorded best only ever rises, which fits levels that never fall between loads. From a best
// of 5 held by A, an item B at 5 joins as A, B; when B reaches 6, the entry becomes 6 with B
// alone.
void ItemData::UpdateBestInSlot(const Items::Item& item) {
    const double power = item.GetEquippedPower(false);
    const auto found = _bestInSlotItemsDictionary.find(item.Slot());
    if (found == _bestInSlotItemsDictionary.end()) {
        _bestInSlotItemsDictionary.emplace(item.Slot(), BestInSlotData(power, {item.Id()}));
        return;
    }
    BestInSlotData& best = found->second;
    if (best.Power < power) {
        best = BestInSlotData(power, {item.Id()});
    } else if (best.Power == power &&
               std::find(best.IdSet.begin(), best.IdSet.end(), item.Id()) == best.IdSet.end()) {
        best.IdSet.push_back(item.Id());
    }
}

// Sums afresh on each call instead of adding differences, so rounding errors do not build up. With
// a base of 100 and owned powers of 2 and 3.5 the result is 105.5; owned capes add nothing.
void ItemData::RecalculateFlatPower() {
    double power = Formulas::BaseOwnedItemFlatPower;
    for (const Items::Item* item : _ownedItemPointers) {
        if (item->Slot() != ItemSlot::Cape) power += item->_ownedPower;
    }
    _ownedPower = power;
}

// Multiplies the base by each equipped power: 0.8 with a weapon of 1.5 and a hat of 2 gives 2.4.
// An empty slot or an id without an item leaves the product unchanged.
void ItemData::RecalculatePowerMultiplier() {
    double multiplier = Formulas::BaseEquippedItemPower;
    // Every upgrade step recomputes it: the equipped ids are looked up in place, without copies.
    for (ItemSlot slot : PlainSlots) {
        const auto equipped = _equippedItems.find(slot);
        if (equipped == _equippedItems.end()) continue;
        if (const Items::Item* item = FindItem(equipped->second)) multiplier *= item->GetEquippedPower(false);
    }
    _equippedPowerMultiplier = multiplier;
}

void ItemData::RecalculateStats() {
    _stats.clear();
    for (const auto& id : _ownedItems) {
        // Casting a null pointer gives null, so unknown ids and items that are not capes are
        // skipped by the same test.
        if (const auto* cape = dynamic_cast<const Items::Cape*>(FindItem(id))) {
            const auto [stat, value] = cape->GetStat();
            // A stat seen for the first time starts at zero, and capes that share a stat add up: 5
            // and 10 give 15.
            _stats[stat] += value;
        }
    }
}

}  // namespace Mirefold::Kavo2::Meta::Savables
