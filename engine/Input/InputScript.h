#pragma once

#include "engine/Core/Vector.h"
#include "engine/Input/InputState.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// One timed action of a scripted session of play.
struct ScriptAction {
    enum class Kind { Tap, Key, Gamepad, Click, Screenshot, Quit };

    Kind kind = Kind::Tap;
    /// When it happens: at the start of this frame (1 = the first), or once this much unscaled time
    /// (seconds since start) has passed. Exactly one of the two is set.
    std::optional<int> frame;
    std::optional<double> time;
    /// Tap: pixels from the bottom-left corner, or a fraction of the screen when `viewport` is set.
    Vector2 point;
    bool viewport = false;
    Key key = Key::Unknown;
    GamepadButton button = GamepadButton::A;
    /// Click: the path of the interface element; Screenshot: the PNG file, relative to the data
    /// folder and inside it.
    std::string text;
};

/// A JSON list of timed actions, for example
///     [{"frame": 30, "tap": [960, 360]}, {"at": 1.5, "key": "Left"},
///      {"at": 2, "tapViewport": [0.25, 0.5]}, {"at": 3, "gamepad": "RightShoulder"},
///      {"at": 4, "click": "MenuCanvas/Menu/Play"}, {"at": 5, "screenshot": "run.png"}, {"at": 6, "quit":
///      true}]
/// Frame-keyed actions run in frame order and time-keyed ones in time order; actions due at the
/// same moment keep their order in the file, frame-keyed before time-keyed. "press" is an older
/// name of "click".
class InputScript {
public:
    /// Reads a script; on failure returns nothing and sets `error` to a message naming the entry.
    static std::optional<InputScript> Parse(std::string_view json, std::string& error);
    static std::optional<InputScript> LoadFile(const std::filesystem::path& path, std::string& error);

    const std::vector<ScriptAction>& GetActions() const { return _actions; }

    /// Whether `path` names a file inside the folder it is read against: relative, no ".." part,
    /// no backslash or NUL. A script's screenshots are named so, relative to the data folder.
    static bool IsInsideFolder(std::string_view path);

    /// The key named as in the script ("Left", "A", "Space", "F11", ...); `Key::Unknown` if none.
    static Key ParseKey(std::string_view name);
    static std::optional<GamepadButton> ParseGamepadButton(std::string_view name);

private:
    std::vector<ScriptAction> _actions;
};

/// Plays a script into the input of each frame. The host calls `Apply` once per frame, before the
/// game reads input; what the input cannot express (clicking an interface element, a screenshot,
/// quitting) goes to the handlers. A click that its handler refuses fails the script: the
/// player stops there and reports why.
class InputScriptPlayer {
public:
    struct Handlers {
        /// Clicks the element at the path; returns why it could not (empty when it did).
        std::function<std::string(const std::string& elementPath)> click;
        std::function<void(const std::string& file)> screenshot;
        std::function<void()> quit;
        /// Told once, with `GetFailure()`, when the script fails.
        std::function<void(const std::string& failure)> failed;
    };

    InputScriptPlayer(InputScript script, Handlers handlers);

    /// Runs every action due at `frame` (1 = the first frame) or by `unscaledTime` seconds.
    /// `screenSize` turns viewport taps into pixels.
    void Apply(int frame, double unscaledTime, Vector2 screenSize, InputState& input);
    bool IsFinished() const { return _nextByFrame >= _byFrame.size() && _nextByTime >= _byTime.size(); }
    /// A click failed: nothing more is played.
    bool HasFailed() const { return !_failure.empty(); }
    /// What failed, naming the action ("action 3 (at 2 s): cannot click ...").
    const std::string& GetFailure() const { return _failure; }

private:
    void Run(std::size_t index, Vector2 screenSize, InputState& input);

    InputScript _script;
    Handlers _handlers;
    // Indexes into the script's actions, each list in its own firing order.
    std::vector<std::size_t> _byFrame, _byTime;
    std::size_t _nextByFrame = 0, _nextByTime = 0;
    std::string _failure;
};

}  // namespace Mirefold::Engine
