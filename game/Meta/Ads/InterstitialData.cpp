/*
 * Decides whether an occasion for an interstitial becomes a shown one, by counting skipped
 * occasions and, while online, by the time since the last restart. Initialize has to run first,
 * since it supplies the settings and the dirty callback; TryShow then does the deciding and the
 * counting.
 */
#include "Meta/Ads/InterstitialData.h"

#include "Meta/ResourceManager.h"
#include "Meta/Savables/Savable.h"
#include "Meta/ServerTime.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"

#include <chrono>

namespace Mirefold::Kavo2::Meta {

std::string InterstitialData::GetSettingsPath(InterstitialType type) {
    return Utilities::Language::Format(SettingsPathFormat, Utilities::EnumToString(type));
}

void InterstitialData::Initialize(InterstitialType type, std::function<void()> setDirty) {
    using RemoteSettings::InterstitialSettings;
    _setDirty = std::move(setDirty);
    if (!Savables::Savable::ClampSavedValue(_currentCount, 0, Savables::Savable::MaxSavedCount,
                                            "interstitial _currentCount"))
        MarkDirty();
    _settings = ResourceManager::Load<InterstitialSettings>(GetSettingsPath(type));
    if (!_settings) _settings = ResourceManager::Load<InterstitialSettings>(DefaultSettingsPath);
    if (!_settings) {
        Engine::Log::Error("Adverts: no settings for interstitials of type " +
                           std::string(Utilities::EnumToString(type)) + " and no " + DefaultSettingsPath);
    }
    // This time is not among the saved fields, so cdMinutes runs from loading until the first
    // restart.
    _lastSeenTime = ServerTime::GetDateTime();
}

void InterstitialData::Reset() {
    _currentCount = 0;
    _lastSeenTime = ServerTime::GetDateTime();
}

bool InterstitialData::TryShow() {
    if (!_settings) return false;
    // With cdCount 3 the stored counts 0 and 1 are skipped and 2 is due, which is the third
    // occasion; a cdCount of 1 or less makes every occasion due.
    bool due = _currentCount >= _settings->cdCount - 1;
    if (!due && ServerTime::IsOnline()) {
        const double minutes =
            std::chrono::duration<double, std::ratio<60>>(ServerTime::GetDateTime() - _lastSeenTime).count();
        due = minutes >= _settings->cdMinutes;
    }
    if (due) {
        Reset();
    } else {
        ++_currentCount;
    }
    MarkDirty();
    return _settings->enabled && due;
}

void InterstitialData::MarkDirty() const {
    if (_setDirty) _setDirty();
}

}  // namespace Mirefold::Kavo2::Meta
