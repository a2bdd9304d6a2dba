/*
 * Carries one launch from its options to the exit code: logging, seeds, content and configuration
 * first, then the engine, the scenes, the saved progress and the frame loop. Each stage relies on
 * those before it, so the order in Run is part of its behaviour. Run's locals also set the
 * teardown order, since they are destroyed in reverse. The exit code is 0 on success, 1 when the
 * animation sheet, the event trace or the screenshot fails, and 2 when the input script cannot be
 * loaded.
 */
#include "Meta/GameHost.h"

#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/GameResources.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/EventTraceWriter.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/AnimViewerScene.h"
#include "Scenes/AnimationSheet.h"
#include "Scenes/FpsOverlay.h"
#include "Scenes/LoadingScene.h"
#include "Scenes/MainScene.h"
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
#include "engine/Services/Reachability.h"

#include <memory>
#include <optional>
#include <utility>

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
    // The log file lives in the data folder, so when that folder cannot be used no file is opened
    // and the launch goes on without one.
    if (Engine::DataFolder::TryUse(options.dataDir)) {
        Engine::Log::OpenFile((Engine::DataFolder::Get() / "kavo2.log").string());
    }
}

std::filesystem::path FindContent(const LaunchOptions& options, const std::filesystem::path& executable) {
    // A folder given in the options wins outright; the search from the executable's place happens
    // only without one.
    if (!options.contentDir.empty()) return options.contentDir;
    return ResourceManager::LocateContentRoot(executable);
}

Engine::BackendOptions MakeBackendOptions(const LaunchOptions& options) {
    Engine::BackendOptions backend;
    backend.headless = options.headless;
    backend.width = options.windowWidth;
    backend.height = options.windowHeight;
    backend.fullscreen = options.fullscreen;
    return backend;
}

Engine::ApplicationLoopSettings MakeLoopSettings(const LaunchOptions& options) {
    Engine::ApplicationLoopSettings loop;
    loop.maxFrames = options.frames > 0 ? options.frames : -1;
    if (!options.screenshotFile.empty()) {
        loop.screenshotPath = options.screenshotFile;
        // The screenshot shares its number with the frame limit: with 120 frames asked for, both
        // are 120.
        loop.screenshotFrame = options.frames;
    }
    return loop;
}

/// Starts writing every notification of the bus to `file`; null (logged) when it cannot be opened.
std::shared_ptr<ObserverSystem::EventTraceWriter> StartTrace(const std::string& file) {
    // The writer gets a callback instead of a fixed value, so the frame count and game time are
    // read when it asks for them.
    auto trace = ObserverSystem::EventTraceWriter::OpenFile(file, [] {
        return ObserverSystem::EventTraceWriter::Moment{Engine::Time::GetFrameCount(),
                                                        Engine::Time::GetTime()};
    });
    if (trace) ObserverSystem::ObserverService::instance->SetTracer(trace);
    return trace;
}

/// Plays `script` into the loop's input, frame by frame; the player lives as long as the loop.
std::unique_ptr<Engine::InputScriptPlayer> PlayScript(Engine::InputScript script,
                                                      Engine::ApplicationLoop& loop, EngineContext& engine) {
    // The handlers refer to the loop and the engine, so both must outlive the last frame the
    // player is applied to.
    auto player = std::make_unique<Engine::InputScriptPlayer>(
        std::move(script),
        Engine::InputScriptPlayer::Handlers{
            .press =
                [](const std::string& path) {
                    Engine::Log::Error("The script presses '" + path +
                                       "', but no interface element answers to that path");
                },
            .screenshot =
                [&loop](const std::string& file) { loop.RequestScreenshot(file, loop.GetFrameCount() + 1); },
            .quit = [&engine] { engine.RequestQuit(); },
        });
    // The hook holds only a raw pointer, so the caller must keep the returned player until the
    // loop has stopped running.
    loop.SetFrameHook([player = player.get()](int frame, Engine::InputState& input) {
        const auto& render = Engine::RenderSystem::Get();
        player->Apply(
            frame, Engine::Time::GetUnscaledTime(),
            {static_cast<float>(render.GetScreenWidth()), static_cast<float>(render.GetScreenHeight())},
            input);
    });
    return player;
}

void SetUpLanguage(const LaunchOptions& options, const std::filesystem::path& content) {
    const auto folder = content / "Localization";
    // The usual case ends here; only a language without texts in the folder goes on to the default
    // one.
    if (Utilities::Language::SetLanguage(options.language, folder)) return;
    Engine::Log::Error("No texts for the language '" + options.language + "'; using " +
                       std::string(Utilities::Language::DefaultLanguage));
    Utilities::Language::SetLanguage(Utilities::Language::DefaultLanguage, folder);
}

}  // namespace

GameHost::GameHost(LaunchOptions options, std::filesystem::path executablePath)
    : _options(std::move(options)), _executablePath(std::move(executablePath)) {}

int GameHost::Run() {
    // Comes first so that errors from the later steps already reach the log file and obey the
    // chosen threshold.
    SetUpLogging(_options);
    // Both generators take the seed before any content is loaded or scene built; without a seed
    // neither is touched here.
    if (_options.seed) {
        Engine::Random::InitState(static_cast<std::int32_t>(*_options.seed));
        Engine::UnseededRandom::Seed(*_options.seed);
    }
    const std::filesystem::path content = FindContent(_options, _executablePath);
    // Set before the language and every later resource load, which depend on the content folder.
    ResourceManager::SetContentRoot(content);
    SetUpLanguage(_options, content);
    Engine::Reachability::SetOffline(_options.offline);

    // The local configuration is read at once, so the overrides are in place before anything reads
    // the settings; a missing file or --offline leaves the shipped values.
    Engine::LocalRemoteConfigService remoteConfig(
        Engine::LocalRemoteConfigService::ChooseFile(
            _options.remoteConfigFile.empty()
                ? std::nullopt
                : std::optional<std::filesystem::path>(_options.remoteConfigFile),
            Engine::DataFolder::Get()),
        _options.offline);
    remoteConfig.Start();
    // Declared after `remoteConfig`, so it is destroyed before the service it was built on.
    RemoteConfigManager remoteSettings(remoteConfig);
    // Analytics events go to a JSON-lines file in the data folder for this launch.
    AnalyticEventManager::SetService(std::make_shared<Engine::LocalAnalyticsService>(
        Engine::DataFolder::Get(), [] { return ServerTime::GetDateTime(); }));
    // A destructor does the reset because Run has several early returns; each of them, and the
    // normal end, takes the analytics service away.
    struct AnalyticsReset {
        ~AnalyticsReset() { AnalyticEventManager::SetService(nullptr); }
    } analyticsReset;

    // Writing an animation sheet is a complete launch of its own: it ends here, before an engine,
    // a backend or the player's progress exists.
    if (!_options.animSheetFile.empty()) {
        return Scenes::WriteAnimationSheet(_options.animSheetFile, content.string(), _options.animSheetPrefix)
                   ? 0
                   : 1;
    }

    // Loaded ahead of the engine and the backend, so a script that cannot be read ends the launch
    // with code 2 before either is created.
    std::optional<Engine::InputScript> script;
    if (!_options.scriptFile.empty()) {
        std::string error;
        script = Engine::InputScript::LoadFile(_options.scriptFile, error);
        if (!script) {
            Engine::Log::Error("Cannot play the input script: " + error);
            return 2;
        }
    }

    // Declared before the backend and the loop, so it is still alive while both are destroyed.
    EngineContext engine;
    std::unique_ptr<Engine::Backend> backend = Engine::Backend::Create(MakeBackendOptions(_options));
    engine.GetSystem<Engine::SkeletonCache>().SetContentDirectory(content.string());
    engine.GetSystem<Engine::AudioContext>().SetContentDirectory(content.string());
    // The size comes from the created backend, not from the options, and is set before any scene
    // is built.
    Engine::RenderSystem::Get().SetScreenSize(backend->GetWidth(), backend->GetHeight());
    // Before any scene builds: scenes instantiate the templates and check paths through resolvers.
    GameResources::Register();

    Engine::SceneManager::RegisterScene(std::string(Scenes::LoadingSceneName), Scenes::BuildLoadingScene);
    Scenes::RunOptions run;
    run.start = _options.run ? Scenes::RunOptions::Start::Run : Scenes::RunOptions::Start::Demonstration;
    run.trial = _options.trial;
    run.stage = _options.stage;
    run.subStage = _options.subStage;
    run.bot = _options.bot;
    run.botRevives = _options.botRevives;
    // With a frame count of 0 nothing else would limit a headless run, so it quits when the run is
    // over; with 600 frames, the count is the limit instead.
    run.quitWhenOver = _options.run && _options.headless && _options.frames == 0;
    // The options are captured by value, so the builder does not depend on this local and gives
    // the same choices whenever the scene is built.
    Engine::SceneManager::RegisterScene(std::string(Scenes::MainSceneName),
                                        [run](Engine::Scene& scene) { Scenes::BuildMainScene(scene, run); });
    Engine::SceneManager::RegisterScene(std::string(Scenes::AnimViewerSceneName),
                                        Scenes::BuildAnimViewerScene);
    Engine::SceneManager::LoadScene(std::string(Scenes::LoadingSceneName));
    auto& quit = Engine::SceneObject::Create("Application").AddComponent<QuitNotice>();
    // The object must survive scene changes, because `quit` is a reference that is read again
    // after the loop has ended.
    Engine::DontDestroyOnLoad(quit.GetSceneObject());
    if (_options.fps) Scenes::FpsOverlay::Create();

    std::shared_ptr<ObserverSystem::EventTraceWriter> trace;
    // Tracing starts before the progress is loaded, so notifications sent while the records load
    // are written too.
    if (!_options.traceEventsFile.empty() && !(trace = StartTrace(_options.traceEventsFile))) return 1;

    // The player's progress loads once the overrides are applied, as nothing may read a record
    // built from settings that are about to change.
    SaveLoadManager::Initialize(Engine::DataFolder::Get());
    // Added beside the loading scene instead of replacing it.
    Engine::SceneManager::LoadSceneAdditive(
        std::string(_options.animViewer ? Scenes::AnimViewerSceneName : Scenes::MainSceneName));

    Engine::ApplicationLoop loop(*backend, engine, MakeLoopSettings(_options));
    std::unique_ptr<Engine::InputScriptPlayer> player;
    if (script) player = PlayScript(std::move(*script), loop, engine);

    loop.Run();
    // Done while the tracer is still attached, so whatever the records announce as they save on
    // quitting also lands in the trace.
    if (!quit.received) engine.NotifyApplicationQuit();
    bool screenshotFailed = false;
    // A missing screenshot is only noted here, so that the trace below is still flushed before the
    // launch returns 1.
    if (!_options.screenshotFile.empty() && !loop.WasScreenshotSaved()) {
        Engine::Log::Error("The screenshot " + _options.screenshotFile + " was not written");
        screenshotFailed = true;
    }
    if (trace) {
        trace->Flush();
        // Detached once flushed, so that notifications during teardown no longer go to the writer.
        ObserverSystem::ObserverService::instance->SetTracer(nullptr);
    }
    return screenshotFailed ? 1 : 0;
}

}  // namespace Mirefold::Kavo2::Meta
