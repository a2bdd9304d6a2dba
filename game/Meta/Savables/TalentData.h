#pragma once

#include "Meta/DailyAttempt.h"
#include "Meta/ITalentContribution.h"
#include "Meta/Savables/Savable.h"
#include "RemoteSettings/TalentSettings.h"
#include "RemoteSettings/TimedAttemptSettings.h"
#include "Structs/Enums/Stat.h"
#include "engine/Serialization/Fields.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Meta::Savables {

/// The talents, the game's gold sink: every draw either raises the power tier (on fixed draw
/// numbers) or raises one stat drawn by weight from the stats that can still rise, and every draw
/// adds a little flat power. Keeps the levels, the draw count and the daily allowance of advert
/// draws; registers itself with `MetaManager` as the talents' power and stat contribution while
/// it is loaded. Saved under "v1_Mirefold.Kavo2.Meta.Savables.TalentData"; loaded fifth.
class TalentData final : public Savable, public ITalentContribution {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.TalentData";
    static constexpr std::string_view SettingsPath = "RemoteConfigSettings/Features/TalentSettings";
    static constexpr std::string_view AdSettingsPath = "RemoteConfigSettings/AdSettings/TalentAdSettings";

    TalentData() = default;
    TalentData(const TalentData&) = default;
    TalentData& operator=(const TalentData&) = default;
    /// Unregisters the contribution when it is still this record's.
    ~TalentData() override;

    /// Gold price of a draw (the settings' `cost`; the default 500 without settings).
    int Cost() const;
    /// Draws made so far.
    int UpgradeCount() const { return _upgradeCount; }
    /// The gold balance covers `Cost`.
    bool CanUpgrade() const;
    /// One draw (without taking gold: the caller pays or an advert does), then counts it, reports
    /// `UpgradeXTalent` with the new count and marks the record dirty. Returns the stat that rose
    /// (`PowerMultiplier` for a tier draw), or none when nothing could rise; that draw counts too.
    std::optional<Enums::Stat> TryUpgradeRandomStat();

    /// Level of `stat`; 0 when absent. The level of `PowerMultiplier` is the power tier.
    int GetStatLevel(Enums::Stat stat) const;
    /// The stat's `TalentRarity` number from the settings; 0 (logged) for a stat they lack.
    int GetRarityIndex(Enums::Stat stat) const;
    /// False without a settings entry or with a negative `maxLevel`; else level >= `maxLevel`.
    bool IsMaxed(Enums::Stat stat) const;
    /// Level * `increasePerLevel`; 0 for a stat the settings lack.
    float GetStat(Enums::Stat stat) const override;
    /// `Formulas::GetFlatTalentPower` of the draw count; times 100 when `visual`.
    double GetFlatPower(bool visual) const;
    /// `Formulas::GetTalentPowerMultiplier` of the power tier; times 100 when `visual`.
    double GetPowerMultiplier(bool visual) const;
    double GetFlatPower() const override { return GetFlatPower(false); }
    double GetPowerMultiplier() const override { return GetPowerMultiplier(false); }

    /// When the daily allowance is ready (a new day opens it first), asks for a rewarded advert at
    /// placement "talent"; once it has paid, runs `onReward` (the screen's free draw) and then
    /// counts the day's use. Otherwise nothing.
    void TryAd(std::function<void()> onReward);
    const DailyAttempt& GetAdAttempt() const { return _dailyAttempt; }
    DailyAttempt& GetAdAttempt() { return _dailyAttempt; }
    /// The advert draw is ready now (a new day opens the day's allowance first).
    bool AnyAdAvailable();

    /// The draw pool: stats that can still rise, with their weights, in the settings' order.
    const std::vector<std::pair<Enums::Stat, int>>& GetStatWeights() const { return _statWeights; }

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_statLevels", &TalentData::_statLevels},
                          Field{"_upgradeCount", &TalentData::_upgradeCount},
                          Field{"_dailyAttempt", &TalentData::_dailyAttempt}};
    }

    /// Attaches the advert settings and starts a new day when due, loads the talent settings,
    /// rebuilds the pool and registers the talents' contribution with `MetaManager`.
    void OnEveryLoad() override;

private:
    /// One draw with u = draws made before it; see `TryUpgradeRandomStat`.
    std::optional<Enums::Stat> TryUpgradeStat();
    bool IsTierDraw(int drawsBefore) const;
    const RemoteSettings::TalentStat* FindSetting(Enums::Stat stat) const;
    void RebuildPool();
    void RemoveFromPool(Enums::Stat stat);
    void OnAdPaid(const std::function<void()>& onReward);

    std::map<Enums::Stat, int> _statLevels;
    int _upgradeCount = 0;
    DailyAttempt _dailyAttempt;
    std::shared_ptr<RemoteSettings::TalentSettings> _settings;
    std::shared_ptr<RemoteSettings::TimedAttemptSettings> _adSettings;
    std::vector<std::pair<Enums::Stat, int>> _statWeights;
    // The pool's weights alone, for the weighted draw.
    std::vector<int> _poolWeights;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
