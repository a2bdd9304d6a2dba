#pragma once

#include "engine/Input/InputState.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// A played session as `--record` writes it and `--script` plays it back: what the game started
/// from (the random seed, the calendar time, the save file's and the remote configuration's text)
/// and every change of the input with the frame it came in, the bot's taps among them. Played on
/// the same content with the same launch options, it gives the same frames, to the event.
///
/// Stored as one JSON object:
///     {"kavo2Recording": 1, "seed": 7, "clock": "2026-12-25T22:00:00", "save": "<file text>" or null,
///      "remoteConfig": "<file text>" or null, "bot": {"revives": false} or null, "frames": 1800,
///      "input": [[12, "PointerDown", 960, 360], [13, "PointerUp", 960, 360], [40, "KeyDown", "Space"],
///                [41, "ButtonDown", "A", 0], [90, "GamepadDisconnected", 0]]}
struct SessionRecording {
    struct Entry {
        int frame = 0;
        InputEvent event;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Bot {
        bool revives = false;
        friend bool operator==(const Bot&, const Bot&) = default;
    };

    std::uint32_t seed = 0;
    /// The calendar time at the first frame ("2026-12-25T22:00:00"); the session's clock runs on
    /// from it with the game's unscaled time.
    std::string clock;
    std::optional<std::string> save;
    std::optional<std::string> remoteConfig;
    /// The bot played: its answers to the revive offer are its own, not input.
    std::optional<Bot> bot;
    /// Frames the session ran.
    int frames = 0;
    std::vector<Entry> input;

    friend bool operator==(const SessionRecording&, const SessionRecording&) = default;

    /// Whether `json` is a recording rather than a list of scripted actions.
    static bool IsRecording(std::string_view json);
    /// Reads a recording; nothing, with `error` naming what is wrong, when it cannot be.
    static std::optional<SessionRecording> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
    /// Writes the recording (through a temporary file, so a crash never leaves half of one).
    bool WriteFile(const std::filesystem::path& path, std::string& error) const;
};

/// Keeps a session's input as it is played: `Begin` switches the input to keeping its events,
/// `Capture` (once a frame, after the frame's input is complete) adds them.
class SessionRecorder {
public:
    explicit SessionRecorder(SessionRecording start) : _recording(std::move(start)) {}
    void Begin(InputState& input) { input.SetKeepingEvents(true); }
    void Capture(int frame, const InputState& input);
    SessionRecording& GetRecording() { return _recording; }

private:
    SessionRecording _recording;
};

/// Feeds a recording's input back, frame by frame, as the backend fed it.
class SessionPlayer {
public:
    explicit SessionPlayer(const SessionRecording& recording) : _recording(recording) {}
    /// Applies every event of `frame` (1 = the first).
    void Apply(int frame, InputState& input);
    bool IsFinished() const { return _next >= _recording.input.size(); }

private:
    const SessionRecording& _recording;
    std::size_t _next = 0;
};

}  // namespace Mirefold::Engine
