#pragma once

#include "Meta/Savables/Savable.h"
#include "RemoteSettings/DailyLoginSettings.h"
#include "Structs/Reward.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <span>
#include <string_view>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The seven-day login calendar: each calendar day (local midnight to midnight, `ServerTime`) the
/// player may claim the next day of the current week, one day at a time; a missed day loses
/// nothing. After the seventh claim the next calendar day starts the next week; past the
/// calendar's weeks its last week repeats. Nothing can be claimed while the device is offline.
/// Saved under "v1_Mirefold.Kavo2.Meta.Savables.DailyLoginData"; loaded sixth.
///
/// A clock set back is handled as the daily attempts handle it: the claim time stays as it is, so
/// a day claimed is not claimed again by setting the clock back and forward.
class DailyLoginData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.DailyLoginData";
    static constexpr std::string_view SettingsPath =
        "RemoteConfigSettings/Features/SubFeatures/DailyLoginSettings";
    /// Days per week.
    static constexpr int MaxDays = 7;

    int GetCurrentDay() const { return _currentDay; }
    int GetCurrentWeek() const { return _currentWeek; }
    Utilities::DateTime GetLastClaimTime() const { return _lastClaimTime; }

    /// `day` is the current day of the week (0..6), the device is online and the last claim was
    /// made before the current day began.
    bool CanClaim(int day) const;
    bool CanClaim() const { return CanClaim(_currentDay); }
    /// `day` lies before the current day.
    bool IsClaimed(int day) const { return day < _currentDay; }
    /// When `CanClaim(day)`: grants the day's rewards (with the reward display), stores the coming
    /// midnight as the claim time, moves to the next day, marks the record dirty and succeeds.
    bool TryClaim(int day);
    /// After the seventh claim, once a new calendar day has begun: day 0 of the next week. Runs on
    /// every load and when the calendar screen opens; nothing while offline.
    void TryReset();
    /// The rewards of `day` of the current week; empty for a day the calendar lacks. Valid while
    /// the settings are not overwritten.
    std::span<const Structs::RewardPtr> GetRewards(int day) const;
    /// The current week of the calendar: its entry at the current week, or the last one past the
    /// end; null without weeks.
    const RemoteSettings::DailyLoginWeek* GetCurrentWeekSettings() const;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentDay", &DailyLoginData::_currentDay},
                          Field{"_currentWeek", &DailyLoginData::_currentWeek},
                          Field{"_lastClaimTime", &DailyLoginData::_lastClaimTime}};
    }

    /// Loads the calendar, then `TryReset`.
    void OnEveryLoad() override;

private:
    /// Logs once that the clock is behind the claim time (a clock set back); the claim time stays.
    void NoteClockBehind();

    int _currentDay = 0;
    int _currentWeek = 0;
    Utilities::DateTime _lastClaimTime{};
    std::shared_ptr<RemoteSettings::DailyLoginSettings> _settings;
    bool _clockWarningShown = false;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
