// Frames drawn by the window's own renderer, stepped, drawn and presented without frame pacing.
// Needs a display (run under xvfb-run); without one each benchmark reports that it was skipped.
// - BM_WindowBusyFrame: the chapter's scenery seen by a still camera, 40 animated figures with
//   weapons, effects and 30 labels.
// - BM_WindowBusyRunFrame: the game itself, a late chapter's run well under way (both lanes full,
//   ragdolls flying, the camera scrolling, tilting and zooming), the bot playing.
#include "App/GameResources.h"
#include "App/HeadlessGame.h"
#include "Background/EnvironmentManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "Scenes/BackgroundTemplates.h"
#include "engine/Core/Engine.h"
#include "engine/Core/HeapStatistics.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/TextLabel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace Mirefold::Engine;

namespace {

namespace fs = std::filesystem;
namespace Kavo2 = Mirefold::Kavo2;

/// The window, unpaced, or null (the benchmark skipped) without a display.
std::unique_ptr<Backend> OpenWindow(benchmark::State& state) {
    BackendOptions options;
    options.vsync = false;
    options.framePacing = false;
    std::unique_ptr<Backend> backend = Backend::Create(options);
    // On a loaded machine xvfb-run's server may not take clients yet when the first benchmark
    // starts: with a display named, try again for a few seconds before giving up.
    for (int attempt = 0; attempt < 30 && backend->IsHeadless() && std::getenv("DISPLAY"); ++attempt) {
        backend.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        backend = Backend::Create(options);
    }
    if (!backend->IsHeadless()) return backend;
    state.SkipWithError("no display: run under xvfb-run");
    return nullptr;
}

void BuildBusyStreet() {
    Scene& scene = SceneManager::GetActiveScene();
    SceneObject::Create("Bus").AddComponent<Mirefold::ObserverSystem::ObserverService>();
    SceneObject& camera = SceneObject::Create("Main Camera");
    camera.GetTransform().SetPosition({0, 1.9f, -7});
    camera.AddComponent<CameraComponent>();
    SceneObject& environment = Kavo2::Scenes::BuildEnvironment(scene);
    environment.GetComponent<Kavo2::Background::EnvironmentManager>()->SetBackground(5, true);
    const char* animations[] = {"Run", "FistIdle", "Sword1hAttack0", "AxeIdle"};
    for (int i = 0; i < 40; ++i) {
        SceneObject& figure = SceneObject::Create("Figure");
        figure.GetTransform().SetPosition({(i - 20) * 0.35f, 0, 0});
        auto& animation = figure.AddComponent<SkeletonAnimation>("Humanoid");
        animation.SetFlipX(i < 20);
        if (auto* state = animation.GetState()) state->SetAnimation(0, animations[i % 4], true);
        if (i % 4 == 0) {
            ParticleSettings blood;
            blood.looping = true;
            blood.rateOverTime = 60;
            blood.gravity = {0, -9};
            blood.startColor = Color::FromBytes(160, 20, 20);
            figure.CreateChild("Blood").AddComponent<ParticleSystemComponent>(blood).Play();
        }
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& label = SceneObject::Create("Label");
        label.GetTransform().SetPosition({(i % 10 - 5) * 1.2f, 3.0f + (i / 10) * 0.5f, 0});
        label.AddComponent<TextLabel>(std::to_string(1000 * (i + 1)), 28);
    }
}

/// CPU seconds used so far by the whole process: the driver's drawing threads included.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Runs the measured frames, adding the process's CPU time per frame (all threads, in
/// milliseconds) as "cpu_all_ms": on a busy machine it varies less than the wall time; and the
/// heap in use with the window open (ours and the driver's, in MB as the log counts them) as "heap_mb".
void MeasureFrames(benchmark::State& state, const std::function<bool()>& step) {
    const double start = ProcessCpuSeconds();
    for (auto _ : state) {
        if (!step()) break;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_all_ms"] = (ProcessCpuSeconds() - start) * 1000.0 / frames;
    if (const HeapStatistics heap = ReadHeapStatistics(); heap.known)
        state.counters["heap_mb"] = static_cast<double>(heap.inUse) / (1024.0 * 1024.0);
}

/// Writes the frame after the warm-up as a PNG when KAVO2_BENCH_SCREENSHOT names a file, to look
/// at what is measured.
void MaybeScreenshot(Backend& backend, const std::function<void()>& step) {
    const char* path = std::getenv("KAVO2_BENCH_SCREENSHOT");
    if (!path || !*path) return;
    backend.RequestScreenshot(path);
    step();
}

void BM_WindowBusyFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const std::unique_ptr<Backend> backend = OpenWindow(state);
    if (!backend) return;
    Kavo2::Meta::ResourceManager::SetContentRoot(KAVO2_SOURCE_CONTENT_DIR);
    Kavo2::App::GameResources::Register();
    RenderSystem::Get().AttachBackend(backend.get());
    BuildBusyStreet();
    const auto step = [&] {
        engine.Step(1.0f / 60.0f);
        backend->Present();
    };
    for (int i = 0; i < 10; ++i) step();  // upload the textures and fill the caches first
    MaybeScreenshot(*backend, step);
    MeasureFrames(state, [&] {
        step();
        return true;
    });
    state.SetLabel(backend->GetRendererName());
    RenderSystem::Get().AttachBackend(nullptr);
}
BENCHMARK(BM_WindowBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// A hero who takes long to fall, so that the busy street is measured and not the bot's luck.
void SturdyHero() {
    auto* tutorials = Kavo2::Meta::SaveLoadManager::GetSavable<Kavo2::Meta::Savables::TutorialData>();
    for (auto type : {Kavo2::Enums::TutorialType::Initial, Kavo2::Enums::TutorialType::Jumper,
                      Kavo2::Enums::TutorialType::Tank}) {
        tutorials->CompleteTutorial(type);
    }
    auto stats = Kavo2::Meta::ResourceManager::Load<Kavo2::RemoteSettings::StatSettings>(
        "RemoteConfigSettings/StatSettings");
    stats->baseStats[Kavo2::Enums::Stat::Hp] = 1000.0f;
}

bool IsStarted() {
    return Kavo2::Gameplay::GameManager::instance->GetState() == Kavo2::Enums::GameState::Started;
}

void BM_WindowBusyRunFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    char folderTemplate[] = "/tmp/kavo2_window_bench_XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const fs::path folder = folderTemplate;
    {
        Kavo2::Scenes::RunOptions run;
        run.start = Kavo2::Scenes::RunOptions::Start::Run;
        run.stage = 11;
        run.subStage = 1;
        run.bot = true;
        Kavo2::App::HeadlessGame game({.contentFolder = KAVO2_SOURCE_CONTENT_DIR,
                                       .dataFolder = folder,
                                       .run = run,
                                       .prepare = SturdyHero,
                                       .seed = 3});
        const std::unique_ptr<Backend> backend = OpenWindow(state);
        if (backend) {
            RenderSystem::Get().AttachBackend(backend.get());
            const auto step = [&] {
                game.RunFrames(1);
                backend->Present();
            };
            for (int i = 0; i < 600 && !IsStarted(); ++i) step();
            // Kills on the empty lanes speed the street up as a late run does, then the bot plays on
            // until both lanes are full and ragdolls fly.
            auto& lanes = *Kavo2::Gameplay::EnemyManager::instance;
            auto& bus = *Mirefold::ObserverSystem::ObserverService::instance;
            for (int i = 0; i < 400 && lanes.GetCurrentEnemyMovementSpeed() <= 16.0f; ++i) {
                bus.Notify(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnEnemyDeath, 1, false, false);
            }
            for (int i = 0; i < 240; ++i) step();
            MaybeScreenshot(*backend, step);
            MeasureFrames(state, [&] {
                if (!IsStarted()) {
                    state.SkipWithError("the run ended while it was measured");
                    return false;
                }
                step();
                return true;
            });
            state.SetLabel(backend->GetRendererName());
            RenderSystem::Get().AttachBackend(nullptr);
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_WindowBusyRunFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
