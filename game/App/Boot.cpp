/*
 * Turns a `BootSettings` into a running start-up by filling the engine's and the game's shared
 * services; a `Boot` itself keeps little more than the settings, the data folder and the remote
 * configuration's objects. The constructor must come first: it leaves the content root, the
 * language and `PlatformServices` ready for what follows. Control then goes one of two ways:
 * `StartScenes` registers the scene builders, loads the loading scene and has `ApplySavedChoices`
 * called back by an observer event, while `ApplyRemoteSettings` and `LoadSave` do single steps
 * directly, without scenes.
 */
#include "App/Boot.h"

#include "App/GameResources.h"
#include "App/SettingsCatalogue.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/MetaManager.h"
#include "Meta/PlatformServices.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/AnimViewerScene.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/MainScene.h"
#include "Scenes/MenuPreviewScene.h"
#include "Scenes/UIShowcaseScene.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneManager.h"
#include "engine/Platform/DesktopControls.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "engine/Services/LocalRemoteConfigService.h"
#include "engine/Services/OnlineServices.h"
#include "engine/Services/Reachability.h"

#include <utility>

namespace Mirefold::Kavo2::App {

namespace {

void SetUpLanguage(const std::string& language, const std::filesystem::path& content) {
    const auto folder = content / "Localization";
    // A successful switch ends here, so the error and the second attempt below are reached only
    // when the requested language could not be set.
    if (Utilities::Language::SetLanguage(language, folder)) return;
    Engine::Log::Error("No texts for the language '" + language + "'; using " +
                       std::string(Utilities::Language::DefaultLanguage));
    Utilities::Language::SetLanguage(Utilities::Language::DefaultLanguage, folder);
}

/// The file the overrides come from: the one asked for, else the data folder's when allowed, else
/// none (an empty path, which is no source).
std::filesystem::path ChooseRemoteConfig(const BootSettings& settings,
                                         const std::filesystem::path& dataFolder) {
    // An explicit file wins even when the data folder's is switched off, and its existence is not
    // checked here.
    if (!settings.remoteConfigFile.empty()) return settings.remoteConfigFile;
    if (!settings.remoteConfigFromDataFolder) return {};
    return Engine::LocalRemoteConfigService::ChooseFile(std::nullopt, dataFolder);
}

}  // namespace

void Boot::PrepareResources(const std::filesystem::path& contentFolder) {
    Meta::ResourceManager::SetContentRoot(contentFolder);
    RegisterSettingsRecordTypes();
}

// `_dataFolder` is worked out from `_settings`, not from the parameter, which has been moved from
// by then. This relies on `_settings` being declared before `_dataFolder` in the class.
Boot::Boot(BootSettings settings)
    : _settings(std::move(settings)),
      _dataFolder(_settings.dataFolder.empty() ? Engine::DataFolder::Get() : _settings.dataFolder) {
    // Tests whether a seed is present, not its value, so a seed of 0 still counts. The shared
    // generator takes a signed number: 4294967295 reaches it as -1, while the unseeded one gets
    // the unsigned value.
    if (_settings.seed) {
        Engine::Random::InitState(static_cast<std::int32_t>(*_settings.seed));
        Engine::UnseededRandom::Seed(*_settings.seed);
    }
    PrepareResources(_settings.contentFolder);
    GameResources::RegisterResolvers();
    SetUpLanguage(_settings.language, _settings.contentFolder);
    // Set before the remote configuration's service is created and started below, so that the
    // switch already holds when it starts.
    Engine::Reachability::SetOffline(_settings.offline);

    // The local configuration is read at once; its overrides are applied by the loading scene's
    // state machine (or `ApplyRemoteSettings`) before any record is built. No file, or --offline,
    // leaves the shipped values.
    _remoteConfig = std::make_shared<Engine::LocalRemoteConfigService>(
        ChooseRemoteConfig(_settings, _dataFolder), _settings.offline);
    _remoteConfig->Start();

    // What the loading scene's services start.
    Meta::PlatformServices& platform = Meta::PlatformServices::Get();
    // The service is shared: `PlatformServices` and this object hold the same instance, so
    // `IsRemoteConfigApplied` asks the very one handed over here.
    platform.remoteConfig = _remoteConfig;
    platform.onlineServices = std::make_shared<Engine::LocalOnlineServices>(Engine::Engine::Current());
    platform.dataFolder = _dataFolder;
    platform.keepLogThreshold = _settings.keepLogThreshold;
    if (_settings.analytics) {
        // The clock is passed as a function, so the service can ask for the server time when it
        // needs it instead of keeping the moment of start-up.
        platform.analytics = std::make_shared<Engine::LocalAnalyticsService>(
            _dataFolder, [] { return Meta::ServerTime::GetDateTime(); });
        // Only stored here, not run. It looks the service up when called and captures nothing, so
        // it does not depend on this `Boot` still existing.
        platform.startAnalytics = [] {
            Meta::AnalyticEventManager::SetService(Meta::PlatformServices::Get().analytics);
        };
    }
}

void Boot::LoadSave() {
    Meta::SaveLoadManager::Initialize(_dataFolder);
    // Without a `MetaManager` there is no flow to stop, and only the save is loaded.
    if (Meta::MetaManager* meta = Meta::MetaManager::instance.Get()) meta->StandBy();
}

void Boot::ApplyRemoteSettings() {
    // The manager is made once and kept, so a second call changes nothing.
    if (!_remoteSettings) _remoteSettings = std::make_unique<Meta::RemoteConfigManager>(*_remoteConfig);
}

// Defined here because the header only declares `RemoteConfigManager`, and destroying the
// `unique_ptr` needs the complete type. Members go in reverse order: the saved-choices connection,
// then the manager, then this object's share of the service the manager refers to.
Boot::~Boot() = default;

bool Boot::IsRemoteConfigApplied() const {
    // Asks the service rather than `_remoteSettings`, which stays null unless
    // `ApplyRemoteSettings` was called.
    return _remoteConfig && _remoteConfig->IsRemoteConfigReady();
}

void Boot::ApplySavedChoices() const {
    const auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>();
    // Without a settings record the launch's language and display stay.
    if (!settings) return;
    const std::string& language = settings->GetLanguage();
    // An empty saved language means no choice to apply, and one already in use is not loaded
    // again.
    if (_settings.useSavedLanguage && !language.empty() && language != Utilities::Language::GetLanguage()) {
        const auto folder = _settings.contentFolder / "Localization";
        // The file is looked for first, so a language without one never reaches `SetLanguage`: a
        // saved "de" needs `Localization/de.json`. Either failure ends in the same message.
        if (!std::filesystem::is_regular_file(folder / (language + ".json")) ||
            !Utilities::Language::SetLanguage(language, folder)) {
            Engine::Log::Error("The language chosen in the settings, '" + language +
                               "', has no texts; staying in " + Utilities::Language::GetLanguage());
        }
    }
    if (_settings.useSavedDisplay) {
        auto& desktop = Engine::Engine::Current().GetSystem<Engine::DesktopControls>();
        // The backend is tested before the display is touched, and the mode is set only when it
        // differs from the saved one.
        if (desktop.GetBackend() && desktop.IsFullscreen() != settings->IsFullscreen())
            desktop.SetFullscreen(settings->IsFullscreen());
    }
}

void Boot::StartScenes(const Scenes::RunOptions& run, bool animationViewer) {
    const std::string content = _settings.contentFolder.string();
    Engine::Engine& engine = Engine::Engine::Current();
    engine.GetSystem<Engine::SkeletonCache>().SetContentDirectory(content);
    engine.GetSystem<Engine::AudioContext>().SetContentDirectory(content);
    // Before any scene builds: scenes instantiate the templates and check paths through resolvers.
    GameResources::RegisterTemplates();

    Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
    // The loading scene loads "MainScene" when the save is in; the figures' viewer takes its place.
    if (animationViewer) {
        Engine::SceneManager::RegisterScene(std::string(Scenes::MainSceneName), Scenes::BuildAnimViewerScene);
    } else {
        // `run` is captured by copy because the builder is kept under the scene's name and may be
        // called after `StartScenes` has returned, when the caller's reference could be gone.
        Engine::SceneManager::RegisterScene(std::string(Scenes::MainSceneName), [run](Engine::Scene& scene) {
            Scenes::BuildMainScene(scene, run);
        });
    }
    Engine::SceneManager::RegisterScene(std::string(Scenes::AnimViewerSceneName),
                                        Scenes::BuildAnimViewerScene);
    Engine::SceneManager::RegisterScene(std::string(Scenes::UIShowcaseSceneName),
                                        Scenes::BuildUIShowcaseScene);
    Engine::SceneManager::RegisterScene(std::string(Scenes::MenuPreviewSceneName),
                                        Scenes::BuildMenuPreviewScene);
    // Comes after the registrations, so that each name the loading scene may ask for, the main
    // scene's above all, already has its builder.
    Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
    // The save is in by the begin of the main scene's load, before the first screen with text.
    if (auto* bus = ObserverSystem::ObserverService::instance.Get())
        _savedChoices =
            bus->Subscribe(ObserverSystem::ObserverEvent::OnMetaStateBegin::LoadingMainScene,
                           ObserverSystem::Handler<>::Bind(this, 0, [this] { ApplySavedChoices(); }));
}

}  // namespace Mirefold::Kavo2::App
