/*
 * Keeps the count of attempts between zero and the configured maximum, turning elapsed server time
 * into regained attempts. Nothing ticks in the background: a query or a spend first runs the
 * catch-up, which reads the stored gain time and credits the whole cooldowns that have passed. The
 * count and the gain time work as a pair, the latter marking where the running cooldown began.
 * Count changes mark the owner dirty before observers are notified.
 */
#include "Meta/TimedAttempt.h"

#include "Meta/Savables/Savable.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/Language.h"
#include "Utility/Math.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Meta {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

int TimedAttempt::GetMaxAttempts() const {
    return _settings ? _settings->maxAttempt : 0;
}

int TimedAttempt::GetCooldown() const {
    return _settings ? _settings->cooldown : 0;
}

void TimedAttempt::MarkDirty() const {
    if (_setDirty) _setDirty();
}

void TimedAttempt::Initialize(bool firstTime, std::function<void()> setDirty,
                              std::shared_ptr<const RemoteSettings::TimedAttemptSettings> settings) {
    _settings = std::move(settings);
    _setDirty = std::move(setDirty);
    if (!Savables::Savable::ClampSavedValue(_currentAttempts, 0, Savables::Savable::MaxSavedCount,
                                            "timed attempts' _currentAttempts"))
        MarkDirty();
    // A first load overwrites the count with the maximum; any other load credits the time spent
    // away, which needs the settings attached above.
    if (firstTime) {
        _currentAttempts = GetMaxAttempts();
        _lastAttemptGainTime = ServerTime::GetDateTime();
    } else {
        CheckAttempts();
    }
    if (_currentAttempts > GetMaxAttempts()) {
        _currentAttempts = GetMaxAttempts();
        MarkDirty();
    }
}

void TimedAttempt::CheckAttempts() {
    const int cooldown = GetCooldown();
    const int maxAttempts = GetMaxAttempts();
    // Handled before the division below, and before the online check, so a zero cooldown refills
    // even offline.
    if (cooldown == 0) {
        GainAttempts(maxAttempts);
        return;
    }
    if (!ServerTime::IsOnline()) return;
    const Utilities::DateTime now = ServerTime::GetDateTime();
    if (_lastAttemptGainTime > now) {
        // The clock was set back: no time has passed yet, and the gain time stays, so setting the
        // clock forward again regains only what the real time gives.
        if (!_clockWarningShown) {
            Engine::Log::Warning("Attempts: the clock is behind the last attempt gain; attempts wait for it");
            _clockWarningShown = true;
        }
        return;
    }
    // With a cooldown of 300, a maximum of 5 and 1 attempt left, 700 elapsed seconds give
    // trunc(2.33) = 2 steps: the count becomes 3 and the gain time moves by 600, leaving 100
    // seconds counted towards the next attempt.
    const double elapsed = std::chrono::duration<double>(now - _lastAttemptGainTime).count();
    // More steps than the counter can hold change nothing, and keep the count within int.
    const double steps =
        std::min(std::trunc(elapsed / cooldown), static_cast<double>(std::max(maxAttempts, 0)));
    const int k = static_cast<int>(steps);
    if (k <= 0) return;
    GainAttempts(k);
    if (_currentAttempts < maxAttempts) {
        _lastAttemptGainTime += std::chrono::duration_cast<Utilities::DateTime::duration>(
            std::chrono::seconds{static_cast<long long>(cooldown) * k});
    } else {
        // A full counter has no cooldown running, so the leftover time is dropped.
        _lastAttemptGainTime = now;
    }
}

bool TimedAttempt::IsAvailable() {
    CheckAttempts();
    return _currentAttempts > 0;
}

bool TimedAttempt::TrySpendAttempt() {
    CheckAttempts();
    if (_currentAttempts > 0) {
        SpendAttempt();
        return true;
    }
    ShowWaitingToast();
    return false;
}

// Adds no more than the room left, so a full counter stays silent: no dirty mark, no event.
void TimedAttempt::GainAttempts(int count) {
    const int gained = std::min(count, GetMaxAttempts() - _currentAttempts);
    if (gained <= 0) return;
    _currentAttempts += gained;
    MarkDirty();
    ObserverService::instance->Notify(ObserverEvent::TimedAttempt::OnAttemptGained);
}

void TimedAttempt::SpendAttempt() {
    // Spending from a full counter starts the cooldown, so this must test the count before the
    // decrement. Below the maximum a cooldown is already running and keeps its start.
    if (_currentAttempts >= GetMaxAttempts()) _lastAttemptGainTime = ServerTime::GetDateTime();
    --_currentAttempts;
    MarkDirty();
    ObserverService::instance->Notify(ObserverEvent::TimedAttempt::OnAttemptSpend);
}

void TimedAttempt::ShowWaitingToast() const {
    std::string text;
    if (ServerTime::IsOnline()) {
        const auto remaining = Utilities::Math::RemainingTime(_lastAttemptGainTime, ServerTime::GetDateTime(),
                                                              static_cast<float>(GetCooldown()));
        text = Utilities::Language::GetShortRefreshesInString(remaining.count());
    } else {
        text = Utilities::Language::GetString("Toast/NoConnection");
    }
    ObserverService::instance->Notify(ObserverEvent::UI::OnToast, text);
}

}  // namespace Mirefold::Kavo2::Meta
