/*
 * Finds the attempt settings for one rewarded type, first under its own path and then under the
 * shared default, and hands them to the base class together with the dirty callback and the
 * first-time flag.
 */
#include "Meta/Ads/RewardedAdData.h"

#include "Meta/ResourceManager.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"

namespace Mirefold::Kavo2::Meta {

std::string RewardedAdData::GetSettingsPath(RewardedType type) {
    return Utilities::Language::Format(SettingsPathFormat, Utilities::EnumToString(type));
}

std::shared_ptr<const RemoteSettings::TimedAttemptSettings> RewardedAdData::LoadSettings(RewardedType type) {
    using RemoteSettings::TimedAttemptSettings;
    if (auto settings = ResourceManager::Load<TimedAttemptSettings>(GetSettingsPath(type))) return settings;
    if (auto fallback = ResourceManager::Load<TimedAttemptSettings>(DefaultSettingsPath)) return fallback;
    Engine::Log::Error("Adverts: no settings for rewarded adverts of type " +
                       std::string(Utilities::EnumToString(type)) + " and no " + DefaultSettingsPath);
    // Initialize passes this null on unchanged, so the log entry above is the only sign given here
    // of missing settings.
    return nullptr;
}

void RewardedAdData::Initialize(RewardedType type, bool firstTime, std::function<void()> setDirty) {
    TimedAttempt::Initialize(firstTime, std::move(setDirty), LoadSettings(type));
}

}  // namespace Mirefold::Kavo2::Meta
