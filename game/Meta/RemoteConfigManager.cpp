/*
 * Decides once per launch between remote texts and shipped values. The wait ends when the service
 * is ready, when it has no source, when the caller gives up or when the ticks add up to the
 * timeout. Whichever comes first sets one flag, and that flag turns the other routes into no-ops.
 */
#include "Meta/RemoteConfigManager.h"

#include "Meta/ResourceManager.h"
#include "engine/Core/Log.h"

#include <string>

namespace Mirefold::Kavo2::Meta {

using Engine::Log;

namespace {
constexpr const char* SettingsFolder = "RemoteConfigSettings";
}

RemoteConfigManager::RemoteConfigManager(Engine::RemoteConfigService& service) : _service(service) {
    CheckRemoteConfigSettings();
    // Asked after the readiness check, so a configuration that is already at hand is applied
    // whatever the service says about its source.
    if (!_initialized && !_service.HasRemoteConfigSource()) {
        _initialized = true;
    }
    _listenerId = _service.AddUpdateListener([this] { CheckRemoteConfigSettings(); });
}

RemoteConfigManager::~RemoteConfigManager() {
    // The listener captured a bare `this`, so it must not outlive the object.
    _service.RemoveUpdateListener(_listenerId);
}

void RemoteConfigManager::Tick(float unscaledSeconds) {
    if (_initialized) {
        return;
    }
    _waitedSeconds += unscaledSeconds;
    if (_waitedSeconds >= ReadyTimeout) {
        Log::Warning("Remote configuration did not arrive within " + std::to_string(ReadyTimeout) +
                     " s; starting with the shipped settings");
        _initialized = true;
    }
}

void RemoteConfigManager::UseShippedSettings(std::string_view reason) {
    if (_initialized) return;
    Log::Info("Starting with the shipped settings: " + std::string(reason));
    _initialized = true;
}

void RemoteConfigManager::CheckRemoteConfigSettings() {
    if (_service.IsRemoteConfigReady()) {
        ApplyRemoteConfigSettings();
    }
}

void RemoteConfigManager::ApplyRemoteConfigSettings() {
    if (_initialized) {
        return;
    }
    for (const std::string& path : ResourceManager::FindAssetPaths(SettingsFolder)) {
        const std::string name = ResourceManager::GetAssetName(path);
        const std::string text = _service.GetString(name, "");
        if (text.empty()) {
            continue;
        }
        const ResourceManager::OverwriteResult result = ResourceManager::Overwrite(path, text);
        if (!result.applied) {
            Log::Error("Remote settings for '" + name +
                       "' were not applied, it keeps its shipped values: " + result.error);
            continue;
        }
        for (const std::string& member : result.unknownMembers) {
            Log::Warning("Remote settings for '" + name + "': member '" + member + "' matches no field");
        }
    }
    // Set even when some texts were rejected: one bad record neither holds start-up nor leads to a
    // second attempt.
    _initialized = true;
}

}  // namespace Mirefold::Kavo2::Meta
