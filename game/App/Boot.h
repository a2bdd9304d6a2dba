#pragma once

#include "Scenes/RunOptions.h"
#include "Utility/Language.h"
#include "engine/Core/Connection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Mirefold::Engine {
class LocalRemoteConfigService;
}

namespace Mirefold::Kavo2::Meta {
class RemoteConfigManager;
}

namespace Mirefold::Kavo2::App {

/// What a program asks of the start-up.
struct BootSettings {
    /// The shipped content: settings records, texts, rigs, sound recipes.
    std::filesystem::path contentFolder;
    /// The save file, `remote_config.json` and the analytics events; empty: the engine's data
    /// folder.
    std::filesystem::path dataFolder;
    /// The remote configuration applied once over the settings; empty: `remote_config.json` in the
    /// data folder, when `remoteConfigFromDataFolder`.
    std::filesystem::path remoteConfigFile;
    /// Whether the data folder's `remote_config.json` applies when no file is given (the game's
    /// programs; a tool without a data folder of its own turns it off).
    bool remoteConfigFromDataFolder = true;
    /// Behave as if there were no network: remote configuration never arrives, calendar rules
    /// wait.
    bool offline = false;
    /// The texts' language; one without texts falls back to the default language, logged.
    std::string language = std::string(Utilities::Language::DefaultLanguage);
    /// Seeds the shared random generator and the unseeded one of this thread; none: they are left
    /// as they are.
    std::optional<std::uint32_t> seed;
    /// Report analytics events to a JSON-lines file in the data folder (from when the loading
    /// scene's `ApplicationManager` starts the analytics).
    bool analytics = true;
    /// The launch chose the log's threshold (`--verbose`): start-up leaves it alone.
    bool keepLogThreshold = false;
    /// Once the save is in, the language and the display the player chose in the settings replace
    /// the launch's; false where the launch named its own (`--lang`, `--fullscreen`, `--windowed`).
    bool useSavedLanguage = true;
    bool useSavedDisplay = true;
};

/// The one start-up of the game, shared by every program: the window and `--headless`
/// (`GameHost`), the headless game of the tests and benchmarks (`HeadlessGame`) and the balancing
/// tool (`BalanceTool`), so that what a test runs is what a player runs. Everything it sets up
/// belongs to the current engine context, which must outlive it.
///
/// Construction prepares, in this order: the seeds; the resources (`PrepareResources`, then the
/// resolvers of pictures, sounds, templates and materials, `GameResources`); the language; the
/// network switch; the remote configuration's source; and what the loading scene's services start
/// (`Meta::PlatformServices`: the online services, the remote configuration, the analytics and the
/// save's folder). A program that shows the game then calls `StartScenes`: the loading scene's
/// state machine (`MetaManager`) applies the overrides, loads the save (whose language and display
/// choices then apply), loads the main scene and leads on to the menu or the first run. A program without
/// scenes (the balancing tool) calls `ApplyRemoteSettings` instead.
class Boot {
public:
    explicit Boot(BootSettings settings);
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    /// The resources of the current engine context: the content folder and every settings record
    /// type (`SettingsCatalogue`). The first step of every start-up; tests that only read settings
    /// call it alone. Calling it again only changes the content folder.
    static void PrepareResources(const std::filesystem::path& contentFolder);

    /// Registers the game's templates, points the skeletons and sounds at the content, registers
    /// the scenes (the main scene plays `run`; with `animationViewer` the figures' viewer is the
    /// main scene) and loads the loading scene, which brings up the services and the application's
    /// flow.
    void StartScenes(const Scenes::RunOptions& run, bool animationViewer = false);
    /// Applies the remote configuration's overrides now (programs without the loading scene).
    void ApplyRemoteSettings();
    /// Loads the save now and stops the application's flow where it is (`MetaManager::StandBy`):
    /// for tests of the loading scene's services on their own, without the street or the fades.
    void LoadSave();

    const BootSettings& GetSettings() const { return _settings; }
    /// The data folder in use (the settings' or the engine's).
    const std::filesystem::path& GetDataFolder() const { return _dataFolder; }
    /// Whether a remote configuration arrived and its overrides were applied.
    bool IsRemoteConfigApplied() const;
    /// The language and display of the loaded settings record, as `useSavedLanguage` and
    /// `useSavedDisplay` allow: a language without texts is logged and the current one stays; the
    /// display changes only where there is a window. `StartScenes` calls it once the save is in.
    void ApplySavedChoices() const;

private:
    BootSettings _settings;
    std::filesystem::path _dataFolder;
    // The manager listens to the service: the service outlives it.
    std::shared_ptr<Engine::LocalRemoteConfigService> _remoteConfig;
    std::unique_ptr<Meta::RemoteConfigManager> _remoteSettings;
    Engine::ScopedConnection _savedChoices;
};

}  // namespace Mirefold::Kavo2::App
