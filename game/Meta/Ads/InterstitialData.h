#pragma once

#include "Meta/Ads/InterstitialType.h"
#include "RemoteSettings/InterstitialSettings.h"
#include "Utility/DateTime.h"
#include "engine/Serialization/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace Mirefold::Kavo2::Meta {

/// The frequency rule of one interstitial type: an interstitial is due on every `cdCount`-th
/// occasion, or earlier once `cdMinutes` have passed since the last one (the time part only while
/// online). Only the count of skipped occasions is saved; the last time one was seen starts
/// afresh at every launch. Saved inside `AdData`, which sets it up after every load.
class InterstitialData {
public:
    static constexpr const char* SettingsPathFormat = "RemoteConfigSettings/AdSettings/Interstitial/{0}Int";
    static constexpr const char* DefaultSettingsPath =
        "RemoteConfigSettings/AdSettings/Interstitial/DefaultInt";

    /// Loads the settings of `type` (above; none found is logged and the rule never shows),
    /// keeps `setDirty` (marks the owning record dirty) and sets the last seen time to now.
    void Initialize(InterstitialType type, std::function<void()> setDirty);
    /// Restarts the rule: no skipped occasion, last seen now.
    void Reset();
    /// One occasion: whether an interstitial is to be shown now. A due occasion restarts the rule,
    /// any other adds one skipped occasion; either marks the record dirty. A disabled rule counts
    /// and restarts the same way but never shows. False without settings.
    bool TryShow();

    int GetCurrentCount() const { return _currentCount; }
    Utilities::DateTime GetLastSeenTime() const { return _lastSeenTime; }
    const RemoteSettings::InterstitialSettings* GetSettings() const { return _settings.get(); }

    /// "RemoteConfigSettings/AdSettings/Interstitial/EndgameInt" for `Endgame`.
    static std::string GetSettingsPath(InterstitialType type);

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentCount", &InterstitialData::_currentCount}};
    }

private:
    void MarkDirty() const;

    std::shared_ptr<const RemoteSettings::InterstitialSettings> _settings;
    std::function<void()> _setDirty;
    int _currentCount = 0;
    Utilities::DateTime _lastSeenTime{};
};

}  // namespace Mirefold::Kavo2::Meta
