#pragma once

#include "App/LaunchOptions.h"
#include "Scenes/RunOptions.h"
#include "engine/Input/SessionRecording.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Mirefold::Engine {
struct ApplicationLoopSettings;
}

namespace Mirefold::Kavo2::App {

/// What `--record FILE` and a recording given to `--script FILE` change in a launch. Both pin what
/// a session depends on beyond its input: the seed (the recording's, or one drawn and kept), the
/// calendar clock (the start time, then on with the game's unscaled time) and frames of a fixed
/// 1/60 s. A replay plays on a copy of the recorded save and remote configuration in the data
/// folder's "replay" folder, so the player's own save is never touched, whatever the data folder
/// holds; the bot of a recorded bot session only answers the revive offer (its taps are input).
class SessionReplay {
public:
    /// Reads `options.scriptFile` when it is a recording; nothing (and no `error`) when it is a
    /// plain script; nothing with `error` set when it is a recording that cannot be read.
    static std::optional<Engine::SessionRecording> LoadRecording(const std::string& file, std::string& error);

    /// A launch that records (`options.recordFile`) and/or replays `replay`. `dataFolder` is the
    /// launch's data folder. Changes `options` (seed, bot) as the session needs.
    SessionReplay(LaunchOptions& options, std::optional<Engine::SessionRecording> replay,
                  const std::filesystem::path& dataFolder);
    ~SessionReplay();
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    bool IsActive() const { return _recorder || _replay; }
    /// The folder the game's save and configuration come from: the replay's copy, or `dataFolder`.
    const std::filesystem::path& GetBootDataFolder() const { return _bootFolder; }
    /// Prepares the replay folder; false (with `error`) when it cannot be written.
    bool PrepareFolder(std::string& error);
    /// Once the engine context is up and before the game starts: pins the clock and notes the save
    /// and remote configuration as they are.
    void BeforeLoad();
    void AdjustLoop(Engine::ApplicationLoopSettings& loop) const;
    void AdjustRun(Scenes::RunOptions& run) const;
    void BeginInput(Engine::InputState& input);
    /// Each frame after the frame's input is complete.
    void OnFrame(int frame, Engine::InputState& input);
    /// Writes the recording, if one is made; false (logged) when it cannot be.
    bool Finish();

private:
    std::optional<Engine::SessionRecording> _replay;
    std::unique_ptr<Engine::SessionPlayer> _player;
    std::unique_ptr<Engine::SessionRecorder> _recorder;
    std::string _recordFile;
    std::filesystem::path _dataFolder;
    std::filesystem::path _bootFolder;
    std::string _clock;
    bool _remoteConfigGiven = false;
};

}  // namespace Mirefold::Kavo2::App
