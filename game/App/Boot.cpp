#include "App/Boot.h"

#include "App/GameResources.h"
#include "App/SettingsCatalogue.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "Scenes/AnimViewerScene.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/MainScene.h"
#include "Scenes/UIShowcaseScene.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneManager.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "engine/Services/LocalRemoteConfigService.h"
#include "engine/Services/Reachability.h"

#include <utility>

namespace Mirefold::Kavo2::App {

namespace {

void SetUpLanguage(const std::string& language, const std::filesystem::path& content) {
    const auto folder = content / "Localization";
    if (Utilities::Language::SetLanguage(language, folder)) return;
    Engine::Log::Error("No texts for the language '" + language + "'; using " +
                       std::string(Utilities::Language::DefaultLanguage));
    Utilities::Language::SetLanguage(Utilities::Language::DefaultLanguage, folder);
}

/// The file the overrides come from: the one asked for, else the data folder's when allowed, else
/// none (an empty path, which is no source).
std::filesystem::path ChooseRemoteConfig(const BootSettings& settings,
                                         const std::filesystem::path& dataFolder) {
    if (!settings.remoteConfigFile.empty()) return settings.remoteConfigFile;
    if (!settings.remoteConfigFromDataFolder) return {};
    return Engine::LocalRemoteConfigService::ChooseFile(std::nullopt, dataFolder);
}

}  // namespace

void Boot::PrepareResources(const std::filesystem::path& contentFolder) {
    Meta::ResourceManager::SetContentRoot(contentFolder);
    RegisterSettingsRecordTypes();
}

Boot::Boot(BootSettings settings)
    : _settings(std::move(settings)),
      _dataFolder(_settings.dataFolder.empty() ? Engine::DataFolder::Get() : _settings.dataFolder) {
    if (_settings.seed) {
        Engine::Random::InitState(static_cast<std::int32_t>(*_settings.seed));
        Engine::UnseededRandom::Seed(*_settings.seed);
    }
    PrepareResources(_settings.contentFolder);
    GameResources::RegisterResolvers();
    SetUpLanguage(_settings.language, _settings.contentFolder);
    Engine::Reachability::SetOffline(_settings.offline);

    // The local configuration is read at once, so the overrides are in place before anything
    // reads the settings; no file, or --offline, leaves the shipped values.
    _remoteConfig = std::make_unique<Engine::LocalRemoteConfigService>(
        ChooseRemoteConfig(_settings, _dataFolder), _settings.offline);
    _remoteConfig->Start();
    _remoteSettings = std::make_unique<Meta::RemoteConfigManager>(*_remoteConfig);

    if (_settings.analytics) {
        Meta::AnalyticEventManager::SetService(std::make_shared<Engine::LocalAnalyticsService>(
            _dataFolder, [] { return Meta::ServerTime::GetDateTime(); }));
    }
}

Boot::~Boot() = default;

bool Boot::IsRemoteConfigApplied() const {
    return _remoteConfig && _remoteConfig->IsRemoteConfigReady();
}

void Boot::StartScenes(const Scenes::RunOptions& run) {
    const std::string content = _settings.contentFolder.string();
    Engine::Engine& engine = Engine::Engine::Current();
    engine.GetSystem<Engine::SkeletonCache>().SetContentDirectory(content);
    engine.GetSystem<Engine::AudioContext>().SetContentDirectory(content);
    // Before any scene builds: scenes instantiate the templates and check paths through resolvers.
    GameResources::RegisterTemplates();

    Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
    Engine::SceneManager::RegisterScene(std::string(Scenes::MainSceneName),
                                        [run](Engine::Scene& scene) { Scenes::BuildMainScene(scene, run); });
    Engine::SceneManager::RegisterScene(std::string(Scenes::AnimViewerSceneName),
                                        Scenes::BuildAnimViewerScene);
    Engine::SceneManager::RegisterScene(std::string(Scenes::UIShowcaseSceneName),
                                        Scenes::BuildUIShowcaseScene);
    Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
}

void Boot::LoadSave() {
    Meta::SaveLoadManager::Initialize(_dataFolder);
}

void Boot::OpenScene(std::string_view scene) {
    Engine::SceneManager::LoadSceneAdditive(std::string(scene));
}

}  // namespace Mirefold::Kavo2::App
