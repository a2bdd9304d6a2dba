#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

/// How the balancing tool was asked to run, from its command line. Every field has the value a
/// plain `kavo2-balance` uses.
struct BalanceOptions {
    /// Simulated runs per player.
    int runs = 100;
    int players = 1;
    /// Workers at once; none = one per processor core, at most one per player.
    std::optional<int> threads;
    std::uint64_t seed = 1;
    /// A save to start every player from (copied, never changed); empty = new games.
    std::string saveFile;
    std::string csvFile;
    std::string svgFile;
    /// Empty = the shipped content found next to the program.
    std::string contentDir;
    /// Tuning overrides applied over the content; empty = none.
    std::string remoteConfigFile;
    /// Where the simulated players' saves are kept; empty = a temporary folder removed at the end.
    std::string dataDir;
    /// The simulation's log lines; none = on for one player, off for more.
    std::optional<bool> log;
    /// Print every k-th run of the progress table; none = about a hundred rows.
    std::optional<int> reportEvery;
    bool help = false;
    /// Print the tool's version and quit.
    bool version = false;
};

/// The outcome of reading a command line: the options, or why they could not be read.
struct BalanceOptionsResult {
    BalanceOptions options;
    /// Empty when the command line was understood.
    std::string error;
    bool IsValid() const { return error.empty(); }
};

/// Reads the arguments after the program name. Unknown options and missing or malformed values are
/// reported in `error`, never guessed.
BalanceOptionsResult ParseBalanceOptions(const std::vector<std::string>& arguments);

/// The `--help` text.
std::string GetBalanceUsage();

}  // namespace Mirefold::Kavo2::Simulation
