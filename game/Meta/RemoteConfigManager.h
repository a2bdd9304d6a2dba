#pragma once

#include "engine/Services/RemoteConfigService.h"

#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// Once per launch, before any progress record loads, overwrites the settings records under
/// "RemoteConfigSettings" with the remote configuration's texts, each keyed by its asset name.
/// Owned by the application state machine, which waits in its preload state until
/// `IsInitialized()`. A configuration that does not arrive within `ReadyTimeout` seconds (or that
/// has no source at all) no longer holds start-up: the game goes on with the shipped settings and
/// a later arrival is ignored. `service` must outlive this object.
class RemoteConfigManager {
public:
    /// Seconds of waiting for the remote configuration before going on without it.
    static constexpr float ReadyTimeout = 3.0f;

    /// Applies the overrides at once when the configuration is ready, goes on with the shipped
    /// settings at once when there is no source, and in any case listens for its arrival.
    explicit RemoteConfigManager(Engine::RemoteConfigService& service);
    ~RemoteConfigManager();
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    /// True once the overrides are applied or start-up has stopped waiting for them.
    bool IsInitialized() const { return _initialized; }

    /// Advances the wait by `unscaledSeconds` of the caller's clock; after `ReadyTimeout` seconds
    /// without a configuration, start-up goes on with the shipped settings.
    void Tick(float unscaledSeconds);

    /// Stops waiting at once and keeps the shipped settings for this launch (an offline start:
    /// nothing can arrive); `reason` goes to the log. A later arrival is ignored.
    void UseShippedSettings(std::string_view reason);

private:
    void CheckRemoteConfigSettings();
    void ApplyRemoteConfigSettings();

    Engine::RemoteConfigService& _service;
    int _listenerId = 0;
    bool _initialized = false;
    float _waitedSeconds = 0.0f;
};

}  // namespace Mirefold::Kavo2::Meta
