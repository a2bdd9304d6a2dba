#include "Simulation/PlayerPool.h"

#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverService.h"
#include "Simulation/SimulatedPlayer.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

namespace Mirefold::Kavo2::Simulation {

namespace {

using Meta::ResourceManager;

/// One engine context with the event bus, on the calling thread, starting from `settings`.
class PlayerContext {
public:
    explicit PlayerContext(const ResourceManager::Snapshot& settings) {
        ResourceManager::StartFrom(settings);
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
    }

private:
    Engine::Engine _engine;
};

SimulatedPlayer::Settings MakePlayerSettings(const PlayerPool::Settings& settings, int player) {
    SimulatedPlayer::Settings playerSettings;
    playerSettings.dataFolder = PlayerPool::GetPlayerFolder(settings.dataRoot, player);
    playerSettings.startSave = settings.startSave;
    playerSettings.startSaveChecked = true;
    playerSettings.seed = SimulatedPlayer::GetPlayerSeed(settings.seed, player);
    playerSettings.player = player;
    playerSettings.runs = settings.runs;
    playerSettings.log = settings.log;
    playerSettings.saveAtEnd = settings.saveAtEnd;
    return playerSettings;
}

/// Plays player `player` in a context of its own on this thread; why it failed, empty if it did not.
std::string PlayOne(const PlayerPool::Settings& settings, const ResourceManager::Snapshot& start, int player,
                    std::vector<RunRecord>& runs) {
    try {
        PlayerContext context(start);
        // Collected in a vector of the thread's own and handed over at the end: the result's
        // vectors sit side by side, and neighbouring players play at once on other threads, so
        // growing them in place would share their cache lines at every run.
        std::vector<RunRecord> own;
        own.reserve(static_cast<std::size_t>(std::max(settings.runs, 0)));
        std::string problem = SimulatedPlayer::Play(MakePlayerSettings(settings, player),
                                                    [&](const RunRecord& record) { own.push_back(record); });
        runs = std::move(own);
        return problem;
    } catch (const std::exception& error) {
        return std::string("the simulation failed: ") + error.what();
    }
}

/// Runs `work` on this thread when it has no engine context (a process that starts no thread
/// stays single-threaded, and shared references count without atomic operations), else on a
/// thread of its own, and waits for it.
void RunInAContextOfItsOwn(const std::function<void()>& work) {
    if (Engine::Engine::TryCurrent() == nullptr) {
        work();
        return;
    }
    std::thread(work).join();
}

/// Loads the start save (or a new game) once, playing no run, in a context of its own, while no
/// player plays: every settings record the saved records read is then in the cache the players
/// start from, and a start save that cannot be used is found before any player starts. `warmed`
/// is that cache; returns why the save cannot be used, empty when it can.
std::string WarmUp(const PlayerPool::Settings& settings, const ResourceManager::Snapshot& start,
                   std::shared_ptr<const ResourceManager::Snapshot>& warmed) {
    const std::filesystem::path folder = settings.dataRoot / "warm-up";
    std::string problem;
    RunInAContextOfItsOwn([&] {
        try {
            PlayerContext context(start);
            SimulatedPlayer::Settings player;
            player.dataFolder = folder;
            player.startSave = settings.startSave;
            player.saveAtEnd = false;
            problem = SimulatedPlayer::Play(player, {});
            warmed = ResourceManager::TakeSnapshot();
        } catch (const std::exception& error) {
            problem = std::string("the simulation failed: ") + error.what();
        }
    });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return problem;
}

}  // namespace

std::filesystem::path PlayerPool::GetPlayerFolder(const std::filesystem::path& root, int player) {
    char name[32];
    std::snprintf(name, sizeof name, "player_%04d", player);
    return root / name;
}

PlayerPool::Result PlayerPool::Run(const Settings& settings) {
    return Run(settings, *ResourceManager::TakeSnapshot());
}

PlayerPool::Result PlayerPool::Run(const Settings& settings, const ResourceManager::Snapshot& start) {
    Result result;
    const int players = std::max(settings.players, 0);
    result.players.resize(static_cast<std::size_t>(players));
    if (players == 0) return result;

    std::shared_ptr<const ResourceManager::Snapshot> warmed;
    result.error = WarmUp(settings, start, warmed);
    if (!result.error.empty()) return result;

    std::vector<std::string> errors(static_cast<std::size_t>(players));
    std::atomic<int> next{0};
    // Once a player has failed, the group's figures are void: no further player is started.
    std::atomic<bool> failed{false};
    auto play = [&] {
        while (!failed.load()) {
            const int player = next++;
            if (player >= players) return;
            std::string& error = errors[static_cast<std::size_t>(player)];
            error = PlayOne(settings, *warmed, player, result.players[static_cast<std::size_t>(player)]);
            if (!error.empty()) failed = true;
        }
    };
    std::string startFailure;
    const int count = std::clamp(settings.threads, 1, players);
    if (count == 1) {
        RunInAContextOfItsOwn(play);
    } else {
        std::vector<std::jthread> threads;
        try {
            for (int i = 0; i < count; ++i) threads.emplace_back(play);
        } catch (const std::system_error& error) {
            startFailure = std::string("cannot start a player's thread: ") + error.what();
            failed = true;
        }
    }
    if (!startFailure.empty()) {
        result.error = startFailure;
        return result;
    }
    for (const std::string& error : errors) {
        if (!error.empty()) {
            result.error = error;
            break;
        }
    }
    return result;
}

}  // namespace Mirefold::Kavo2::Simulation
