#pragma once

#include "Scenes/RunOptions.h"
#include "Utility/Language.h"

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
    /// Report analytics events to a JSON-lines file in the data folder.
    bool analytics = true;
};

/// The one start-up of the game, shared by every program: the window and `--headless`
/// (`GameHost`), the headless game of the tests and benchmarks (`HeadlessGame`) and the balancing
/// tool (`BalanceTool`), so that what a test runs is what a player runs. Everything it sets up
/// belongs to the current engine context, which must outlive it.
///
/// Construction starts the services, in this order: the seeds; the resources (`PrepareResources`,
/// then the resolvers of pictures, sounds, templates and materials, `GameResources`); the
/// language; the network switch; the remote configuration, whose overrides are in place
/// before anything reads a setting; analytics. A program that shows the game then calls, in
/// order, `StartScenes`, `LoadSave` and `OpenScene`, adding its own pieces in between (an event
/// trace before the save loads, a test's set-up before the main scene is built).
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

    /// Registers the game's templates (after the overrides: the capes come from the item
    /// settings), points the skeletons and sounds at the content, registers the scenes (the main
    /// scene plays `run`) and loads the loading scene, which brings up the services.
    void StartScenes(const Scenes::RunOptions& run);
    /// Loads the player's progress from the data folder's save, once the overrides are applied:
    /// no record may be built from settings that are about to change.
    void LoadSave();
    /// Loads `scene` alongside the loading scene; the game plays from the next frame.
    void OpenScene(std::string_view scene);

    const BootSettings& GetSettings() const { return _settings; }
    /// The data folder in use (the settings' or the engine's).
    const std::filesystem::path& GetDataFolder() const { return _dataFolder; }
    /// Whether a remote configuration arrived and its overrides were applied.
    bool IsRemoteConfigApplied() const;

private:
    BootSettings _settings;
    std::filesystem::path _dataFolder;
    // The manager listens to the service: the service outlives it.
    std::unique_ptr<Engine::LocalRemoteConfigService> _remoteConfig;
    std::unique_ptr<Meta::RemoteConfigManager> _remoteSettings;
};

}  // namespace Mirefold::Kavo2::App
