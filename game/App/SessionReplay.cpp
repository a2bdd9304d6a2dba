/*
 * Makes a launch repeatable by fixing its seed, clock and frame length, then plays recorded input
 * back, records new input, or does both at once. The constructor settles the seed, bot and clock
 * text and creates the player and recorder that `OnFrame` drives. `PrepareFolder` has to fill the
 * boot folder before `BeforeLoad` reads it, or a replay that is also recorded would note a start
 * without its save. `Finish` then writes out what the recorder gathered.
 */
#include "App/SessionReplay.h"

#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Platform/ApplicationLoop.h"
#include "engine/Serialization/DateTimeText.h"
#include "engine/Services/LocalRemoteConfigService.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace Mirefold::Kavo2::App {
namespace {

namespace fs = std::filesystem;

// Yields nothing for a missing path, a folder or a file that will not open; the `error_code`
// overload keeps the check itself from throwing. Binary mode keeps the bytes exact.
std::optional<std::string> ReadText(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing before the test brings out a write error, such as a full disk, that would otherwise
    // surface only in the destructor, unseen.
    return static_cast<bool>(file.flush());
}

}  // namespace

std::optional<Engine::SessionRecording> SessionReplay::LoadRecording(const std::string& file,
                                                                     std::string& error) {
    const auto text = ReadText(file);
    // A file that cannot be read ends here just like a plain script, with `error` untouched; only
    // a failed parse sets it.
    if (!text || !Engine::SessionRecording::IsRecording(*text)) return std::nullopt;
    auto recording = Engine::SessionRecording::Parse(*text, error);
    if (!recording) error = file + ": " + error;
    return recording;
}

SessionReplay::SessionReplay(LaunchOptions& options, std::optional<Engine::SessionRecording> replay,
                             const fs::path& dataFolder)
    : _replay(std::move(replay)),
      _recordFile(options.recordFile),
      _dataFolder(dataFolder),
      _bootFolder(dataFolder),
      _remoteConfigGiven(!options.remoteConfigFile.empty()) {
    if (_replay) {
        if (options.seed && *options.seed != _replay->seed)
            Engine::Log::Info("The recording's seed " + std::to_string(_replay->seed) + " replaces --seed");
        options.seed = _replay->seed;
        // The recorded bot's taps are in the input; it only answers as it did.
        options.bot = _replay->bot.has_value() || options.bot;
        if (_replay->bot) options.botRevives = _replay->bot->revives;
        _clock = _replay->clock;
        _bootFolder = dataFolder / "replay";
        _player = std::make_unique<Engine::SessionPlayer>(*_replay);
    }
    if (!_recordFile.empty()) {
        // The drawn seed goes back into the options so that the game and the recording share it. A
        // replay has already set one, so nothing is drawn then.
        if (!options.seed) options.seed = std::random_device{}();
        Engine::SessionRecording start;
        start.seed = *options.seed;
        if (options.bot) start.bot = Engine::SessionRecording::Bot{options.botRevives};
        // Recording a replay again keeps the first recording's bot, or its lack of one, whatever
        // the options say.
        if (_replay) {
            start.bot = _replay->bot;
            start.clock = _replay->clock;
        }
        _recorder = std::make_unique<Engine::SessionRecorder>(std::move(start));
    }
    if (_clock.empty()) {
        const auto now = std::chrono::floor<std::chrono::seconds>(Meta::ServerTime::GetDeviceDateTime());
        _clock = Engine::Serialization::FormatLocalDateTime(now);
    }
}

SessionReplay::~SessionReplay() {
    // An inactive session never set a clock, so it leaves the current one alone.
    if (IsActive()) Meta::ServerTime::SetClock({});
}

bool SessionReplay::PrepareFolder(std::string& error) {
    if (!_replay) return true;
    std::error_code failure;
    // Emptied first so that an earlier replay's save is not picked up when this recording holds
    // none.
    fs::remove_all(_bootFolder, failure);
    fs::create_directories(_bootFolder, failure);
    if (failure) {
        error = "cannot prepare the replay's folder " + _bootFolder.string() + ": " + failure.message();
        return false;
    }
    if (_replay->save && !WriteText(_bootFolder / Meta::SaveLoadManager::SavePath, *_replay->save)) {
        error = "cannot write the recorded save into " + _bootFolder.string();
        return false;
    }
    // A remote configuration named on the command line takes the place of the recorded one, so no
    // copy is laid out.
    if (_replay->remoteConfig && !_remoteConfigGiven &&
        !WriteText(Engine::LocalRemoteConfigService::ChooseFile(std::nullopt, _bootFolder),
                   *_replay->remoteConfig)) {
        error = "cannot write the recorded remote configuration into " + _bootFolder.string();
        return false;
    }
    return true;
}

void SessionReplay::BeforeLoad() {
    if (!IsActive()) return;
    const auto start = Engine::Serialization::ParseLocalDateTime(_clock);
    if (!start) {
        Engine::Log::Error("The recording's clock \"" + _clock +
                           "\" is no date and time; the device's clock runs");
    } else {
        // The start is captured by value because the function outlives this call. With a start of
        // 10:00:00 and 90 s of unscaled time it answers 10:01:30, however long the frames really
        // took.
        Meta::ServerTime::SetClock([start = *start] {
            const auto elapsed = std::chrono::duration<double>(Engine::Time::GetUnscaledTime());
            return start + std::chrono::duration_cast<Utilities::DateTime::duration>(elapsed);
        });
    }
    if (!_recorder) return;
    auto& recording = _recorder->GetRecording();
    recording.clock = _clock;
    recording.save = ReadText(_bootFolder / Meta::SaveLoadManager::SavePath);
    if (!_remoteConfigGiven)
        recording.remoteConfig =
            ReadText(Engine::LocalRemoteConfigService::ChooseFile(std::nullopt, _bootFolder));
}

void SessionReplay::AdjustLoop(Engine::ApplicationLoopSettings& loop) const {
    if (!IsActive()) return;
    loop.fixedDelta = true;
    // The recorded length counts only while no limit is set (negative): a limit of 300 stays 300
    // for a 900-frame recording.
    if (_replay && loop.maxFrames < 0) loop.maxFrames = _replay->frames;
}

void SessionReplay::AdjustRun(Scenes::RunOptions& run) const {
    if (_replay) run.botAnswersOnly = true;
}

void SessionReplay::BeginInput(Engine::InputState& input) {
    if (_recorder) _recorder->Begin(input);
}

void SessionReplay::OnFrame(int frame, Engine::InputState& input) {
    // Played input goes in before the capture, so recording a replay also picks up the replayed
    // input.
    if (_player) _player->Apply(frame, input);
    if (_recorder) _recorder->Capture(frame, input);
}

bool SessionReplay::Finish() {
    if (!_recorder) return true;
    std::string error;
    if (_recorder->GetRecording().WriteFile(_recordFile, error)) return true;
    Engine::Log::Error("The session was not recorded: " + error);
    return false;
}

}  // namespace Mirefold::Kavo2::App
