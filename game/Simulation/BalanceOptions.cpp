/*
 * Reads the command line in one pass from left to right and stops at the first problem. Flags are
 * handled directly in the loop; an option with a value is looked up in a table that pairs a
 * setter, bound to one field of the result, with the phrase used in its error message. Fields set
 * before an error keep their new values, so a caller must check IsValid before using the options.
 * The help text is a separate literal and has to be kept in step with the table and the field
 * defaults by hand.
 */
#include "Simulation/BalanceOptions.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace Mirefold::Kavo2::Simulation {

namespace {

// Accepts the text only if all of it is one number of at least `minimum`; otherwise `value` keeps
// its old content. Empty text, a leading space or plus sign, and a number too large for T all fail
// in from_chars.
template <class T>
bool ParseNumber(const std::string& text, T& value, T minimum) {
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops quietly at the first character that does not fit, so "12x" parses as 12
    // with `end` at the x; comparing `end` with the end of the text rejects it.
    if (error != std::errc{} || end != text.data() + text.size() || parsed < minimum) return false;
    value = parsed;
    return true;
}

}  // namespace

BalanceOptionsResult ParseBalanceOptions(const std::vector<std::string>& arguments) {
    BalanceOptionsResult result;
    BalanceOptions& options = result.options;

    const auto count = [&](int& field, int minimum) {
        // `minimum` is captured by value because it is gone once `count` returns, while `field`
        // refers into `result`, which outlives the table.
        return [&field, minimum](const std::string& text) { return ParseNumber(text, field, minimum); };
    };
    const auto optionalCount = [&](std::optional<int>& field) {
        return [&field](const std::string& text) {
            // Parsed into a local first, so the optional stays empty unless the number is good;
            // empty is what selects the default later.
            int value = 0;
            if (!ParseNumber(text, value, 1)) return false;
            field = value;
            return true;
        };
    };
    const auto path = [&](std::string& field) {
        return [&field](const std::string& text) {
            field = text;
            // An empty text is refused because an empty field already means that the option was
            // not given. Whether the path exists is not checked here.
            return !text.empty();
        };
    };
    // Options that take a value, with what the value must be.
    const std::map<std::string, std::pair<std::function<bool(const std::string&)>, const char*>> valued = {
        {"--runs", {count(options.runs, 1), "a whole number from 1"}},
        {"--players", {count(options.players, 1), "a whole number from 1"}},
        {"--threads", {optionalCount(options.threads), "a whole number from 1"}},
        {"--seed",
         {[&](const std::string& text) { return ParseNumber<std::uint64_t>(text, options.seed, 0); },
          "a whole number from 0"}},
        {"--save", {path(options.saveFile), "a file"}},
        {"--csv", {path(options.csvFile), "a file"}},
        {"--svg", {path(options.svgFile), "a file"}},
        {"--content-dir", {path(options.contentDir), "a folder"}},
        {"--remote-config", {path(options.remoteConfigFile), "a file"}},
        {"--data-dir", {path(options.dataDir), "a folder"}},
        {"--report-every", {optionalCount(options.reportEvery), "a whole number from 1"}},
    };

    // A repeated option overwrites the earlier one: "--runs 5 --runs 9" ends with 9.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Reading goes on after the flag, so an unknown option behind --help is still
            // reported.
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        if (argument == "--log") {
            options.log = true;
            continue;
        }
        // Shares one optional with --log, so the later of the two wins, and with neither it stays
        // empty and the default can depend on the number of players.
        if (argument == "--quiet") {
            options.log = false;
            continue;
        }
        const auto found = valued.find(argument);
        // The whole argument must match a key, so "--runs=5" and a bare "5" both end here.
        if (found == valued.end()) {
            result.error = "unknown option " + argument;
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = argument + " needs " + found->second.second;
            return result;
        }
        // Steps over the value so that the loop does not read it as an option. It is taken
        // whatever it looks like: "--runs --log" fails with "--runs needs a whole number from 1,
        // not '--log'".
        const std::string& value = arguments[++i];
        if (!found->second.first(value)) {
            result.error = argument + " needs " + found->second.second + ", not '" + value + "'";
            return result;
        }
    }
    return result;
}

std::string GetBalanceUsage() {
    // The defaults quoted here (100 runs, 1 player, seed 1) repeat the initialisers in
    // BalanceOptions and must change with them.
    return R"(Usage: kavo2-balance [options]

Plays the meta-game without fights: every simulated run decides its outcome from the hero's
damage estimate against the stage difficulty, pays the run's gems and gold, spends every gem on
small summons (upgrading and equipping the best items) and makes one free talent draw. The
settings come from the content folder with the remote overrides applied, so a tuning change shows
at once. The game's own save is never touched: players are simulated on saves of their own.

Options:
  --runs N              simulated runs per player (default 100)
  --players P           independent players, each with its own save and seed (default 1)
  --threads T           players simulated at once (default: one per processor core); the
                        figures do not depend on it
  --seed S              seed of the group; the same seed gives the same figures (default 1)
  --save FILE           start every player from a copy of this save file (only read)
  --csv FILE            write one row per run: player, run, won, stage id, cumulative stage,
                        dph, total power, gems, gold, talent draws, summon levels
  --svg FILE            draw the median and the 10th to 90th percentile of the stage reached
                        per run as a chart to open in a browser
  --content-dir DIR     the game's content folder (default: the shipped content)
  --remote-config FILE  tuning overrides: one JSON object per settings record, by record name
  --data-dir DIR        keep the simulated saves in DIR/player_NNNN (default: a temporary
                        folder, removed at the end); open one with kavo2 --data-dir
  --log                 print the simulation's log lines (default for one player)
  --quiet               do not print them (default for more than one player)
  --report-every K      print every K-th run of the progress table (default: about 100 rows)
  --help                show this text
  --version             show the tool's version
)";
}

}  // namespace Mirefold::Kavo2::Simulation
