/*
 * Loads key-value settings from a JSON file and serves them as text. Start does the reading, fills
 * the value map, marks the service ready and then calls the listeners; until then GetString
 * answers with the caller's default.
 */
#include "engine/Services/LocalRemoteConfigService.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Mirefold::Engine {

std::filesystem::path LocalRemoteConfigService::ChooseFile(
    const std::optional<std::filesystem::path>& commandLineFile, const std::filesystem::path& dataDir) {
    return commandLineFile ? *commandLineFile : dataDir / "remote_config.json";
}

LocalRemoteConfigService::LocalRemoteConfigService(std::filesystem::path file, bool offline)
    : _file(std::move(file)), _offline(offline) {}

void LocalRemoteConfigService::Start() {
    std::error_code error;
    // The error_code overload reports a file system error as "not a regular file" instead of
    // throwing.
    if (_file.empty() || !std::filesystem::is_regular_file(_file, error)) {
        _hasSource = false;
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    std::string reason;
    if (!Serialization::TryParseJson(text.str(), json, reason)) {
        Log::Error("Remote configuration " + _file.string() + " cannot be read, so none is used: " + reason);
        _hasSource = false;
        return;
    }
    if (!json.is_object()) {
        Log::Error("Remote configuration " + _file.string() + " is not a JSON object, so none is used");
        _hasSource = false;
        return;
    }
    // Checked after parsing, so a missing or malformed file means no source even offline. With a
    // good file, _hasSource stays true and _ready false.
    if (_offline) {
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Strings are stored without their JSON quotes: "abc" gives abc, while 3 gives "3" and
        // true gives "true".
        _values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    // Set before the listeners run, so they can already read the new values through GetString.
    _ready = true;
    // A copy: a listener may remove itself (or others) while being told.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

int LocalRemoteConfigService::AddUpdateListener(UpdateListener listener) {
    // Ids only count up, so a removed listener's id is not handed out again.
    const int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void LocalRemoteConfigService::RemoveUpdateListener(int id) {
    // An unknown id matches no entry and changes nothing.
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

std::string LocalRemoteConfigService::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!_ready) {
        return std::string(defaultValue);
    }
    const auto found = _values.find(key);
    // A key that is present with an empty text returns that text, not the default.
    return found == _values.end() ? std::string(defaultValue) : found->second;
}

}  // namespace Mirefold::Engine
