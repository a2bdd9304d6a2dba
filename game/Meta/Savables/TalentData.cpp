/*
 * Raises talent stats by random draws and answers what the reached levels are worth.
 * `TryUpgradeRandomStat` counts each draw; `TryUpgradeStat` either raises the power multiplier on
 * a tier draw or picks a stat by weight from the pool. The pool is a pair of parallel lists,
 * filled by `RebuildPool` and shortened by `RemoveFromPool`. `OnEveryLoad` has to run before any
 * draw: it bounds the levels, fetches the settings, builds the pool and registers the record with
 * `MetaManager`, and the destructor withdraws it.
 */
#include "Meta/Savables/TalentData.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/MetaManager.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "Utility/Math.h"
#include "engine/Core/Log.h"

#include <algorithm>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {
/// A rewarded advert without attempt accounting (the record guards its own daily allowance);
/// nothing without the advert service.
void ShowTalentAdvert(std::function<void()> onSuccess, const std::string& placement) {
    if (auto* ads = AdManager::instance.Get()) ads->TryShowRewarded(std::move(onSuccess), placement);
}
}  // namespace

using Enums::Stat;
using Utilities::Formulas;

TalentData::~TalentData() {
    // Clears the registration only if it is still this record's; a newly loaded record may have
    // registered already and must stay.
    if (MetaManager::GetTalentContribution() == this) MetaManager::SetTalentContribution(nullptr);
}

int TalentData::Cost() const {
    // Without loaded settings the price is the default of a fresh `TalentSettings`.
    return _settings ? _settings->cost : RemoteSettings::TalentSettings{}.cost;
}

bool TalentData::CanUpgrade() const {
    const auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    // Only compares, and an exact balance is enough; no gold is taken here or in
    // `TryUpgradeRandomStat`.
    return economy != nullptr && economy->GetBalance(EconomyID::Currency::Gold) >= Cost();
}

std::optional<Stat> TalentData::TryUpgradeRandomStat() {
    // Draws before counting, because `IsTierDraw` expects the number of earlier draws. The count
    // then rises even when no stat did, so the tier schedule and the objective follow draws, not
    // raised levels.
    const std::optional<Stat> raised = TryUpgradeStat();
    if (_upgradeCount < MaxSavedCount) ++_upgradeCount;
    Objective::ObjectiveReport::GainProgress(Enums::ObjectiveType::UpgradeXTalent, _upgradeCount);
    SetDirty();
    return raised;
}

bool TalentData::IsTierDraw(int drawsBefore) const {
    if (!_settings || _settings->tierIncreaseLevels.empty()) return false;
    const auto& levels = _settings->tierIncreaseLevels;
    // `drawsBefore + 1` is the number of the draw being made. With levels 5 and 10, draws 5 and 10
    // are tier draws; past the list the remainder is 0 at 14, 18 and 22 earlier draws, so draws
    // 15, 19 and 23 follow.
    if (std::find(levels.begin(), levels.end(), drawsBefore + 1) != levels.end()) return true;
    // Takes the final entry as the highest, so the list has to be in ascending order.
    const int last = levels.back();
    return drawsBefore > last && (drawsBefore - last) % 4 == 0;
}

std::optional<Stat> TalentData::TryUpgradeStat() {
    if (IsTierDraw(_upgradeCount)) {
        ++_statLevels[Stat::PowerMultiplier];
        return Stat::PowerMultiplier;
    }
    // The index is drawn from `_poolWeights` but read from `_statWeights`, so both lists must keep
    // the same order and length. A negative index means nothing was picked.
    const int index = Utilities::Math::GetWeightedRandom(std::span<const int>(_poolWeights));
    if (index < 0) return std::nullopt;
    const Stat stat = _statWeights[static_cast<std::size_t>(index)].first;
    const auto* setting = FindSetting(stat);
    if (setting == nullptr) return std::nullopt;

    int& level = _statLevels[stat];
    // A negative `maxLevel` means the stat has no limit.
    const bool limited = setting->maxLevel >= 0;
    if (limited && level >= setting->maxLevel) {
        // Only a pool built before the limit was lowered can get here; the stat leaves it now.
        RemoveFromPool(stat);
        return std::nullopt;
    }
    ++level;
    // A stat leaves the pool on the draw that brings it to its limit, its first level included,
    // so no later paid draw is spent on it for nothing.
    if (limited && level >= setting->maxLevel) RemoveFromPool(stat);
    return stat;
}

int TalentData::GetStatLevel(Stat stat) const {
    const auto found = _statLevels.find(stat);
    return found == _statLevels.end() ? 0 : found->second;
}

const RemoteSettings::TalentStat* TalentData::FindSetting(Stat stat) const {
    // The pointer leads into `_settings` and holds only as long as those settings do.
    if (!_settings) return nullptr;
    const auto found = _settings->stats.find(stat);
    return found == _settings->stats.end() ? nullptr : &found->second;
}

int TalentData::GetRarityIndex(Stat stat) const {
    if (const auto* setting = FindSetting(stat)) return static_cast<int>(setting->rarity);
    Engine::Log::Error("TalentData: the talent settings have no entry for " +
                       std::string(Utilities::EnumToString(stat)));
    return 0;
}

bool TalentData::IsMaxed(Stat stat) const {
    const auto* setting = FindSetting(stat);
    // A stat without an entry or without a limit never counts as maxed.
    if (setting == nullptr || setting->maxLevel < 0) return false;
    return GetStatLevel(stat) >= setting->maxLevel;
}

float TalentData::GetStat(Stat stat) const {
    const auto* setting = FindSetting(stat);
    // Linear in the level: level 4 with 0.5 per level gives 2.0, and a stat without an entry gives
    // 0.
    return setting == nullptr ? 0.0f : static_cast<float>(GetStatLevel(stat)) * setting->increasePerLevel;
}

double TalentData::GetFlatPower(bool visual) const {
    // Follows the number of draws, not the stat levels, so a draw that raised nothing still counts
    // here.
    const double power = Formulas::GetFlatTalentPower(_upgradeCount);
    return visual ? power * Formulas::VisualFlatPowerFactor : power;
}

double TalentData::GetPowerMultiplier(bool visual) const {
    const double multiplier =
        Formulas::GetTalentPowerMultiplier(std::max(GetStatLevel(Stat::PowerMultiplier), 0));
    return visual ? multiplier * Formulas::VisualPowerMultiplierFactor : multiplier;
}

void TalentData::TryAd(std::function<void()> onReward) {
    _dailyAttempt.TryReset();
    if (!_dailyAttempt.IsReady()) return;
    // The advert may pay after a reload; the use is counted on the record loaded then.
    ShowTalentAdvert(
        [onReward = std::move(onReward)] {
            if (auto* talents = SaveLoadManager::GetSavable<TalentData>()) talents->OnAdPaid(onReward);
        },
        "talent");
}

void TalentData::OnAdPaid(const std::function<void()>& onReward) {
    // An empty `std::function` would throw when called, hence the test. The day's use is counted
    // with or without a reward callback.
    if (onReward) onReward();
    _dailyAttempt.IncreaseAttempt();
}

bool TalentData::AnyAdAvailable() {
    _dailyAttempt.TryReset();
    return _dailyAttempt.IsReady();
}

void TalentData::RebuildPool() {
    _statWeights.clear();
    _poolWeights.clear();
    if (!_settings) return;
    const auto add = [this](Stat stat) {
        const auto* setting = FindSetting(stat);
        // Reads the loaded levels, so they must be bounded before the pool is built.
        if (setting == nullptr || IsMaxed(stat)) return;
        // The two passes below can offer the same stat twice; a second entry would double its
        // chance.
        const bool listed = std::any_of(_statWeights.begin(), _statWeights.end(),
                                        [stat](const auto& entry) { return entry.first == stat; });
        if (listed) return;
        _statWeights.emplace_back(stat, setting->weight);
        _poolWeights.push_back(setting->weight);
    };
    // The stored order of the entries is the draw order, so a seeded draw picks the same stat
    // whatever the map's order; settings built in code without stored pairs use the map's.
    for (const auto& pair : _settings->stats.pairs) {
        // A key that names no `Stat` is skipped.
        if (const auto stat = Utilities::ParseEnum<Stat>(pair.key)) add(*stat);
    }
    for (const auto& [stat, setting] : _settings->stats) add(stat);
}

void TalentData::RemoveFromPool(Stat stat) {
    for (std::size_t i = 0; i < _statWeights.size(); ++i) {
        if (_statWeights[i].first != stat) continue;
        // Both lists lose the same index, which keeps them parallel. Each stat is listed once, so
        // the search can stop here.
        _statWeights.erase(_statWeights.begin() + static_cast<std::ptrdiff_t>(i));
        _poolWeights.erase(_poolWeights.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void TalentData::OnEveryLoad() {
    Savable::OnEveryLoad();
    // Bounds the stored values before the steps below use them: a negative level would pass the
    // limit check in `IsMaxed`.
    ClampLoaded(_upgradeCount, 0, MaxSavedCount, "_upgradeCount");
    for (auto& [stat, level] : _statLevels) {
        ClampLoaded(level, 0, MaxSavedCount,
                    "_statLevels[" + std::string(Utilities::EnumToString(stat)) + "]");
    }
    _adSettings = ResourceManager::Load<RemoteSettings::TimedAttemptSettings>(std::string(AdSettingsPath));
    if (!_adSettings) Engine::Log::Error("TalentData: no advert settings at " + std::string(AdSettingsPath));
    _dailyAttempt.Initialize([this] { SetDirty(); }, _adSettings);
    _dailyAttempt.TryReset();

    _settings = ResourceManager::Load<RemoteSettings::TalentSettings>(std::string(SettingsPath));
    if (!_settings) Engine::Log::Error("TalentData: no talent settings at " + std::string(SettingsPath));
    // Comes after both the levels and the settings are in place. Without settings the pool stays
    // empty.
    RebuildPool();
    // Registered last, so `MetaManager` gets a record whose levels, settings and pool are ready.
    MetaManager::SetTalentContribution(this);
}

}  // namespace Mirefold::Kavo2::Meta::Savables
