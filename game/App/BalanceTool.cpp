/*
 * Simulates a pool of players over the game content and prints how far they get. Run boots a
 * short-lived engine to load the content and any overrides, keeps a settings snapshot from it,
 * checks the starting save, and hands the snapshot to PlayerPool. The run records that come back
 * feed the progress, feature unlock and endless reports on one stream, then the optional CSV and
 * SVG files. Problems go to the other stream, and the return value serves as an exit code: 2 for
 * input that cannot be used, 1 for a failure while working or writing, 0 otherwise.
 */
#include "App/BalanceTool.h"

#include "App/Boot.h"
#include "Meta/Economy/FeatureUnlocks.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/StageDifficultySettings.h"
#include "Simulation/BalanceCsv.h"
#include "Simulation/EndlessReport.h"
#include "Simulation/FeatureUnlockReport.h"
#include "Simulation/PlayerPool.h"
#include "Simulation/ProgressBand.h"
#include "Simulation/ProgressChart.h"
#include "Simulation/SimulatedPlayer.h"
#include "Utility/EnumText.h"
#include "engine/Core/Engine.h"
#include "engine/Core/TemporaryFolder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace Mirefold::Kavo2::App {

using Meta::ResourceManager;
using namespace Simulation;

namespace {

constexpr const char* DifficultyPath = "RemoteConfigSettings/StageDifficultySettings";

// An entry's index is the difficulty's place in the settings, which the endless heading uses as
// the stage number. Settings that do not load give an empty list, not an error.
std::vector<int> GetSubStageCounts() {
    std::vector<int> counts;
    if (const auto settings =
            ResourceManager::Load<::Simulation::Mirefold::RemoteSettings::StageDifficultySettings>(
                DifficultyPath)) {
        for (const auto& difficulty : settings->Difficulties) counts.push_back(difficulty.SubstageCount);
    }
    return counts;
}

// Splits stage x 10000 + sub-stage: 30012 becomes 3_12.
std::string Describe(int cumulativeStage) {
    return std::to_string(cumulativeStage / 10000) + "_" + std::to_string(cumulativeStage % 10000);
}

std::string DescribeRun(int run) {
    // One function serves both reports, so their markers for a run that never came must be equal.
    static_assert(FeatureUnlockReport::Never == EndlessReport::Never);
    if (run == FeatureUnlockReport::Never) return "never";
    return std::to_string(run);
}

/// Where each feature's milestone is, as the settings to play stand.
std::array<std::optional<int>, static_cast<std::size_t>(Enums::FeatureType::count)> GetUnlockPositions() {
    // Slots are indexed by the feature's enum value and start without a position; one that stays
    // so is printed as "none".
    std::array<std::optional<int>, static_cast<std::size_t>(Enums::FeatureType::count)> positions{};
    for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
        positions[static_cast<std::size_t>(feature)] = Meta::FeatureUnlocks::GetUnlockPosition(feature);
    }
    return positions;
}

}  // namespace

BalanceTool::BalanceTool(BalanceOptions options, std::filesystem::path executablePath)
    : _options(std::move(options)), _executablePath(std::move(executablePath)) {}

int BalanceTool::Run(std::ostream& out, std::ostream& err) {
    if (_options.help) {
        out << GetBalanceUsage();
        return 0;
    }

    // Content, then the overrides over it: every simulated player starts from the settings as
    // they stand here.
    const std::filesystem::path content = _options.contentDir.empty()
                                              ? ResourceManager::LocateContentRoot(_executablePath)
                                              : std::filesystem::path(_options.contentDir);
    if (!std::filesystem::is_directory(content / "RemoteConfigSettings")) {
        err << "kavo2-balance: " << content.string()
            << " is not a content folder (no RemoteConfigSettings in it)\n";
        return 2;
    }
    // An empty name means no overrides. This catches a missing file early; whether its text can be
    // used is known only after the boot below.
    if (!_options.remoteConfigFile.empty() && !std::filesystem::is_regular_file(_options.remoteConfigFile)) {
        err << "kavo2-balance: the remote configuration " << _options.remoteConfigFile
            << " cannot be found\n";
        return 2;
    }
    // The tool's own context starts the settings and ends before the players play: they start from
    // what it loaded, and a group played on this one thread keeps the process single-threaded.
    std::shared_ptr<const Meta::ResourceManager::Snapshot> settingsToPlay;
    // Declared outside the block because the reports need them after the engine is gone.
    std::vector<int> subStageCounts;
    std::array<std::optional<int>, static_cast<std::size_t>(Enums::FeatureType::count)> unlockPositions{};
    {
        Engine::Engine engine;
        BootSettings bootSettings;
        bootSettings.contentFolder = content;
        bootSettings.remoteConfigFile = _options.remoteConfigFile;
        // The simulated players have saves of their own: the player's data folder is not read, and
        // their runs are not analytics.
        bootSettings.remoteConfigFromDataFolder = false;
        bootSettings.analytics = false;
        // Declared after the engine, so it is destroyed before it.
        Boot boot(std::move(bootSettings));
        boot.ApplyRemoteSettings();
        // Without a file it is no error that nothing was applied; with one, going on would
        // simulate settings other than those asked for.
        if (!_options.remoteConfigFile.empty() && !boot.IsRemoteConfigApplied()) {
            err << "kavo2-balance: the remote configuration " << _options.remoteConfigFile
                << " is not a JSON object of settings texts; nothing was simulated\n";
            return 2;
        }
        // These three read the settings as they stand, so they have to follow ApplyRemoteSettings
        // and come before the engine's scope ends.
        subStageCounts = GetSubStageCounts();
        unlockPositions = GetUnlockPositions();
        settingsToPlay = ResourceManager::TakeSnapshot();
    }

    if (!_options.saveFile.empty()) {
        if (const std::string problem = SimulatedPlayer::CheckSaveFile(_options.saveFile); !problem.empty()) {
            err << "kavo2-balance: " << problem << "; nothing was simulated\n";
            return 2;
        }
    }

    // Lives at function scope so that the folder outlasts the pool. It stays empty when a data
    // folder was given, which also decides saveAtEnd below.
    std::optional<Engine::TemporaryFolder> temporary;
    std::filesystem::path dataRoot = _options.dataDir;
    if (dataRoot.empty()) {
        temporary.emplace("kavo2-balance-");
        dataRoot = temporary->GetPath();
        // An empty path here means that the temporary folder could not be made.
        if (dataRoot.empty()) {
            err << "kavo2-balance: cannot create a temporary folder for the simulated saves\n";
            return 1;
        }
    }

    PlayerPool::Settings settings;
    settings.players = _options.players;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than players: 8 cores with 3 players give 3. The clamp needs at least one
    // player, since its upper bound must not lie below 1.
    settings.threads = std::clamp(_options.threads.value_or(cores), 1, _options.players);
    settings.runs = _options.runs;
    settings.seed = _options.seed;
    settings.dataRoot = dataRoot;
    settings.startSave = _options.saveFile;
    // Unless the option says otherwise, logging is on just for a single player.
    settings.log = _options.log.value_or(_options.players == 1);
    // A temporary folder is thrown away: writing its saves would only cost time.
    settings.saveAtEnd = !temporary.has_value();

    const auto started = std::chrono::steady_clock::now();
    const PlayerPool::Result result = PlayerPool::Run(settings, *settingsToPlay);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!result.error.empty()) {
        // The wording of the error picks the exit code: a text with this phrase counts as bad
        // input and gives 2, other failures give 1. Rewording the pool's message would change the
        // code.
        const bool damaged = result.error.find("is damaged") != std::string::npos;
        err << "kavo2-balance: " << result.error << (damaged ? "; nothing was simulated\n" : "\n");
        return damaged ? 2 : 1;
    }

    // Widened before multiplying: 100000 players x 100000 runs is 10 billion, beyond a 32-bit int.
    const long long totalRuns = static_cast<long long>(settings.players) * settings.runs;
    out << "Simulated " << settings.players << (settings.players == 1 ? " player" : " players") << " x "
        << settings.runs << " runs (seed " << settings.seed << ", " << settings.threads
        << (settings.threads == 1 ? " thread" : " threads") << ") in " << std::fixed << std::setprecision(3)
        << seconds << " s: " << std::setprecision(0) << (seconds > 0 ? totalRuns / seconds : 0.0)
        << " runs/s\n";
    // fixed and setprecision stay on the stream, so they are undone here; otherwise floating-point
    // values printed below would lose their decimals.
    out.unsetf(std::ios::floatfield);
    out << std::setprecision(6);

    // Computed for a single player too, since the chart draws it.
    const ProgressBand band = ProgressBand::Compute(result.players);
    // A lone player has no spread to show, so the final state is printed instead; without any
    // record there is no last run, and the table branch is taken.
    if (settings.players == 1 && !result.players.front().empty()) {
        const RunRecord& last = result.players.front().back();
        const auto wins = std::count_if(result.players.front().begin(), result.players.front().end(),
                                        [](const RunRecord& record) { return record.won; });
        out << "After run " << last.run << ": " << last.GetStageId() << " (cumulative stage "
            << last.cumulativeStage << "), " << wins << " runs won, dph " << last.dph << ", power "
            << last.totalPower << ", gems " << last.gems << ", gold " << last.gold << ", talent draws "
            << last.talentDraws << ", summon levels " << last.summonLevels[0] << "/" << last.summonLevels[1]
            << "/" << last.summonLevels[2] << "\n";
    } else {
        // Aims at about 100 rows, rounding the step up: 1000 runs print every 10th, 250 every 3rd,
        // and up to 100 print all.
        const int every = _options.reportEvery.value_or(std::max(1, (settings.runs + 99) / 100));
        out << "Cumulative stage (sub-stage + stage x 10000) after each run, over " << band.players
            << " players:\n";
        out << std::setw(8) << "run" << std::setw(12) << "p10" << std::setw(12) << "median" << std::setw(12)
            << "p90"
            << "   stage of the median\n";
        for (const auto& point : band.points) {
            // The first and last runs are printed whatever the step; comparing with the number of
            // points relies on runs being numbered from 1 without gaps.
            if (point.run % every != 0 && point.run != 1 && point.run != static_cast<int>(band.points.size()))
                continue;
            out << std::setw(8) << point.run << std::setw(12) << point.p10 << std::setw(12) << point.median
                << std::setw(12) << point.p90 << "   Stage_" << Describe(point.median) << "\n";
        }
    }

    const FeatureUnlockReport unlocks = FeatureUnlockReport::Compute(result.players);
    out << "Run after which each feature unlocks (0: unlocked before the first run), over " << unlocks.players
        << (unlocks.players == 1 ? " player" : " players") << ":\n";
    out << std::setw(12) << "feature" << std::setw(8) << "p10" << std::setw(8) << "median" << std::setw(8)
        << "p90" << std::setw(10) << "players"
        << "   milestone\n";
    for (const auto& row : unlocks.rows) {
        const auto& position = unlockPositions[static_cast<std::size_t>(row.feature)];
        out << std::setw(12) << Utilities::EnumToString(row.feature) << std::setw(8) << DescribeRun(row.p10)
            << std::setw(8) << DescribeRun(row.median) << std::setw(8) << DescribeRun(row.p90)
            << std::setw(10) << row.unlockedBy << "   "
            << (position ? "Stage_" + Describe(*position) : std::string("none")) << "\n";
    }

    const EndlessReport endless = EndlessReport::Compute(result.players);
    // Names the last entry: counts of 10, 20 and 30 give Stage_2_30.
    const std::string lastAuthored = subStageCounts.empty()
                                         ? std::string("the last authored sub-stage")
                                         : "Stage_" + std::to_string(subStageCounts.size() - 1) + "_" +
                                               std::to_string(subStageCounts.back());
    out << "Endless play past " << lastAuthored << ", reached by " << endless.reachedBy << " of "
        << endless.players << (endless.players == 1 ? " player" : " players")
        << " (run 0: in it before the first run):\n";
    // The blank label is 28 wide to match the two spaces and 26-character label of the rows below.
    out << std::setw(28) << "" << std::setw(8) << "p10" << std::setw(8) << "median" << std::setw(8) << "p90"
        << "\n";
    // left stays in force until changed, unlike setw, so right is set again before the numbers.
    out << "  " << std::left << std::setw(26) << ("depth after run " + std::to_string(settings.runs))
        << std::right << std::setw(8) << endless.depthP10 << std::setw(8) << endless.depthMedian
        << std::setw(8) << endless.depthP90 << "\n";
    out << "  " << std::left << std::setw(26) << "run that reached it" << std::right << std::setw(8)
        << DescribeRun(endless.runP10) << std::setw(8) << DescribeRun(endless.runMedian) << std::setw(8)
        << DescribeRun(endless.runP90) << "\n";

    // A failed file does not stop the other one: the report is already printed, and the code
    // remembers the failure.
    int code = 0;
    std::string error;
    if (!_options.csvFile.empty()) {
        if (BalanceCsv::Write(_options.csvFile, result.players, error)) {
            out << "Runs written to " << _options.csvFile << "\n";
        } else {
            err << "kavo2-balance: " << error << "\n";
            code = 1;
        }
    }
    if (!_options.svgFile.empty()) {
        ProgressChart::Text text;
        text.title = "Stage reached by " + std::to_string(band.players) +
                     (band.players == 1 ? " simulated player" : " simulated players");
        // Names the runs, seed, settings and starting point, so that the picture alone tells which
        // simulation it shows.
        text.subtitle =
            std::to_string(settings.runs) + " runs each, seed " + std::to_string(settings.seed) +
            (_options.remoteConfigFile.empty() ? std::string(", shipped settings")
                                               : ", settings with " + _options.remoteConfigFile) +
            (_options.saveFile.empty() ? std::string(", new games") : ", from " + _options.saveFile);
        if (ProgressChart(subStageCounts).Write(_options.svgFile, band, text, error)) {
            out << "Chart written to " << _options.svgFile << "\n";
        } else {
            err << "kavo2-balance: " << error << "\n";
            code = 1;
        }
    }
    return code;
}

}  // namespace Mirefold::Kavo2::App
