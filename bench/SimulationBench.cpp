// The balancing tool's speed: simulated runs per second of one player in this process, and of a
// group of players on 1, 2, 4 and 8 threads (the tool's own path: the tool's start-up, then one
// engine context per player on the pool's threads, or on this thread for one thread). Shipped
// content, new games, no log lines, no disk flush.

#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverService.h"
#include "Simulation/PlayerPool.h"
#include "Simulation/SimulatedPlayer.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Mirefold::Kavo2;

constexpr int RunsPerPlayer = 1000;

fs::path BenchFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("kavo2_bench_" + name);
    fs::remove_all(folder);
    return folder;
}

/// The balancing tool's start-up in the current engine context: shipped content, no overrides.
App::BootSettings ToolStart() {
    Mirefold::Engine::Log::SetConsoleEnabled(false);
    App::BootSettings settings;
    settings.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
    settings.remoteConfigFromDataFolder = false;
    settings.analytics = false;
    return settings;
}

// One player of 1000 runs from a new game per iteration, set-up included.
void BM_SimulatedPlayer(benchmark::State& state) {
    const fs::path folder = BenchFolder("player");
    Mirefold::Engine::Engine engine;
    const App::Boot boot(ToolStart());
    Mirefold::Engine::SceneObject::Create("Services")
        .AddComponent<Mirefold::ObserverSystem::ObserverService>();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Simulation::SimulatedPlayer::Settings settings;
        settings.dataFolder = folder;
        settings.seed = Simulation::SimulatedPlayer::GetPlayerSeed(seed++, 0);
        settings.runs = RunsPerPlayer;
        settings.saveAtEnd = false;
        int played = 0;
        const std::string error = Simulation::SimulatedPlayer::Play(settings, [&](const auto&) { ++played; });
        if (!error.empty()) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(played);
    }
    state.SetItemsProcessed(state.iterations() * RunsPerPlayer);
    fs::remove_all(folder);
}
BENCHMARK(BM_SimulatedPlayer)->Unit(benchmark::kMillisecond);

// 4 players per thread, 1000 runs each, `threads` players at once: the speed-up with threads.
void BM_PlayerPool(benchmark::State& state) {
    // As the tool does: its start-up in a context of its own, which ends before the players play.
    std::shared_ptr<const Meta::ResourceManager::Snapshot> start;
    {
        Mirefold::Engine::Engine engine;
        const App::Boot boot(ToolStart());
        start = Meta::ResourceManager::TakeSnapshot();
    }
    const int threads = static_cast<int>(state.range(0));
    const fs::path folder = BenchFolder("pool");
    Simulation::PlayerPool::Settings settings;
    settings.players = 4 * threads;
    settings.threads = threads;
    settings.runs = RunsPerPlayer;
    settings.dataRoot = folder;
    settings.saveAtEnd = false;
    for (auto _ : state) {
        const auto result = Simulation::PlayerPool::Run(settings, *start);
        if (!result.error.empty()) state.SkipWithError(result.error.c_str());
        ++settings.seed;
    }
    state.SetItemsProcessed(state.iterations() * settings.players * RunsPerPlayer);
    state.counters["runs_per_thread_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * settings.players * RunsPerPlayer / threads,
        benchmark::Counter::kIsRate);
    fs::remove_all(folder);
}
BENCHMARK(BM_PlayerPool)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
