#pragma once

#include "Meta/ResourceManager.h"
#include "Simulation/RunRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// Simulates many independent players at once, each on a thread of this process with an engine
/// context, an event bus and a save of its own.
///
/// Everything a player plays on belongs to its engine context (records, settings cache,
/// objective listeners), and the registered services, the random generators and the simulation's
/// counters are one per thread, so players on different threads share nothing they change. They
/// all start from the settings of the caller's context as they stand (content and remote
/// overrides), shared and only read, so the content is read once. The start save (or a new game)
/// is loaded once first, playing no run, on a thread of its own: a start save that cannot be used
/// is found before any player starts. At most `threads` players play at once; a thread takes the
/// next player when it has finished one. On a thread without an engine context, the warm-up and a
/// group played one player at a time run on that thread itself, so the process starts no thread. A player's
/// figures depend only on the group's seed and the player's number, never on how many threads ran or in which
/// order they finished.
class PlayerPool {
public:
    struct Settings {
        int players = 1;
        /// Players played at once, from 1.
        int threads = 1;
        int runs = 0;
        std::uint64_t seed = 0;
        /// Player p plays in `GetPlayerFolder(dataRoot, p)`.
        std::filesystem::path dataRoot;
        /// A save every player starts from (only read); empty for new games.
        std::filesystem::path startSave;
        /// Players write the simulation's log lines (to the error log, stderr).
        bool log = false;
        /// Players write their save back after the last run.
        bool saveAtEnd = true;
    };

    struct Result {
        /// Per player, in player order, that player's runs in order.
        std::vector<std::vector<RunRecord>> players;
        /// Why the group could not be simulated (the first failing player's reason); empty on success.
        std::string error;
    };

    PlayerPool() = delete;

    /// Simulates every player and collects their runs, starting from the settings of the calling
    /// thread's engine context (which is left as it was).
    static Result Run(const Settings& settings);
    /// The same starting from `start` (`ResourceManager::TakeSnapshot` of a context that may be
    /// gone by now).
    static Result Run(const Settings& settings, const Meta::ResourceManager::Snapshot& start);

    /// The data folder of player `player` under `root`: "player_0000", "player_0001", ...
    static std::filesystem::path GetPlayerFolder(const std::filesystem::path& root, int player);
};

}  // namespace Mirefold::Kavo2::Simulation
