#pragma once

#include "RemoteSettings/TimedAttemptSettings.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <functional>
#include <memory>
#include <tuple>

namespace Mirefold::Kavo2::Meta {

/// An attempt counter that refills one attempt per cooldown up to a maximum (rewarded adverts).
/// Saved inside the record that owns it; the owner attaches the settings and its dirty marker
/// after every load with `Initialize`, before anything else touches the counter. Regaining uses
/// `ServerTime` and stops while the device is offline.
///
/// A clock set back (the last gain lies in the future) regains nothing until it has caught up with
/// the last gain again, which stays as it was (logged once): no attempt is handed out twice.
class TimedAttempt {
public:
    TimedAttempt() = default;
    virtual ~TimedAttempt() = default;
    TimedAttempt(const TimedAttempt&) = default;
    TimedAttempt& operator=(const TimedAttempt&) = default;

    /// Attaches `settings` (shared, read-only) and `setDirty` (marks the owner dirty). On a
    /// `firstTime` load fills the counter and starts its clock now; otherwise regains what the
    /// elapsed time gives. Then cuts the count down to the maximum (the settings may have lowered it).
    void Initialize(bool firstTime, std::function<void()> setDirty,
                    std::shared_ptr<const RemoteSettings::TimedAttemptSettings> settings);

    /// Regains one attempt per whole cooldown elapsed since the last gain (all of them at once
    /// when the cooldown is 0); notifies "TimedAttempt_OnAttemptGained" when any was gained.
    void CheckAttempts();
    /// `CheckAttempts`, then whether an attempt is left.
    bool IsAvailable();
    /// `CheckAttempts`, then spends one attempt and notifies "TimedAttempt_OnAttemptSpend"; with
    /// none left shows the waiting toast (time to the next attempt, or no connection) and fails.
    bool TrySpendAttempt();

    int GetCurrentAttempts() const { return _currentAttempts; }
    int GetMaxAttempts() const;
    /// Seconds to regain one attempt.
    int GetCooldown() const;
    Utilities::DateTime GetLastAttemptGainTime() const { return _lastAttemptGainTime; }

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentAttempts", &TimedAttempt::_currentAttempts},
                          Field{"_lastAttemptGainTime", &TimedAttempt::_lastAttemptGainTime}};
    }

private:
    void GainAttempts(int count);
    void SpendAttempt();
    void ShowWaitingToast() const;
    void MarkDirty() const;

    std::shared_ptr<const RemoteSettings::TimedAttemptSettings> _settings;
    std::function<void()> _setDirty;
    int _currentAttempts = 0;
    Utilities::DateTime _lastAttemptGainTime{};
    // The set-back clock is reported once per counter, not on every check.
    bool _clockWarningShown = false;
};

}  // namespace Mirefold::Kavo2::Meta
