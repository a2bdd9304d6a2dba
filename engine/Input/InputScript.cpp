/*
 * Turns a JSON list of timed actions into a script and plays it back into the input state. Parse
 * reads entry by entry and refuses the whole script at the first bad one, so the player can rely
 * on each parsed action having either a frame or a time and exactly one kind. The player sorts
 * indices rather than actions, one list by frame and one by time, and Apply moves a cursor through
 * each. Taps, keys and buttons are injected into the input; clicks, screenshots and quitting go to
 * the handlers.
 */
#include "engine/Input/InputScript.h"

#include "engine/Input/KeyNames.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace Mirefold::Engine {
namespace {

using Json = nlohmann::json;

bool ReadPoint(const Json& value, Vector2& point) {
    // The types are tested before the conversions, which would throw on a wrong one; on failure
    // the point is left as it was.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    point = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

// Reads one entry; returns an empty string or the reason it is not an action.
std::string ReadAction(const Json& entry, ScriptAction& action) {
    if (!entry.is_object()) return "is not an object";
    // Equal answers mean both are present or neither is, and both cases are refused.
    if (entry.contains("frame") == entry.contains("at")) return "needs exactly one of \"frame\" and \"at\"";
    // Entries are looked up only after contains, because the const operator[] requires the key to
    // exist.
    if (entry.contains("frame")) {
        if (!entry["frame"].is_number_integer() || entry["frame"].get<long long>() < 1)
            return "has a bad \"frame\"";
        action.frame = entry["frame"].get<int>();
    } else {
        if (!entry["at"].is_number() || entry["at"].get<double>() < 0) return "has a bad \"at\"";
        action.time = entry["at"].get<double>();
    }

    // The branches are not exclusive, so that an entry with both tap and key counts 2 and one
    // without an action counts 0; both are refused at the end.
    int kinds = 0;
    if (entry.contains("tap")) {
        ++kinds;
        action.kind = ScriptAction::Kind::Tap;
        if (!ReadPoint(entry["tap"], action.point)) return "has a bad \"tap\" (expected [x, y] in pixels)";
    }
    if (entry.contains("tapViewport")) {
        ++kinds;
        action.kind = ScriptAction::Kind::Tap;
        action.viewport = true;
        if (!ReadPoint(entry["tapViewport"], action.point))
            return "has a bad \"tapViewport\" (expected [u, v] in 0..1)";
    }
    if (entry.contains("key")) {
        ++kinds;
        action.kind = ScriptAction::Kind::Key;
        action.key =
            entry["key"].is_string() ? InputScript::ParseKey(entry["key"].get<std::string>()) : Key::Unknown;
        if (action.key == Key::Unknown) return "names an unknown \"key\"";
    }
    if (entry.contains("gamepad")) {
        ++kinds;
        action.kind = ScriptAction::Kind::Gamepad;
        const auto button = entry["gamepad"].is_string()
                                ? InputScript::ParseGamepadButton(entry["gamepad"].get<std::string>())
                                : std::nullopt;
        if (!button) return "names an unknown \"gamepad\" button";
        action.button = *button;
    }
    // Click and press are two names for the same kind, but an entry with both still counts as two
    // actions.
    for (const auto& [name, kind] :
         {std::pair{"click", ScriptAction::Kind::Click}, std::pair{"press", ScriptAction::Kind::Click},
          std::pair{"screenshot", ScriptAction::Kind::Screenshot}}) {
        if (!entry.contains(name)) continue;
        ++kinds;
        action.kind = kind;
        if (!entry[name].is_string() || entry[name].get<std::string>().empty()) {
            return std::string("has a bad \"") + name + "\"";
        }
        action.text = entry[name].get<std::string>();
        if (kind == ScriptAction::Kind::Screenshot && !InputScript::IsInsideFolder(action.text)) {
            return "has a \"screenshot\" path that leaves the data folder (it must be relative, without "
                   "\"..\")";
        }
    }
    // Only the presence of the name counts; its value is not read.
    if (entry.contains("quit")) {
        ++kinds;
        action.kind = ScriptAction::Kind::Quit;
    }
    if (kinds != 1)
        return "needs exactly one action (tap, tapViewport, key, gamepad, click, screenshot, quit)";
    return {};
}

}  // namespace

bool InputScript::IsInsideFolder(std::string_view path) {
    // Backslashes are refused outright, so the loop below needs to split at forward slashes only.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Looks at each part between slashes: shots/../a is refused for its middle part, while a..b
    // passes because only a whole part equal to two dots counts. Without a further slash, find
    // gives npos, which min cuts to the path's length, and the next start ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

Key InputScript::ParseKey(std::string_view name) {
    return ParseKeyName(name);
}

std::optional<GamepadButton> InputScript::ParseGamepadButton(std::string_view name) {
    return ParseGamepadButtonName(name);
}

std::optional<InputScript> InputScript::Parse(std::string_view json, std::string& error) {
    Json document;
    if (std::string reason; !Serialization::TryParseJson(json, document, reason)) {
        error = "the script is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_array()) {
        error = "the script must be a JSON list of actions";
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < document.size(); ++i) {
        ScriptAction action;
        if (std::string reason = ReadAction(document[i], action); !reason.empty()) {
            // Counts from 1, in the order of the file, as the player's failure message does.
            error = "action " + std::to_string(i + 1) + " " + reason;
            return std::nullopt;
        }
        script._actions.push_back(std::move(action));
    }
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = path.string() + ": " + error;
    return script;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, Handlers handlers)
    : _script(std::move(script)), _handlers(std::move(handlers)) {
    // Reads the member, since the parameter of nearly the same name has been moved from.
    const auto& actions = _script.GetActions();
    for (std::size_t i = 0; i < actions.size(); ++i) (actions[i].frame ? _byFrame : _byTime).push_back(i);
    // Stable: actions due at the same moment keep the file's order.
    std::stable_sort(_byFrame.begin(), _byFrame.end(),
                     [&](std::size_t a, std::size_t b) { return *actions[a].frame < *actions[b].frame; });
    std::stable_sort(_byTime.begin(), _byTime.end(),
                     [&](std::size_t a, std::size_t b) { return *actions[a].time < *actions[b].time; });
}

void InputScriptPlayer::Apply(int frame, double unscaledTime, Vector2 screenSize, InputState& input) {
    const auto& actions = _script.GetActions();
    // Actions that became due between two calls are caught up: with frames 3 and 5 waiting, a call
    // for frame 6 runs both. Actions by frame go before those by time, and none starts while
    // HasFailed answers true.
    while (!HasFailed() && _nextByFrame < _byFrame.size() &&
           *actions[_byFrame[_nextByFrame]].frame <= frame) {
        // The cursor moves on before Run is entered, so an action is started only once.
        Run(_byFrame[_nextByFrame++], screenSize, input);
    }
    while (!HasFailed() && _nextByTime < _byTime.size() &&
           *actions[_byTime[_nextByTime]].time <= unscaledTime) {
        Run(_byTime[_nextByTime++], screenSize, input);
    }
}

void InputScriptPlayer::Run(std::size_t index, Vector2 screenSize, InputState& input) {
    const ScriptAction& action = _script.GetActions()[index];
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            // Viewport points are fractions of the screen: (0.5, 0.25) on 1280 by 720 becomes
            // (640, 180). Scaling here rather than in Parse uses the size at the moment of the
            // tap.
            input.InjectTap(action.viewport
                                ? Vector2{action.point.x * screenSize.x, action.point.y * screenSize.y}
                                : action.point);
            break;
        case ScriptAction::Kind::Key:
            input.InjectKeyPress(action.key);
            break;
        case ScriptAction::Kind::Gamepad:
            input.InjectGamepadPress(action.button);
            break;
        case ScriptAction::Kind::Click: {
            // An empty string means the click worked. A missing click handler counts as a failure,
            // whereas missing screenshot and quit handlers are passed over.
            std::string error = _handlers.click
                                    ? _handlers.click(action.text)
                                    : "cannot click '" + action.text + "': no interface answers clicks";
            if (!error.empty()) {
                std::ostringstream where;
                where << "action " << index + 1 << " (";
                if (action.frame)
                    where << "frame " << *action.frame;
                else
                    where << "at " << *action.time << " s";
                where << "): ";
                // Stored before the handler is told, and reads like "action 2 (frame 30): "
                // followed by the error.
                _failure = where.str() + error;
                if (_handlers.failed) _handlers.failed(_failure);
            }
            break;
        }
        case ScriptAction::Kind::Screenshot:
            if (_handlers.screenshot) _handlers.screenshot(action.text);
            break;
        case ScriptAction::Kind::Quit:
            if (_handlers.quit) _handlers.quit();
            break;
    }
}

}  // namespace Mirefold::Engine
