#pragma once

#include "Simulation/RunRecord.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Mirefold::Kavo2::Simulation {

/// One simulated player: a save in a data folder of its own, the thread's random generators seeded
/// for this player, and `Simulation::Run` played on its records run after run.
///
/// The records belong to the engine context and the random generators to the thread, so a thread
/// plays one player at a time; `PlayerPool` plays many on threads of their own. Needs the event
/// bus; loads (and finally writes) the save through `SaveLoadManager`, replacing whatever save the
/// context had loaded before.
class SimulatedPlayer {
public:
    struct Settings {
        /// The player's own data folder; its save file is replaced by a fresh one (or by
        /// `startSave`). Created when missing.
        std::filesystem::path dataFolder;
        /// A save file to start from, copied into `dataFolder` first (the file itself is only
        /// read). Empty: a new game.
        std::filesystem::path startSave;
        /// The start save was loaded already and found sound (the pool's warm-up): it is loaded
        /// plainly, without looking through the log for records the game cannot read.
        bool startSaveChecked = false;
        /// The player's seed (see `GetPlayerSeed`).
        std::uint64_t seed = 0;
        int player = 0;
        int runs = 0;
        /// Write the simulation's log lines.
        bool log = false;
        /// Write the save back after the last run, so the folder holds the player's end state.
        bool saveAtEnd = true;
    };

    using RunCallback = std::function<void(const RunRecord&)>;

    SimulatedPlayer() = delete;

    /// Plays `settings.runs` runs, calling `onRun` after each. Returns an empty text on success,
    /// otherwise why nothing (or not everything) was played: the start save is damaged, or the data
    /// folder cannot be prepared.
    static std::string Play(const Settings& settings, const RunCallback& onRun);

    /// Why `file` cannot serve as a start save (missing, unreadable, not a save document); empty
    /// when it can.
    static std::string CheckSaveFile(const std::filesystem::path& file);

    /// The seed of player `player` of a group seeded with `seed`: well mixed, so neighbouring
    /// players draw unrelated sequences, and independent of how the group is split across threads.
    static std::uint64_t GetPlayerSeed(std::uint64_t seed, int player);
};

}  // namespace Mirefold::Kavo2::Simulation
