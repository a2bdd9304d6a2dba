/*
 * Counts the uses made in a day and spaces them by a cooldown, with the stored reset date marking
 * the midnight that ends the day. IsReady and GetRemainingTimeString only read the state, so
 * TryReset has to run before them or yesterday's uses still count. Initialize comes first, because
 * without settings the allowance is zero.
 */
#include "Meta/DailyAttempt.h"

#include "Meta/Savables/Savable.h"
#include "Meta/ServerTime.h"
#include "Utility/Language.h"
#include "Utility/Math.h"
#include "engine/Core/Log.h"

namespace Mirefold::Kavo2::Meta {

int DailyAttempt::GetMaxAttempt() const {
    return _settings ? _settings->maxAttempt : 0;
}

void DailyAttempt::MarkDirty() const {
    if (_setDirty) _setDirty();
}

void DailyAttempt::Initialize(std::function<void()> setDirty,
                              std::shared_ptr<const RemoteSettings::TimedAttemptSettings> settings) {
    _setDirty = std::move(setDirty);
    _settings = std::move(settings);
    if (!Savables::Savable::ClampSavedValue(_currentAttempt, 0, Savables::Savable::MaxSavedCount,
                                            "daily attempts' _currentAttempt"))
        MarkDirty();
}

Utilities::DateTime DailyAttempt::GetResetDate(Utilities::DateTime now) {
    const auto midnight = std::chrono::floor<std::chrono::days>(now);
    // Exactly midnight still belongs to the day before: 15:00 on the 3rd and 00:00 on the 4th both
    // give 00:00 on the 4th.
    return midnight == now ? now : Utilities::DateTime{midnight + std::chrono::days{1}};
}

void DailyAttempt::TryReset() {
    const Utilities::DateTime now = ServerTime::GetDateTime();
    const Utilities::DateTime resetDate = GetResetDate(now);
    if ((_lastResetDate > resetDate || _lastAttemptTime > now) && !_clockWarningShown) {
        // The clock was set back: the stored dates stay, so the uses made count until the day
        // they were made in is over, however the clock goes back and forth.
        Engine::Log::Warning(
            "Daily attempts: the clock is behind the stored dates; the day's uses wait for it");
        _clockWarningShown = true;
    }
    // True both later on the same day and with the clock set back to an earlier one, so neither
    // clears the count.
    if (_lastResetDate >= resetDate) return;
    _currentAttempt = 0;
    _lastAttemptTime = MinDate;
    _lastResetDate = resetDate;
    MarkDirty();
}

bool DailyAttempt::IsReady() const {
    if (_currentAttempt >= GetMaxAttempt() || !ServerTime::IsOnline()) return false;
    const double sinceLastUse =
        std::chrono::duration<double>(ServerTime::GetDateTime() - _lastAttemptTime).count();
    // The comparison is strict: with a cooldown of 30, exactly 30 seconds is still too early.
    return sinceLastUse > (_settings ? _settings->cooldown : 0);
}

void DailyAttempt::IncreaseAttempt() {
    // Has to run before the count goes up, or the next reset could wipe out a use made today. The
    // limit is not checked here, so callers need to ask IsReady first.
    TryReset();
    ++_currentAttempt;
    _lastAttemptTime = ServerTime::GetDateTime();
    MarkDirty();
}

std::string DailyAttempt::GetRemainingTimeString() const {
    const Utilities::DateTime now = ServerTime::GetDateTime();
    double seconds = 0.0;
    if (_currentAttempt < GetMaxAttempt()) {
        seconds = Utilities::Math::RemainingTime(_lastAttemptTime, now,
                                                 static_cast<float>(_settings ? _settings->cooldown : 0))
                      .count();
    } else {
        seconds = std::chrono::duration<double>(GetResetDate(now) - now).count();
    }
    return Utilities::Language::GetShortRefreshesInString(seconds);
}

}  // namespace Mirefold::Kavo2::Meta
