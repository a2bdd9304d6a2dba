#pragma once

#include <string>

namespace Mirefold::Kavo2::Simulation {

/// The designers' balancing aid: plays the meta-game on the live progress records of the loaded
/// save without running any fight. Each `Run` pretends one run was played, decides its outcome
/// from the damage-per-hit estimate against the stage difficulty, pays a fixed reward, spends every
/// gem on small summons with automatic upgrade and equip, makes one free talent draw, and writes
/// the state before and after to the error log. Nothing in the game's own flow calls it; the
/// balancing tool (`kavo2-balance`) drives it on a save in a data folder of its own.
///
/// Static, on the records of the current engine context; its counters are one per thread, like
/// the context (the balancing tool plays one player per thread at a time). Needs the event bus
/// and a loaded save (`SaveLoadManager::Initialize`); calling it without them is a programming
/// error (std::logic_error).
class Simulation {
public:
    Simulation() = delete;

    /// Gems granted by a won run.
    static constexpr double WinGems = 90;
    /// Gems granted by the very first simulated run, won or lost.
    static constexpr double FirstRunGems = 75;
    /// Gems granted by every later run, won or lost.
    static constexpr double LaterRunGems = 45;
    static constexpr double WinGold = 300;
    static constexpr double LossGold = 150;
    /// The difficulty factor a run's damage must beat: 1.2 in single precision, widened.
    static constexpr double DifficultyFactor = static_cast<double>(1.2f);

    /// One simulated run: logs "Before gameplay {0}: dph{1} stage: {2}", plays (`PlayGame`), grants
    /// the run's gems and gold (with the reward display), spends the gems on summons (`Summon`),
    /// makes one talent draw without paying gold, counts the run and logs the state after it
    /// (`PrintCurrentState`).
    static void Run();

    /// The outcome of one simulated run. A trial position is won when dph * 100 reaches the next
    /// trial's difficulty * `DifficultyFactor` (the stage rises); a regular position when it
    /// reaches the current difficulty * `DifficultyFactor` (the sub-stage rises). A lost run
    /// changes nothing.
    static bool PlayGame();

    /// While 50 gems can be spent (with a toast on the refusal that ends it), a small summon of the
    /// next type in the cycle Weapon, Hat, Accessory, with automatic upgrade and equip.
    static void Summon();

    /// Logs "After gameplay {0}: dph{1} stage: {2}" with the run count, dph and current stage id.
    static void PrintCurrentState();

    /// Kept for the tool's command set; it does nothing.
    static void RunChestSimulation();

    /// The damage-per-hit estimate of `MetaManager::GetDph`; also logs its three parts (blast,
    /// power, crit) when the log lines are on.
    static double GetDph();

    /// Simulated runs so far (not saved).
    static int GetTryCount() { return _tryCount; }
    /// The summon type used next, as its number (0 Weapon, 1 Hat, 2 Accessory).
    static int GetSummonIndex() { return _summonIndex; }

    /// Whether the log lines are written (default on). The tool turns them off when it simulates
    /// many players, where they would cost more than the runs themselves.
    static void SetLogEnabled(bool enabled) { _logEnabled = enabled; }
    static bool IsLogEnabled() { return _logEnabled; }

    /// Forgets the run count and the summon cycle, as for a new player.
    static void Reset();

private:
    static void WriteLog(const std::string& line);

    static inline thread_local int _summonIndex = 0;
    static inline thread_local int _tryCount = 0;
    static inline thread_local bool _logEnabled = true;
};

}  // namespace Mirefold::Kavo2::Simulation
