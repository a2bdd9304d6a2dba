#pragma once

#include "Simulation/RunRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// Simulates many independent players in parallel, each in a worker process of its own.
///
/// The game's records are one player per process (single-instance services, static record and
/// settings tables, one shared random generator), so a player cannot share a process with another
/// while both play. Each worker is forked from the caller, so it starts from the caller's loaded
/// settings (content and remote overrides applied once, shared copy-on-write), builds its own
/// engine and event bus, plays one player (`SimulatedPlayer`) on a save in its own folder and sends
/// its run records back through a pipe. At most `threads` workers run at once; the next starts when
/// one ends. A player's figures depend only on the group's seed and the player's number, never on
/// how many workers ran or in which order they finished.
///
/// POSIX only. Call it from a single-threaded process without a live engine context (a forked
/// worker could not build its own otherwise).
class PlayerPool {
public:
    struct Settings {
        int players = 1;
        /// Workers running at once, from 1.
        int threads = 1;
        int runs = 0;
        std::uint64_t seed = 0;
        /// Player p plays in `GetPlayerFolder(dataRoot, p)`.
        std::filesystem::path dataRoot;
        /// A save every player starts from (only read); empty for new games.
        std::filesystem::path startSave;
        /// Workers write the simulation's log lines (to the error log, stderr).
        bool log = false;
        /// Workers write their player's save back after the last run.
        bool saveAtEnd = true;
    };

    struct Result {
        /// Per player, in player order, that player's runs in order.
        std::vector<std::vector<RunRecord>> players;
        /// Why the group could not be simulated (the first failing player's reason); empty on success.
        std::string error;
    };

    PlayerPool() = delete;

    /// Simulates every player and collects their runs.
    static Result Run(const Settings& settings);

    /// The data folder of player `player` under `root`: "player_0000", "player_0001", ...
    static std::filesystem::path GetPlayerFolder(const std::filesystem::path& root, int player);
};

}  // namespace Mirefold::Kavo2::Simulation
