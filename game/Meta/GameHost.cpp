#include "Meta/GameHost.h"

#include <memory>
#include <optional>
#include <utility>

#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/EventTraceWriter.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/ShowcaseScene.h"
#include "Utility/Language.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputScript.h"
#include "engine/Platform/ApplicationLoop.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "engine/Services/LocalRemoteConfigService.h"

namespace Mirefold::Kavo2::Meta {
namespace {

using EngineContext = Mirefold::Engine::Engine;

/// Remembers that the application was told it is quitting, so that a run that ends by its frame
/// count tells it exactly once too (records save on that notice).
class QuitNotice final : public Engine::Component {
public:
    bool received = false;
    void OnApplicationQuit() override { received = true; }
};

void SetUpLogging(const LaunchOptions& options) {
    if (options.verbose) Engine::Log::SetThreshold(Engine::LogLevel::Info);
    if (Engine::DataFolder::TryUse(options.dataDir)) {
        Engine::Log::OpenFile((Engine::DataFolder::Get() / "kavo2.log").string());
    }
}

std::filesystem::path FindContent(const LaunchOptions& options, const std::filesystem::path& executable) {
    if (!options.contentDir.empty()) return options.contentDir;
    return ResourceManager::LocateContentRoot(executable);
}

void SetUpLanguage(const LaunchOptions& options, const std::filesystem::path& content) {
    const auto folder = content / "Localization";
    if (Utilities::Language::SetLanguage(options.language, folder)) return;
    Engine::Log::Error("No texts for the language '" + options.language + "'; using " +
                       std::string(Utilities::Language::DefaultLanguage));
    Utilities::Language::SetLanguage(Utilities::Language::DefaultLanguage, folder);
}

}  // namespace

GameHost::GameHost(LaunchOptions options, std::filesystem::path executablePath)
    : _options(std::move(options)), _executablePath(std::move(executablePath)) {}

int GameHost::Run() {
    SetUpLogging(_options);
    if (_options.seed) {
        Engine::Random::InitState(static_cast<std::int32_t>(*_options.seed));
        Engine::UnseededRandom::Seed(*_options.seed);
    }
    const std::filesystem::path content = FindContent(_options, _executablePath);
    ResourceManager::SetContentRoot(content);
    SetUpLanguage(_options, content);

    // The local configuration is read at once, so the overrides are in place before anything reads
    // the settings; a missing file or --offline leaves the shipped values.
    Engine::LocalRemoteConfigService remoteConfig(
        Engine::LocalRemoteConfigService::ChooseFile(
            _options.remoteConfigFile.empty() ? std::nullopt : std::optional<std::filesystem::path>(_options.remoteConfigFile),
            Engine::DataFolder::Get()),
        _options.offline);
    remoteConfig.Start();
    RemoteConfigManager remoteSettings(remoteConfig);
    // Analytics events go to a JSON-lines file in the data folder for this launch.
    AnalyticEventManager::SetService(
        std::make_shared<Engine::LocalAnalyticsService>(Engine::DataFolder::Get(), [] { return ServerTime::GetDateTime(); }));
    struct AnalyticsReset {
        ~AnalyticsReset() { AnalyticEventManager::SetService(nullptr); }
    } analyticsReset;

    std::optional<Engine::InputScript> script;
    if (!_options.scriptFile.empty()) {
        std::string error;
        script = Engine::InputScript::LoadFile(_options.scriptFile, error);
        if (!script) {
            Engine::Log::Error("Cannot play the input script: " + error);
            return 2;
        }
    }

    EngineContext engine;
    Engine::BackendOptions backendOptions;
    backendOptions.headless = _options.headless;
    backendOptions.width = _options.windowWidth;
    backendOptions.height = _options.windowHeight;
    backendOptions.fullscreen = _options.fullscreen;
    std::unique_ptr<Engine::Backend> backend = Engine::Backend::Create(backendOptions);
    engine.GetSystem<Engine::SkeletonCache>().SetContentDirectory(content.string());
    engine.GetSystem<Engine::AudioContext>().SetContentDirectory(content.string());
    Engine::RenderSystem::Get().SetScreenSize(backend->GetWidth(), backend->GetHeight());

    Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
    Engine::SceneManager::RegisterScene(std::string(Scenes::ShowcaseSceneName), Scenes::BuildShowcaseScene);
    Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
    auto& quit = Engine::SceneObject::Create("Application").AddComponent<QuitNotice>();
    Engine::DontDestroyOnLoad(quit.GetSceneObject());

    std::shared_ptr<ObserverSystem::EventTraceWriter> trace;
    if (!_options.traceEventsFile.empty()) {
        trace = ObserverSystem::EventTraceWriter::OpenFile(_options.traceEventsFile, [] {
            return ObserverSystem::EventTraceWriter::Moment{Engine::Time::GetFrameCount(), Engine::Time::GetTime()};
        });
        if (!trace) return 1;
        ObserverSystem::ObserverService::instance->SetTracer(trace);
    }

    Engine::SceneManager::LoadSceneAdditive(std::string(Scenes::ShowcaseSceneName));

    Engine::ApplicationLoopSettings loopSettings;
    loopSettings.maxFrames = _options.frames > 0 ? _options.frames : -1;
    if (!_options.screenshotFile.empty()) {
        loopSettings.screenshotPath = _options.screenshotFile;
        loopSettings.screenshotFrame = _options.frames;
    }
    Engine::ApplicationLoop loop(*backend, engine, loopSettings);

    std::optional<Engine::InputScriptPlayer> player;
    bool screenshotFailed = false;
    if (script) {
        player.emplace(std::move(*script),
                       Engine::InputScriptPlayer::Handlers{
                           .press =
                               [](const std::string& path) {
                                   Engine::Log::Error("The script presses '" + path +
                                                      "', but no interface element answers to that path");
                               },
                           .screenshot = [&loop](const std::string& file) {
                               loop.RequestScreenshot(file, loop.GetFrameCount() + 1);
                           },
                           .quit = [&engine] { engine.RequestQuit(); },
                       });
        loop.SetFrameHook([&player](int frame, Engine::InputState& input) {
            const auto& render = Engine::RenderSystem::Get();
            player->Apply(frame, Engine::Time::GetUnscaledTime(),
                          {static_cast<float>(render.GetScreenWidth()), static_cast<float>(render.GetScreenHeight())},
                          input);
        });
    }

    loop.Run();
    if (!quit.received) engine.NotifyApplicationQuit();
    if (!_options.screenshotFile.empty() && !loop.WasScreenshotSaved()) {
        Engine::Log::Error("The screenshot " + _options.screenshotFile + " was not written");
        screenshotFailed = true;
    }
    if (trace) {
        trace->Flush();
        ObserverSystem::ObserverService::instance->SetTracer(nullptr);
    }
    return screenshotFailed ? 1 : 0;
}

}  // namespace Mirefold::Kavo2::Meta
