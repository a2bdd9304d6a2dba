#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace Mirefold::Engine {
class AnalyticsService;
class OnlineServices;
class RemoteConfigService;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Meta {

/// What a launch provides for the loading scene's services to start: the online-services
/// platform, the analytics platform with its remote configuration, and the folder the save lives
/// in. The launch (`App::Boot`) fills it before the loading scene wakes; `ApplicationManager`
/// starts the analytics, `MetaManager` the online services, the remote settings and the save.
/// Any piece may be missing: the game then starts without it. Belongs to the current engine
/// context.
struct PlatformServices {
    std::shared_ptr<Engine::OnlineServices> onlineServices;
    /// The analytics platform's remote configuration.
    std::shared_ptr<Engine::RemoteConfigService> remoteConfig;
    /// Installed for the game's reports when the analytics platform starts.
    std::shared_ptr<Engine::AnalyticsService> analytics;
    /// Starts the analytics platform (its remote configuration begins to arrive); may be empty.
    std::function<void()> startAnalytics;
    /// The save file's folder; empty: the engine's data folder.
    std::filesystem::path dataFolder;
    /// The launch asked for a fuller log (`--verbose`): start-up leaves the log's threshold alone.
    bool keepLogThreshold = false;

    /// The current engine context's services (made empty on first use).
    static PlatformServices& Get();
};

}  // namespace Mirefold::Kavo2::Meta
