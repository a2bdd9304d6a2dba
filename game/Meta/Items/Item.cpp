/*
 * Answers an item's questions about level, copies, power and equipping from its owning record,
 * with zero or false for most of them while `_owner` is null. The level and a pointer to the
 * balance are kept in the item itself; the rest is asked of the owner by id, level or slot.
 * Upgrade thresholds are running totals of copies, so the cost and progress of one step are
 * differences from the previous threshold.
 */
#include "Meta/Items/Item.h"

#include "Meta/Economy/EconomyIds.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/ItemData.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/Formulas.h"

namespace Mirefold::Kavo2::Meta::Items {

using Utilities::Formulas;

Item::Item(Enums::ItemRarity rarity, ItemSlot slot, int index)
    : _rarity(rarity), _slot(slot), _id(Meta::EconomyIds::GetItemId(slot, rarity, index)), _index(index) {}

int Item::GetLevel() const {
    return _owner ? _level : 0;
}

double Item::GetBalance() const {
    if (!_owner) return 0.0;
    // While the economy entry does not exist the pointer is null, and the owner looks the balance
    // up by id.
    return _balance ? *_balance : _owner->GetItemBalance(_id);
}

bool Item::CanUpgrade() const {
    if (!_owner) return false;
    const auto cost = _owner->GetUpgradeThreshold(GetLevel());
    // A level without a threshold cannot be upgraded, however large the balance is.
    return cost && GetBalance() >= *cost;
}

// With thresholds of 10 at level 1 and 30 at level 2, a level-2 item needs 30 - 10 = 20 copies.
// Level 0 has no previous threshold and subtracts 0.
int Item::GetCurrentLevelCost() const {
    if (!_owner) return 0;
    const int level = GetLevel();
    const int cost = _owner->GetUpgradeThreshold(level).value_or(0);
    const int previous = level > 0 ? _owner->GetUpgradeThreshold(level - 1).value_or(0) : 0;
    return cost - previous;
}

double Item::GetCurrentLevelBalance() const {
    if (!_owner) return 0.0;
    const int level = GetLevel();
    const int previous = level > 0 ? _owner->GetUpgradeThreshold(level - 1).value_or(0) : 0;
    return GetBalance() - previous;
}

void Item::UpgradeMax() {
    // An upgrade step changes no balance, so the level the balance reaches is found at once. Every
    // summon asks it of every owned item and most upgrade nothing: the next threshold tells at once.
    if (_owner) {
        const double balance = GetBalance();
        const auto next = _owner->GetUpgradeThreshold(_level);
        if (next && balance >= *next)
            _owner->UpgradeToLevel(*this, _owner->GetReachableLevel(_level, balance));
    }
    ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::Item::OnItemUpgraded,
                                                      _id);
}

double Item::GetOwnedPower(bool visual) const {
    // `GetLevel` gives 0 without an owner, so the `level > 0` test below also guards the use of
    // `_owner`.
    int level = GetLevel();
    // A level whose threshold the table cannot give (too short a table) counts as the first.
    if (level > 0 && !_owner->GetUpgradeThreshold(level - 1)) level = 0;
    const double power = Formulas::GetOwnedPower(
        static_cast<int>(_rarity), level, _owner ? _owner->GetItemUpgradeCosts() : std::span<const int>{});
    return visual ? power * Formulas::VisualFlatPowerFactor : power;
}

double Item::GetEquippedPower(bool visual) const {
    const double power = Formulas::GetEquippedPower(static_cast<int>(_rarity), GetLevel());
    return visual ? power * Formulas::VisualPowerMultiplierFactor - 100.0 : power;
}

bool Item::IsEquipped() const {
    if (!_owner) return false;
    const auto equipped = _owner->GetEquippedItemId(_slot);
    return equipped && *equipped == _id;
}

bool Item::IsOwned() const {
    return _owner && _owner->IsItemOwned(_id);
}

std::string Item::GetSprite() const {
    return "Items/" + _id;
}

std::string Item::GetAltSprite() const {
    std::string alternative = GetSprite() + "_Alt";
    if (ResourceManager::CanResolve(ResourceManager::Picture, alternative)) return alternative;
    return GetSprite();
}

}  // namespace Mirefold::Kavo2::Meta::Items
