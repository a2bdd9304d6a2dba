#include "App/GameHost.h"

#include "App/Boot.h"
#include "App/SessionReplay.h"
#include "Meta/MetaManager.h"
#include "Meta/ResourceManager.h"
#include "ObserverSystem/EventTraceWriter.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/AnimationSheet.h"
#include "Scenes/FpsOverlay.h"
#include "Scenes/MenuPreviewScene.h"
#include "Scenes/UIGallery.h"
#include "Scenes/UIShowcaseScene.h"
#include "engine/Art/AppIconArt.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/HeapStatistics.h"
#include "engine/Core/Log.h"
#include "engine/Core/ProcessClock.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputScript.h"
#include "engine/Platform/ApplicationLoop.h"
#include "engine/Platform/Backend.h"
#include "engine/Render/ColourVision.h"
#include "engine/Scene/Display.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UIPath.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace Mirefold::Kavo2::App {
namespace {

using Meta::ResourceManager;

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
    const std::filesystem::path content = options.contentDir.empty()
                                              ? ResourceManager::LocateContentRoot(executable)
                                              : std::filesystem::path(options.contentDir);
    std::error_code error;
    if (!std::filesystem::is_directory(content, error)) {
        Engine::Log::Error("The game's content is missing: there is no folder " + content.string() +
                           " (--content-dir names another)");
    } else {
        Engine::Log::Info("Content from " + content.string());
    }
    return content;
}

Engine::BackendOptions MakeBackendOptions(const LaunchOptions& options) {
    Engine::BackendOptions backend;
    backend.headless = options.headless;
    backend.width = options.windowWidth;
    backend.height = options.windowHeight;
    backend.fullscreen = options.fullscreen;
    if (!options.headless) backend.icon = Engine::AppIconArt::Paint(128);
    return backend;
}

Engine::ApplicationLoopSettings MakeLoopSettings(const LaunchOptions& options) {
    Engine::ApplicationLoopSettings loop;
    loop.maxFrames = options.frames > 0 ? options.frames : -1;
    if (!options.screenshotFile.empty()) {
        loop.screenshotPath = options.screenshotFile;
        loop.screenshotFrame = options.frames;
    }
    return loop;
}

/// Starts writing every notification of the bus to `file`; null (logged) when it cannot be opened.
std::shared_ptr<ObserverSystem::EventTraceWriter> StartTrace(const std::string& file) {
    auto trace = ObserverSystem::EventTraceWriter::OpenFile(file, [] {
        return ObserverSystem::EventTraceWriter::Moment{Engine::Time::GetFrameCount(),
                                                        Engine::Time::GetTime()};
    });
    if (trace) ObserverSystem::ObserverService::instance->SetTracer(trace);
    return trace;
}

/// Plays `script` into the loop's input, frame by frame; the player lives as long as the loop. A
/// click the interface refuses fails the script: it is logged and the game quits. Screenshots are
/// also captured in `dump` when there is one.
std::unique_ptr<Engine::InputScriptPlayer> PlayScript(Engine::InputScript script,
                                                      Engine::ApplicationLoop& loop, EngineContext& engine,
                                                      Engine::UI::UIDumpFile* dump) {
    auto player = std::make_unique<Engine::InputScriptPlayer>(
        std::move(script), Engine::InputScriptPlayer::Handlers{
                               .click =
                                   [](const std::string& path) {
                                       return Engine::UI::ClickByPath(path);  // empty when the tap was made
                                   },
                               .screenshot =
                                   [&loop, dump](const std::string& file) {
                                       // Inside the data folder, also when a folder on the way is a link out
                                       // of it.
                                       namespace fs = std::filesystem;
                                       std::error_code error;
                                       const fs::path folder =
                                           fs::weakly_canonical(Engine::DataFolder::Get(), error);
                                       const fs::path target = fs::weakly_canonical(folder / file, error);
                                       const auto [end, _] = std::mismatch(folder.begin(), folder.end(),
                                                                           target.begin(), target.end());
                                       if (error || end != folder.end()) {
                                           Engine::Log::Error("The script's screenshot " + file +
                                                              " lies outside the data folder; not written");
                                           return;
                                       }
                                       loop.RequestScreenshot(target.string(), loop.GetFrameCount() + 1);
                                       if (dump) dump->CaptureAtNextFrame("screenshot", file);
                                   },
                               .quit = [&engine] { engine.RequestQuit(); },
                               .failed =
                                   [&engine](const std::string& failure) {
                                       Engine::Log::Error("The input script failed at " + failure);
                                       engine.RequestQuit();
                                   },
                           });
    return player;
}

BootSettings MakeBootSettings(const LaunchOptions& options, const std::filesystem::path& content) {
    BootSettings boot;
    boot.contentFolder = content;
    boot.dataFolder = Engine::DataFolder::Get();
    boot.remoteConfigFile = options.remoteConfigFile;
    boot.offline = options.offline;
    boot.language = options.language;
    boot.useSavedLanguage = !options.languageGiven;
    boot.useSavedDisplay = !options.displayGiven;
    boot.seed = options.seed;
    boot.keepLogThreshold = options.verbose;
    return boot;
}

Scenes::RunOptions MakeRunOptions(const LaunchOptions& options) {
    Scenes::RunOptions run;
    // A bot noting its taps plays along with a script, which presses the menu's buttons and quits.
    const bool pressRun = options.run && options.botTapLog.empty();
    run.start = pressRun ? Scenes::RunOptions::Start::Run : Scenes::RunOptions::Start::Demonstration;
    run.trial = options.trial;
    run.stage = options.stage;
    run.subStage = options.subStage;
    run.bot = options.bot;
    run.botRevives = options.botRevives;
    run.botRest = options.botRest;
    run.botTapLog = options.botTapLog;
    run.quitWhenOver = pressRun && options.headless && options.frames == 0;
    return run;
}

/// Steps the game without a loop until its flow has reached the menu or a run, and a frame more
/// for the scenes opened on the way; false when it did not within a minute of game time.
bool RunUntilSettled(EngineContext& engine) {
    for (int frame = 0; frame < 3600; ++frame) {
        engine.RunFrames(1);
        const Meta::MetaManager* meta = Meta::MetaManager::instance.Get();
        if (meta && (meta->GetState() == Meta::MetaState::MainMenu ||
                     meta->GetState() == Meta::MetaState::Gameplay)) {
            engine.RunFrames(1);
            return true;
        }
    }
    return false;
}

}  // namespace

GameHost::GameHost(LaunchOptions options, std::filesystem::path executablePath)
    : _options(std::move(options)), _executablePath(std::move(executablePath)) {}

int GameHost::Run() {
    Engine::ProcessClock::GetSecondsSinceStart();  // where the system cannot tell, the clock starts here
    SetUpLogging(_options);
    Engine::ColourVision::SetScreenshotSimulations(_options.colourVisionShots);
    const std::filesystem::path content = FindContent(_options, _executablePath);
    if (ResourceManager::FindAssetPaths(content, "RemoteConfigSettings").empty()) {
        // An empty game would run forever: nothing to play, nothing to stop it.
        Engine::Log::Error("No game content in " + content.string() +
                           " (it has no settings under RemoteConfigSettings); give the content folder with "
                           "--content-dir");
        return 3;
    }
    if (!_options.animSheetFile.empty()) {
        return Scenes::WriteAnimationSheet(_options.animSheetFile, content.string(), _options.animSheetPrefix)
                   ? 0
                   : 1;
    }

    // The figures' skeletons are the largest files the main scene reads: parsed meanwhile.
    const std::jthread skeletons = Engine::SkeletonCache::Preload(content.string());

    std::optional<Engine::InputScript> script;
    std::optional<Engine::SessionRecording> recording;
    if (!_options.scriptFile.empty()) {
        std::string error;
        recording = SessionReplay::LoadRecording(_options.scriptFile, error);
        if (!recording && error.empty()) script = Engine::InputScript::LoadFile(_options.scriptFile, error);
        if (!recording && !script) {
            Engine::Log::Error("Cannot play the input script: " + error);
            return 2;
        }
    }
    SessionReplay session(_options, std::move(recording), Engine::DataFolder::Get());
    if (std::string error; !session.PrepareFolder(error)) {
        Engine::Log::Error("Cannot replay the session: " + error);
        return 2;
    }

    // The gallery gains rewards and spends adverts: on a save of its own, without a window.
    const bool gallery = !_options.uiGalleryFolder.empty();
    std::optional<Engine::TemporaryFolder> galleryData;
    if (gallery) {
        _options.headless = true;
        galleryData.emplace("kavo2-ui-gallery-");
    }

    EngineContext engine;
    std::unique_ptr<Engine::Backend> backend = Engine::Backend::Create(MakeBackendOptions(_options));
    if (!_options.headless && backend->IsHeadless()) {
        // A game nobody sees that never stops: say so and stop.
        Engine::Log::Error(
            "No window could be opened, so the game would run unseen; run with --headless "
            "to play without a window");
        return 4;
    }
    Engine::RenderSystem::Get().SetScreenSize(backend->GetWidth(), backend->GetHeight());
    session.BeforeLoad();  // before anything reads the clock
    // Before the loading scene wakes: its start-up sets the frame rate from the display's.
    Engine::Display::Get().SetRefreshRate(
        {static_cast<std::uint32_t>(std::max(backend->GetRefreshRate(), 0)), 1});
    BootSettings bootSettings = MakeBootSettings(_options, content);
    bootSettings.dataFolder = session.GetBootDataFolder();
    if (galleryData) bootSettings.dataFolder = galleryData->GetPath();
    Boot boot(std::move(bootSettings));
    Scenes::RunOptions run = MakeRunOptions(_options);
    session.AdjustRun(run);
    // The loading scene's state machine takes it from here: settings, save, main scene, menu.
    boot.StartScenes(run, _options.animViewer);
    auto& quit = Engine::SceneObject::Create("Application").AddComponent<QuitNotice>();
    Engine::DontDestroyOnLoad(quit.GetSceneObject());
    if (_options.fps) Scenes::FpsOverlay::Create();

    std::shared_ptr<ObserverSystem::EventTraceWriter> trace;
    if (!_options.traceEventsFile.empty() && !(trace = StartTrace(_options.traceEventsFile))) return 1;

    // The showcase opens over the main scene once the save is in and the menu fades in.
    Engine::ScopedConnection showcase;
    if (_options.uiShowcase || gallery) {
        showcase = ObserverSystem::ObserverService::instance->Subscribe(
            ObserverSystem::ObserverEvent::OnMetaStateBegin::FadingInToMainMenu,
            ObserverSystem::Handler<>::Bind(&showcase, 0, [opened = false]() mutable {
                if (std::exchange(opened, true)) return;
                Engine::SceneManager::LoadSceneAdditive(std::string(Scenes::UIShowcaseSceneName));
            }));
    }
    // The launch's figure: how long the player waits for a menu to press.
    Engine::ScopedConnection menuReady = ObserverSystem::ObserverService::instance->Subscribe(
        ObserverSystem::ObserverEvent::OnMetaStateBegin::MainMenu,
        ObserverSystem::Handler<>::Bind(&menuReady, 0, [reported = false]() mutable {
            if (std::exchange(reported, true) || !Engine::Log::IsEnabled(Engine::LogLevel::Info)) return;
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f", Engine::ProcessClock::GetSecondsSinceStart());
            Engine::Log::Info(std::string("The menu is ready ") + seconds + " s after the process started");
        }));
    if (_options.menuPreview) {
        showcase = ObserverSystem::ObserverService::instance->Subscribe(
            ObserverSystem::ObserverEvent::OnMetaStateBegin::FadingInToMainMenu,
            ObserverSystem::Handler<>::Bind(&showcase, 0, [opened = false]() mutable {
                if (std::exchange(opened, true)) return;
                Engine::SceneManager::LoadSceneAdditive(std::string(Scenes::MenuPreviewSceneName));
            }));
    }
    if (gallery) {
        if (!RunUntilSettled(engine)) {
            Engine::Log::Error("The game did not reach its menu or first run; no gallery was written");
            return 1;
        }
        return Scenes::WriteUIGallery(_options.uiGalleryFolder) ? 0 : 1;
    }

    Engine::ApplicationLoopSettings loopSettings = MakeLoopSettings(_options);
    session.AdjustLoop(loopSettings);
    Engine::ApplicationLoop loop(*backend, engine, loopSettings);
    std::unique_ptr<Engine::UI::UIDumpFile> uiDump;
    if (!_options.dumpUiFile.empty()) uiDump = std::make_unique<Engine::UI::UIDumpFile>(_options.dumpUiFile);
    std::unique_ptr<Engine::InputScriptPlayer> player;
    if (script) player = PlayScript(std::move(*script), loop, engine, uiDump.get());
    session.BeginInput(engine.GetSystem<Engine::InputSystem>().GetState());
    if (player || session.IsActive()) {
        loop.SetFrameHook([&player, &session](int frame, Engine::InputState& input) {
            if (player) {
                const auto& render = Engine::RenderSystem::Get();
                player->Apply(frame, Engine::Time::GetUnscaledTime(),
                              {static_cast<float>(render.GetScreenWidth()),
                               static_cast<float>(render.GetScreenHeight())},
                              input);
            }
            session.OnFrame(frame, input);
        });
    }

    loop.Run();
    if (!backend->FinishOpening()) {
        Engine::Log::Error(
            "The window could not draw, so the game would run unseen; run with --headless to "
            "play without a window");
        return 4;
    }
    // The last frame is the one --screenshot shows.
    const bool dumpFailed = uiDump && !uiDump->CaptureNow("exit", _options.screenshotFile);
    if (!quit.received) engine.NotifyApplicationQuit();
    // The allocator's figures, apart from what the graphics driver and other libraries map themselves.
    if (Engine::Log::IsEnabled(Engine::LogLevel::Info))
        Engine::Log::Info("Memory at exit: " + Engine::ReadHeapStatistics().Describe());
    bool screenshotFailed = false;
    if (!_options.screenshotFile.empty() && !loop.WasScreenshotSaved()) {
        Engine::Log::Error("The screenshot " + _options.screenshotFile + " was not written");
        screenshotFailed = true;
    }
    if (trace) {
        trace->Flush();
        ObserverSystem::ObserverService::instance->SetTracer(nullptr);
    }
    const bool recordFailed = !session.Finish();
    if (player && player->HasFailed()) return 5;
    return screenshotFailed || dumpFailed || recordFailed ? 1 : 0;
}

}  // namespace Mirefold::Kavo2::App
