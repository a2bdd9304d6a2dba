// The run headless: one frame of a busy late-stage run (both lanes full, the lanes running faster
// than 15 units a second, ragdolls flying) — its game logic, animation and physics, and the same
// drawn by the software renderer — whole sub-stages played by the bot, with how many times faster
// than real time they simulate, and the process's memory over 100 runs in a row. Shipped content,
// a fresh save per game, no log lines.

#include "App/HeadlessGame.h"
#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Ragdoll.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "engine/Core/Log.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Mirefold::Kavo2;
using Mirefold::Kavo2::Enums::GameState;

fs::path BenchFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("kavo2_bench_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void CompleteTutorials() {
    auto* tutorials = Meta::SaveLoadManager::GetSavable<Meta::Savables::TutorialData>();
    for (auto type : {Enums::TutorialType::Initial, Enums::TutorialType::Jumper, Enums::TutorialType::Tank}) {
        tutorials->CompleteTutorial(type);
    }
}

/// A hero who takes a long time to fall: the busy street is measured, not the bot's luck. The
/// cape's skill charges and fires on the HUD (a thrown skill: a view, its projectile and burst).
void SturdyHero() {
    CompleteTutorials();
    auto stats =
        Meta::ResourceManager::Load<RemoteSettings::StatSettings>("RemoteConfigSettings/StatSettings");
    stats->baseStats[Enums::Stat::Hp] = 1000.0f;
    const std::string cape = "ITEM_CAPE_RARE_0";
    Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>()->Gain(cape, 1, false);
    auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    if (auto item = items->GetItem(cape)) items->EquipItem(item);
}

App::HeadlessGame::Settings BotRun(const fs::path& folder, int stage, int subStage, std::uint32_t seed) {
    Scenes::RunOptions run;
    run.start = Scenes::RunOptions::Start::Run;
    run.stage = stage;
    run.subStage = subStage;
    run.bot = true;
    return {.contentFolder = KAVO2_SOURCE_CONTENT_DIR,
            .dataFolder = folder,
            .run = run,
            .prepare = CompleteTutorials,
            .seed = seed};
}

GameState State() {
    return Gameplay::GameManager::instance->GetState();
}

int CountActive(const Mirefold::Engine::SceneObject& object, auto&& counts) {
    int n = object.IsActiveSelf() && counts(object) ? 1 : 0;
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) n += CountActive(*object.GetChild(i), counts);
    return n;
}

/// Ragdolls in flight anywhere in the loaded scenes.
int FlyingRagdolls() {
    int n = 0;
    for (const auto* scene : Mirefold::Engine::SceneManager::GetScenes()) {
        for (const auto* root : scene->GetRootObjects()) {
            n += CountActive(
                *root, [](const auto& o) { return o.template GetComponent<Gameplay::Ragdoll>() != nullptr; });
        }
    }
    return n;
}

/// A late chapter's run, well under way: kills counted on the empty lanes until the street runs
/// past 15 units a second, then four seconds of the bot's play so that both lanes are full and
/// ragdolls fly. Null (the benchmark skipped) when the run ended meanwhile.
std::unique_ptr<App::HeadlessGame> StartBusyRun(benchmark::State& state, const fs::path& folder) {
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    auto settings = BotRun(folder, 11, 1, 3);
    settings.prepare = SturdyHero;
    auto game = std::make_unique<App::HeadlessGame>(settings);
    game->RunUntil([] { return State() == GameState::Started; }, 180);
    auto& lanes = *Gameplay::EnemyManager::instance;
    auto& bus = *Mirefold::ObserverSystem::ObserverService::instance;
    for (int i = 0; i < 400 && lanes.GetCurrentEnemyMovementSpeed() <= 16.0f; ++i) {
        bus.Notify(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnEnemyDeath, 1, false, false);
    }
    game->RunFrames(240);
    if (State() == GameState::Started) return game;
    state.SkipWithError("the run ended before it could be measured");
    return nullptr;
}

/// Damage numbers on the HUD now.
int ShownNumbers() {
    const auto* hud = UI::Gameplay::GameplayUIManager::instance.Get();
    if (!hud || !hud->effectsParent) return 0;
    const Mirefold::Engine::SceneObject& layer = *hud->effectsParent->GetSceneObject();
    int n = 0;
    for (std::size_t i = 0; i < layer.GetChildCount(); ++i) n += layer.GetChild(i)->IsActiveSelf() ? 1 : 0;
    return n;
}

/// With `hud` the run's HUD shows it (the number of every hit, the skill's view, the bars), laid out
/// every frame; without, its canvas and manager are switched off before the measurement.
void BM_BusyRunFrame(benchmark::State& state, bool hud) {
    const auto game = StartBusyRun(state, BenchFolder(hud ? "busy_frame_hud" : "busy_frame"));
    if (!game) return;
    auto& manager = *UI::Gameplay::GameplayUIManager::instance;
    if (!hud) manager.GetSceneObject()->SetActive(false);
    const auto layoutsBefore = manager.canvas->GetLayoutPassCount();
    double numbers = 0;
    auto& lanes = *Gameplay::EnemyManager::instance;
    double enemies = 0, ragdolls = 0;
    for (auto _ : state) {
        game->RunFrames(1);
        enemies += static_cast<double>(lanes.GetLane(-1).size() + lanes.GetLane(1).size());
        state.PauseTiming();
        ragdolls += FlyingRagdolls();
        numbers += ShownNumbers();
        const bool over = State() != GameState::Started;
        state.ResumeTiming();
        if (over) {
            state.SkipWithError("the run ended while it was measured");
            break;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["enemies"] = enemies / frames;
    state.counters["ragdolls"] = ragdolls / frames;
    state.counters["speed"] = lanes.GetCurrentEnemyMovementSpeed();
    state.counters["numbers"] = numbers / frames;
    // The HUD is laid out in every frame's interface step.
    state.counters["hud_layouts"] =
        static_cast<double>(manager.canvas->GetLayoutPassCount() - layoutsBefore) / frames;
}
BENCHMARK_CAPTURE(BM_BusyRunFrame, hud, true)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK_CAPTURE(BM_BusyRunFrame, no_hud, false)->Unit(benchmark::kMicrosecond)->Iterations(1200);

/// The bot plays a whole sub-stage from a new game until the run ends.
void BM_RunPlayedByBot(benchmark::State& state, int stage, int subStage) {
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    const fs::path folder = BenchFolder("sub_stage");
    double frames = 0, won = 0, wall = 0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        App::HeadlessGame game(BotRun(folder, stage, subStage, seed++));
        const auto start = std::chrono::steady_clock::now();
        int played = 0;
        game.RunUntil(
            [&] {
                ++played;
                return State() == GameState::GameOver;
            },
            60 * 60 * 10);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += played;
        won += Gameplay::GameManager::instance && State() == GameState::GameOver ? 1 : 0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["simulated_s"] = frames / 60.0 / runs;
    // Seconds of play simulated per second of computer time, set-up excluded.
    state.counters["x_real_time"] = wall > 0 ? frames / 60.0 / wall : 0;
    state.counters["ended"] = won / runs;
}
BENCHMARK_CAPTURE(BM_RunPlayedByBot, first_chapter, 0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RunPlayedByBot, late_chapter, 9, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

/// Resident memory of this process, bytes.
double ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

/// 100 runs in a row in one game, the bot playing, each straight after the last as the menu's
/// "next run" does: the memory after the last run is the memory after the first.
void BM_HundredRunsMemory(benchmark::State& state) {
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    const fs::path folder = BenchFolder("hundred_runs");
    for (auto _ : state) {
        App::HeadlessGame game(BotRun(folder, 0, 2, 5));
        auto& bus = *Mirefold::ObserverSystem::ObserverService::instance;
        int ended = 0;
        auto handler = Mirefold::ObserverSystem::Handler<bool, float, float>::Bind(
            &ended, 1, [&ended](bool, float, float) { ++ended; });
        bus.Subscribe(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnGameOverUI, handler);
        double afterFirst = 0;
        game.RunUntil(
            [&] {
                if (ended == 1 && afterFirst == 0) afterFirst = ResidentBytes();
                return ended >= 100;
            },
            60 * 60 * 60 * 3);
        const double afterLast = ResidentBytes();
        bus.Unsubscribe(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnGameOverUI,
                        Mirefold::ObserverSystem::Handler<bool, float, float>::Key(&ended, 1));
        state.counters["runs"] = ended;
        state.counters["rss_first_MB"] = afterFirst / 1e6;
        state.counters["rss_last_MB"] = afterLast / 1e6;
        state.counters["growth_kB"] = (afterLast - afterFirst) / 1e3;
    }
}
BENCHMARK(BM_HundredRunsMemory)->Unit(benchmark::kSecond)->Iterations(1);

/// The busy late-stage run of `BM_BusyRunFrame`, each frame also drawn by the software renderer
/// at 1280 × 720 (what a screenshot of a headless run costs, and the fallback of the window).
void BM_BusyRunRenderedFrame(benchmark::State& state) {
    const auto game = StartBusyRun(state, BenchFolder("busy_rendered"));
    if (!game) return;
    auto renderer = Mirefold::Engine::Renderer::CreateOffscreen(1280, 720);
    auto& render = Mirefold::Engine::RenderSystem::Get();
    for (auto _ : state) {
        game->RunFrames(1);
        render.RenderTo(*renderer);
        benchmark::DoNotOptimize(renderer.get());
        if (State() != GameState::Started) {
            state.SkipWithError("the run ended while it was measured");
            break;
        }
    }
    state.SetLabel("logic, animation, physics and drawing, 1280x720, software renderer");
}
BENCHMARK(BM_BusyRunRenderedFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
