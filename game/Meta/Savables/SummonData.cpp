/*
 * Performs item summons in batches and keeps the totals per type that steer them. The small, large
 * and advert summons all end in `Summon`, which draws a rarity from the running total, grants an
 * item through the economy record and raises the total for the next draw. An advert summon runs in
 * two halves: `SummonWithAd` checks the daily allowance and asks for the advert, and
 * `OnAdSummonPaid` counts and summons once it pays. `OnEveryLoad` bounds the stored counts and
 * connects the allowances to their settings.
 */
#include "Meta/Savables/SummonData.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/Items/ItemSlot.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/StatisticsData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/Summon/SummonOdds.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Structs/Enums/ItemRarity.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {
/// A rewarded advert without attempt accounting (the record guards its own daily allowance);
/// nothing without the advert service.
void ShowRewardedAdvert(std::function<void()> onSuccess, const std::string& placement) {
    if (auto* ads = AdManager::instance.Get()) ads->TryShowRewarded(std::move(onSuccess), placement);
}
}  // namespace

using Enums::ObjectiveType;
using Enums::SummonType;
using Utilities::Formulas;

namespace {

constexpr SummonType SummonTypes[] = {SummonType::Weapon, SummonType::Hat, SummonType::Accessory};

// Looks up without inserting, unlike `operator[]`, so a question never adds an entry to a saved
// map.
int ValueOr0(const std::map<SummonType, int>& map, SummonType type) {
    const auto found = map.find(type);
    return found == map.end() ? 0 : found->second;
}

ItemSlot SlotOf(SummonType type) {
    switch (type) {
        case SummonType::Weapon:
            return ItemSlot::Weapon;
        case SummonType::Hat:
            return ItemSlot::Hat;
        case SummonType::Accessory:
            return ItemSlot::Accessory;
        default:
            throw std::invalid_argument("SummonData: summon type " + std::to_string(static_cast<int>(type)) +
                                        " summons into no item slot");
    }
}

// Accessory takes the default branch; a type without a slot has already thrown in `SlotOf`, which
// `Summon` calls first.
ObjectiveType ObjectiveOf(SummonType type) {
    switch (type) {
        case SummonType::Weapon:
            return ObjectiveType::SummonXWeapon;
        case SummonType::Hat:
            return ObjectiveType::SummonXHat;
        default:
            return ObjectiveType::SummonXAccessory;
    }
}

}  // namespace

void SummonData::SummonMin(SummonType type, bool autoEquip) {
    Summon(Formulas::MinSummonCount, type, autoEquip);
}

void SummonData::SummonMax(SummonType type, bool autoEquip) {
    Summon(Formulas::MaxSummonCount, type, autoEquip);
}

void SummonData::Summon(int count, SummonType type, bool autoEquip) {
    // Resolved before anything changes, so a type without a slot throws with its item total
    // untouched.
    const ItemSlot slot = SlotOf(type);
    auto* items = SaveLoadManager::GetSavable<ItemData>();
    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    // Both records are needed before the first draw; returning here leaves the total and the
    // statistics as they were.
    if (items == nullptr || economy == nullptr) {
        Engine::Log::Error("SummonData: no item or economy record to summon into");
        return;
    }

    // `operator[]` starts a type at 0 on its first summon. The reference lets each draw below see
    // the items counted before it.
    int& total = _totalItemCount[type];
    for (int i = 0; i < count; ++i) {
        // A batch of 11 that starts at a total of 95 draws with 95, 96 and so on up to 105.
        const int rarity = Summon::SummonOdds::DrawRarity(total);
        if (rarity >= 0) {
            if (const auto id = items->GetRandomItemId(slot, static_cast<Enums::ItemRarity>(rarity))) {
                economy->Gain(*id, 1.0, true);
            } else {
                Engine::Log::Error(
                    std::string("SummonData: no ") +
                    std::string(Utilities::EnumToString(static_cast<Enums::ItemRarity>(rarity))) +
                    " items of the " + std::string(Utilities::EnumToString(slot)) + " slot to summon");
            }
        }
        // Counts the draw even when it granted no item, so the total moves by the batch size until
        // it reaches the cap.
        if (total < MaxSavedCount) ++total;
    }
    // One batch is one summon in the statistics, whatever its number of items.
    if (auto* statistics = SaveLoadManager::GetSavable<StatisticsData>()) statistics->CountSummon();

    if (autoEquip) {
        // Upgrades run first, so the choice of the best items sees their upgraded state.
        items->UpgradeAll();
        items->EquipBestInSlotItems();
    }
    // Reports the type's running total, not the batch: 11 items on top of 20 report 31.
    Objective::ObjectiveReport::GainProgress(ObjectiveOf(type), total);
    SetDirty();
}

void SummonData::SummonWithAd(SummonType type, bool autoEquip) {
    const auto found = _dailyAdAttempts.find(type);
    if (found == _dailyAdAttempts.end()) return;
    found->second.TryReset();
    if (!found->second.IsReady()) return;
    // The advert may pay after a reload; the payment goes to the record loaded then.
    ShowRewardedAdvert(
        [type, autoEquip] {
            // The callback captures no `this`, since the record that asked may be gone when the
            // advert pays.
            if (auto* summons = SaveLoadManager::GetSavable<SummonData>())
                summons->OnAdSummonPaid(type, autoEquip);
        },
        GetAdPlacement(type));
}

void SummonData::OnAdSummonPaid(SummonType type, bool autoEquip) {
    // The batch size comes from the count before this advert, so it matches what `GetAdCount`
    // gave: with 3 adverts made, the count becomes 4 and 3 + 11 = 14 items are summoned.
    const int before = ValueOr0(_adCount, type);
    // Capping before the addition keeps the result at or below `MaxSavedCount`.
    _adCount[type] = std::min(before, MaxSavedCount - 1) + 1;
    // From 24 earlier adverts on, the size stays at 35.
    Summon(std::clamp(before + Formulas::MinSummonCount, Formulas::MinSummonCount, Formulas::MaxSummonCount),
           type, autoEquip);
    ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::OnSummon::WithAd);
    if (const auto found = _dailyAdAttempts.find(type); found != _dailyAdAttempts.end()) {
        // The day's use is counted only here, after payment, so an advert that never pays costs no
        // attempt.
        found->second.IncreaseAttempt();
    }
}

int SummonData::GetAdCount(SummonType type) const {
    return std::clamp(ValueOr0(_adCount, type) + Formulas::MinSummonCount, Formulas::MinSummonCount,
                      Formulas::MaxSummonCount);
}

const DailyAttempt* SummonData::GetAdAttempt(SummonType type) const {
    // The pointer leads into this record's own map, so it must not be kept beyond the record.
    const auto found = _dailyAdAttempts.find(type);
    return found == _dailyAdAttempts.end() ? nullptr : &found->second;
}

DailyAttempt* SummonData::GetAdAttempt(SummonType type) {
    const auto found = _dailyAdAttempts.find(type);
    return found == _dailyAdAttempts.end() ? nullptr : &found->second;
}

bool SummonData::AnyAdAvailable() {
    bool any = false;
    for (auto& [type, attempt] : _dailyAdAttempts) {
        // Runs for every type, with no early exit, so all allowances are brought up to date even
        // after a ready one is found.
        attempt.TryReset();
        any = any || attempt.IsReady();
    }
    return any;
}

int SummonData::GetTotalItemCount(SummonType type) const {
    return ValueOr0(_totalItemCount, type);
}

int SummonData::GetAdSummonCount(SummonType type) const {
    return ValueOr0(_adCount, type);
}

std::string SummonData::GetAdPlacement(SummonType type) {
    return "summon_" + std::string(Utilities::EnumToString(type));
}

void SummonData::OnFirstLoad() {
    for (const SummonType type : SummonTypes) _dailyAdAttempts.try_emplace(type);
}

void SummonData::OnEveryLoad() {
    Savable::OnEveryLoad();
    // Both count maps share this loop; comparing the pointer picks the field name for the log.
    for (auto* counts : {&_totalItemCount, &_adCount}) {
        const char* field = counts == &_totalItemCount ? "_totalItemCount" : "_adCount";
        for (auto& [type, count] : *counts) {
            ClampLoaded(count, 0, MaxSavedCount,
                        std::string(field) + "[" + std::string(Utilities::EnumToString(type)) + "]");
        }
    }
    _adSettings = ResourceManager::Load<RemoteSettings::TimedAttemptSettings>(std::string(AdSettingsPath));
    if (!_adSettings) Engine::Log::Error("SummonData: no advert settings at " + std::string(AdSettingsPath));
    for (auto& [type, attempt] : _dailyAdAttempts) {
        // The allowance reports its changes through this callback, so the record gets saved.
        // Capturing `this` holds because the record owns the allowance. Settings are attached
        // before the day is checked.
        attempt.Initialize([this] { SetDirty(); }, _adSettings);
        attempt.TryReset();
    }
}

}  // namespace Mirefold::Kavo2::Meta::Savables
