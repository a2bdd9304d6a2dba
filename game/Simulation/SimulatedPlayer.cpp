#include "Simulation/SimulatedPlayer.h"

#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "Simulation/Simulation.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace Mirefold::Kavo2::Simulation {

using Meta::SaveLoadManager;

namespace {

std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

/// Replaces the folder's save (and its backup and leftovers) with `startSave`, or removes it.
std::string PrepareFolder(const SimulatedPlayer::Settings& settings) {
    std::error_code error;
    std::filesystem::create_directories(settings.dataFolder, error);
    if (error)
        return "cannot create the data folder " + settings.dataFolder.string() + ": " + error.message();
    const std::filesystem::path save = settings.dataFolder / SaveLoadManager::SavePath;
    for (const char* suffix : {"", ".bak", ".tmp"}) {
        std::filesystem::remove(save.string() + suffix, error);
        if (error) return "cannot remove the old save " + save.string() + suffix + ": " + error.message();
    }
    if (settings.startSave.empty()) return {};
    std::filesystem::copy_file(settings.startSave, save, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) return "cannot copy the save " + settings.startSave.string() + ": " + error.message();
    return {};
}

/// Loads the copy of the start save. A record the game cannot read would start as new and the
/// player would be simulated from another save than the one asked for: that refuses the save, with
/// the record and the reason (the game's own log line about it, which speaks of the copy, is held back).
std::string LoadStartSave(const SimulatedPlayer::Settings& settings) {
    std::string problem;
    std::vector<Engine::LogCapture::Line> others;
    const bool console = Engine::Log::IsConsoleEnabled();
    {
        Engine::LogCapture capture;
        Engine::Log::SetConsoleEnabled(false);
        SaveLoadManager::Initialize(settings.dataFolder);
        Engine::Log::SetConsoleEnabled(console);
        for (const auto& line : capture.GetLines()) {
            const auto start = line.text.find("the stored ");
            if (line.level != Engine::LogLevel::Error || start == std::string::npos ||
                line.text.find("cannot be read") == std::string::npos) {
                if (console && line.level <= Engine::Log::GetThreshold()) others.push_back(line);
                continue;
            }
            if (problem.empty()) {
                const auto end = line.text.find("; it starts as new", start);
                problem = "the save file " + settings.startSave.string() + " is damaged: " +
                          line.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            }
        }
    }
    // Every other line of the load reaches the console as it would have (the sinks had it already).
    for (const auto& line : others) Engine::Log::Write(line.level, line.text);
    return problem;
}

}  // namespace

std::uint64_t SimulatedPlayer::GetPlayerSeed(std::uint64_t seed, int player) {
    return SplitMix64(SplitMix64(seed) ^ (static_cast<std::uint64_t>(player) * 0xD1B54A32D192ED03ull));
}

std::string SimulatedPlayer::CheckSaveFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return "the save file " + file.string() + " cannot be opened";
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) return "the save file " + file.string() + " cannot be read";
    nlohmann::json document;
    if (std::string error; !Engine::Serialization::TryParseJson(text.str(), document, error))
        return "the save file " + file.string() + " is damaged: it is not valid JSON";
    if (!document.is_object())
        return "the save file " + file.string() + " is damaged: it is not a save document";
    for (const auto& [key, value] : document.items()) {
        if (!value.is_object()) {
            return "the save file " + file.string() + " is damaged: its record " + key + " is not a record";
        }
    }
    return {};
}

std::string SimulatedPlayer::Play(const Settings& settings, const RunCallback& onRun) {
    if (!settings.startSave.empty()) {
        if (std::string problem = CheckSaveFile(settings.startSave); !problem.empty()) return problem;
    }
    if (std::string problem = PrepareFolder(settings); !problem.empty()) return problem;

    Engine::Random::InitState(static_cast<std::int32_t>(static_cast<std::uint32_t>(settings.seed)));
    Engine::UnseededRandom::Seed(SplitMix64(settings.seed));

    if (settings.startSave.empty() || settings.startSaveChecked) {
        SaveLoadManager::Initialize(settings.dataFolder);
    } else if (std::string problem = LoadStartSave(settings); !problem.empty()) {
        return problem;
    }

    Simulation::Reset();
    Simulation::SetLogEnabled(settings.log);
    const auto* stage = SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    for (int run = 1; run <= settings.runs; ++run) {
        const int before = stage->GetCurrentCumulativeStage();
        const std::uint8_t featuresBefore = RunRecord::GetFeatureMask();
        Simulation::Run();
        // A won run always moves the position on; a lost one leaves it.
        const bool won = stage->GetCurrentCumulativeStage() != before;
        if (onRun) onRun(RunRecord::Capture(settings.player, run, won, featuresBefore));
    }
    if (settings.saveAtEnd) SaveLoadManager::SaveAllDirty();
    return {};
}

}  // namespace Mirefold::Kavo2::Simulation
