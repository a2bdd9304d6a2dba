/*
 * Runs the login calendar on one stored time: a claim writes the coming midnight, and both the
 * next claim and the change of week wait until the day boundary has moved past it. `TryClaim`
 * advances the day and pays through the economy record, while `TryReset` starts the next week.
 * Rewards come from settings fetched on each load.
 */
#include "Meta/Savables/DailyLoginData.h"

#include "Meta/DailyAttempt.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "engine/Core/Log.h"

#include <algorithm>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {
Utilities::DateTime CurrentDayBoundary() {
    return DailyAttempt::GetResetDate(ServerTime::GetDateTime());
}
}  // namespace

bool DailyLoginData::CanClaim(int day) const {
    // Day 7 means the week is done and waits for `TryReset`; it has no rewards to claim.
    if (day != _currentDay || day < 0 || day >= MaxDays) return false;
    if (!ServerTime::IsOnline()) return false;
    // A claim on Monday stores Tuesday 00:00, which equals the boundary for the rest of Monday; on
    // Tuesday the boundary is Wednesday 00:00 and the claim opens.
    return _lastClaimTime < CurrentDayBoundary();
}

bool DailyLoginData::TryClaim(int day) {
    NoteClockBehind();
    if (!CanClaim(day)) return false;
    _lastClaimTime = CurrentDayBoundary();
    ++_currentDay;
    SetDirty();
    // The claim is already recorded here, so a listener called during `Gain` cannot claim the same
    // day again.
    if (auto* economy = SaveLoadManager::GetSavable<EconomyData>()) {
        economy->Gain(GetRewards(day));
    } else {
        Engine::Log::Error("DailyLoginData: no economy record to grant the day's rewards");
    }
    return true;
}

void DailyLoginData::TryReset() {
    if (!ServerTime::IsOnline()) return;
    NoteClockBehind();
    if (_currentDay < MaxDays || _lastClaimTime >= CurrentDayBoundary()) return;
    _currentDay = 0;
    if (_currentWeek < MaxSavedCount) ++_currentWeek;
    _lastClaimTime = DailyAttempt::MinDate;
    SetDirty();
}

void DailyLoginData::NoteClockBehind() {
    // Equal times are normal after a claim today; only a later claim time shows a clock set back.
    if (_clockWarningShown || _lastClaimTime <= CurrentDayBoundary()) return;
    Engine::Log::Warning("DailyLoginData: the clock is behind the last claim; the next day waits for it");
    _clockWarningShown = true;
}

const RemoteSettings::DailyLoginWeek* DailyLoginData::GetCurrentWeekSettings() const {
    if (!_settings || _settings->weeks.empty()) return nullptr;
    const auto count = static_cast<int>(_settings->weeks.size());
    // With 4 weeks, week 6 gives index 3.
    const int index = _currentWeek < 0 ? 0 : std::min(_currentWeek, count - 1);
    return &_settings->weeks[static_cast<std::size_t>(index)];
}

std::span<const Structs::RewardPtr> DailyLoginData::GetRewards(int day) const {
    const auto* week = GetCurrentWeekSettings();
    if (week == nullptr || day < 0 || day >= static_cast<int>(week->days.size())) return {};
    return week->days[static_cast<std::size_t>(day)].rewards;
}

void DailyLoginData::OnEveryLoad() {
    Savable::OnEveryLoad();
    // The upper bound is inclusive: lowering 7 to 6 would reopen the last day of a finished week.
    ClampLoaded(_currentDay, 0, MaxDays, "_currentDay");
    ClampLoaded(_currentWeek, 0, MaxSavedCount, "_currentWeek");
    _settings = ResourceManager::Load<RemoteSettings::DailyLoginSettings>(std::string(SettingsPath));
    if (!_settings || _settings->weeks.empty()) {
        Engine::Log::Error("DailyLoginData: no login calendar at " + std::string(SettingsPath));
    }
    TryReset();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
