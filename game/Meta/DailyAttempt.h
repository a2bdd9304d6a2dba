#pragma once

#include "RemoteSettings/TimedAttemptSettings.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace Mirefold::Kavo2::Meta {

/// A per-day allowance of uses with a least pause between two uses (advert summons, advert
/// talent draws). Saved inside the record that owns it; the owner attaches the settings and its
/// dirty marker after every load with `Initialize`. Days end at local midnight (`ServerTime`).
///
/// A clock set back is handled without gifts: the stored dates stay as they are (logged once), so
/// the uses made count until the clock has passed the day they were made in, and a set-back
/// clock and a forward one give each day's uses once.
class DailyAttempt {
public:
    /// The earliest moment the game stores: what "no use yet" reads as.
    static constexpr Utilities::DateTime MinDate{};

    int GetMaxAttempt() const;
    int GetCurrentAttempt() const { return _currentAttempt; }
    Utilities::DateTime GetLastResetDate() const { return _lastResetDate; }
    Utilities::DateTime GetLastAttemptTime() const { return _lastAttemptTime; }

    /// Attaches `setDirty` (marks the owner dirty) and `settings` (shared, read-only).
    void Initialize(std::function<void()> setDirty,
                    std::shared_ptr<const RemoteSettings::TimedAttemptSettings> settings);
    /// Starts a new day when the coming midnight has moved on since the last reset: no uses, no
    /// last use, and the owner is marked dirty.
    void TryReset();
    /// False when the day's uses are spent or the device is offline; otherwise whether more than
    /// the cooldown has passed since the last use. Does not reset the day.
    bool IsReady() const;
    /// `TryReset`, then counts one use now and marks the owner dirty.
    void IncreaseAttempt();
    /// "Toast/RefreshesIn" with the short time until the cooldown since the last use ends while
    /// uses remain today, else until the next midnight.
    std::string GetRemainingTimeString() const;

    /// The day boundary of `now`: the next local midnight, or `now` itself at exactly midnight.
    static Utilities::DateTime GetResetDate(Utilities::DateTime now);

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_lastResetDate", &DailyAttempt::_lastResetDate},
                          Field{"_currentAttempt", &DailyAttempt::_currentAttempt},
                          Field{"_lastAttemptTime", &DailyAttempt::_lastAttemptTime}};
    }

private:
    void MarkDirty() const;

    Utilities::DateTime _lastResetDate{};
    int _currentAttempt = 0;
    Utilities::DateTime _lastAttemptTime{};
    std::function<void()> _setDirty;
    std::shared_ptr<const RemoteSettings::TimedAttemptSettings> _settings;
    bool _clockWarningShown = false;
};

}  // namespace Mirefold::Kavo2::Meta
