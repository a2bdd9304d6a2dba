/*
 * Converts a recorded session to and from JSON text and moves its events out of and into an
 * InputState. Capture collects a frame's kept events, ToJson and WriteFile store them, Parse reads
 * them back, and the player's Apply feeds them in at their frames. Entries stay in non-decreasing
 * frame order, which Parse enforces and the player's single cursor relies on. Parse stops at the
 * first problem it finds, sets the error text and returns nothing.
 */
#include "engine/Input/SessionRecording.h"

#include "engine/Input/KeyNames.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <array>
#include <fstream>
#include <system_error>

namespace Mirefold::Engine {
namespace {

using Json = nlohmann::json;
using Type = InputEvent::Type;

// The order must follow InputEvent::Type, as the position is converted to the type and back.
constexpr std::array<std::string_view, 9> TypeNames = {
    "PointerDown", "PointerUp",        "PointerMove",        "KeyDown", "KeyUp", "ButtonDown",
    "ButtonUp",    "GamepadConnected", "GamepadDisconnected"};

constexpr int Version = 1;

std::optional<Type> ParseType(std::string_view name) {
    for (std::size_t i = 0; i < TypeNames.size(); ++i)
        if (TypeNames[i] == name) return static_cast<Type>(i);
    return std::nullopt;
}

// The fields after frame and type depend on the type: a Space press in frame 12 becomes
// [12,"KeyDown","Space"], and button A on pad 0 becomes [12,"ButtonDown","A",0]. ReadEntry expects
// the same layout, so both must change together.
Json WriteEntry(const SessionRecording::Entry& entry) {
    const InputEvent& e = entry.event;
    Json item = Json::array({entry.frame, TypeNames[static_cast<std::size_t>(e.type)]});
    switch (e.type) {
        case Type::PointerDown:
        case Type::PointerUp:
        case Type::PointerMove:
            item.push_back(e.position.x);
            item.push_back(e.position.y);
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            item.push_back(GetKeyName(e.key));
            break;
        case Type::ButtonDown:
        case Type::ButtonUp:
            item.push_back(GetGamepadButtonName(e.button));
            item.push_back(e.pad);
            break;
        case Type::GamepadConnected:
        case Type::GamepadDisconnected:
            item.push_back(e.pad);
            break;
    }
    return item;
}

/// Empty when `item` is a well-formed entry, else why not.
std::string ReadEntry(const Json& item, SessionRecording::Entry& entry, int lastFrame) {
    // Types are checked before values are read, because the JSON library throws when get meets the
    // wrong type. Three items is the shortest entry any type has.
    if (!item.is_array() || item.size() < 3 || !item[0].is_number_integer() || !item[1].is_string())
        return "is not [frame, type, ...]";
    entry.frame = item[0].get<int>();
    // Equal frames are fine, since one frame can hold several events; after an entry for frame 5,
    // one for frame 4 is refused.
    if (entry.frame < 1 || entry.frame < lastFrame)
        return "has a frame before the one of the entry before it";
    const auto type = ParseType(item[1].get<std::string>());
    if (!type) return "has the unknown type \"" + item[1].get<std::string>() + "\"";
    InputEvent& e = entry.event;
    e.type = *type;
    const auto isInt = [&](std::size_t i) { return item.size() > i && item[i].is_number_integer(); };
    switch (*type) {
        case Type::PointerDown:
        case Type::PointerUp:
        case Type::PointerMove:
            if (item.size() != 4 || !item[2].is_number() || !item[3].is_number()) return "needs x and y";
            e.position = {item[2].get<float>(), item[3].get<float>()};
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            if (item.size() != 3 || !item[2].is_string()) return "needs a key name";
            e.key = ParseKeyName(item[2].get<std::string>());
            // Recorded sessions do not run into this, as OnKey drops Key::Unknown before it is
            // kept.
            if (e.key == Key::Unknown) return "names no key";
            break;
        case Type::ButtonDown:
        case Type::ButtonUp: {
            if (item.size() != 4 || !item[2].is_string() || !isInt(3))
                return "needs a button name and a controller";
            const auto button = ParseGamepadButtonName(item[2].get<std::string>());
            if (!button) return "names no button";
            e.button = *button;
            e.pad = item[3].get<int>();
            break;
        }
        case Type::GamepadConnected:
        case Type::GamepadDisconnected:
            if (item.size() != 3 || !isInt(2)) return "needs a controller";
            e.pad = item[2].get<int>();
            break;
    }
    return {};
}

}  // namespace

bool SessionRecording::IsRecording(std::string_view json) {
    Json document;
    std::string reason;
    return Serialization::TryParseJson(json, document, reason) && document.is_object() &&
           document.contains("kavo2Recording");
}

std::optional<SessionRecording> SessionRecording::Parse(std::string_view json, std::string& error) {
    Json document;
    if (std::string reason; !Serialization::TryParseJson(json, document, reason) || !document.is_object()) {
        error = "the recording is not a JSON object";
        return std::nullopt;
    }
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        return std::nullopt;
    };
    // A missing member reads as null, which differs from the number and fails here too.
    if (document.value("kavo2Recording", Json()) != Json(Version))
        return fail("the recording is not of version " + std::to_string(Version));
    SessionRecording recording;
    const Json& seed = document.value("seed", Json());
    // The value is compared as 64 bits before it is narrowed, so 4294967296 is refused instead of
    // wrapping to 0.
    if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > UINT32_MAX)
        return fail("\"seed\" must be a 32-bit count");
    recording.seed = seed.get<std::uint32_t>();
    if (!document.value("clock", Json()).is_string()) return fail("\"clock\" must be a date and time");
    recording.clock = document["clock"].get<std::string>();
    // Both members are optional texts handled alike: a string is stored, while null or a missing
    // member leaves the optional empty.
    for (const auto& [name, member] : {std::pair{"save", &SessionRecording::save},
                                       std::pair{"remoteConfig", &SessionRecording::remoteConfig}}) {
        const Json& text = document.value(name, Json());
        if (text.is_string()) {
            recording.*member = text.get<std::string>();
        } else if (!text.is_null()) {
            return fail("\"" + std::string(name) + "\" must be the file's text or null");
        }
    }
    if (const Json& bot = document.value("bot", Json()); bot.is_object()) {
        // An object without "revives" still gives a bot, with the flag false; null or a missing
        // member means no bot.
        recording.bot = Bot{bot.value("revives", false)};
    } else if (!bot.is_null()) {
        return fail("\"bot\" must be an object or null");
    }
    if (!document.value("frames", Json()).is_number_integer() || document["frames"].get<int>() < 0)
        return fail("\"frames\" must be a count of frames");
    recording.frames = document["frames"].get<int>();
    const Json& input = document.value("input", Json());
    if (!input.is_array()) return fail("\"input\" must be a list");
    // Starting at 1 lets the first entry have any frame from 1 up.
    int last = 1;
    for (std::size_t i = 0; i < input.size(); ++i) {
        Entry entry;
        // The reason completes a sentence with a count from 1, such as "input entry 3 names no
        // key".
        if (std::string reason = ReadEntry(input[i], entry, last); !reason.empty())
            return fail("input entry " + std::to_string(i + 1) + " " + reason);
        last = entry.frame;
        recording.input.push_back(entry);
    }
    return recording;
}

std::string SessionRecording::ToJson() const {
    Json document = Json::object();
    document["kavo2Recording"] = Version;
    document["seed"] = seed;
    document["clock"] = clock;
    document["save"] = save ? Json(*save) : Json();
    document["remoteConfig"] = remoteConfig ? Json(*remoteConfig) : Json();
    document["bot"] = bot ? Json{{"revives", bot->revives}} : Json();
    document["frames"] = frames;
    // One input a line: a bug report's recording reads and diffs by frame.
    std::string text = document.dump();
    // Removes the closing brace of the dumped object so that the input list can be appended by
    // hand; the final return closes both. The object always has members by now, so the leading
    // comma is valid.
    text.pop_back();
    text += ",\"input\":[";
    // The separator goes before each entry but the first, so no comma trails; with no input the
    // list is just a line break between brackets, still valid JSON.
    for (std::size_t i = 0; i < input.size(); ++i) text += (i ? ",\n" : "\n") + WriteEntry(input[i]).dump();
    return text + "\n]}\n";
}

bool SessionRecording::WriteFile(const std::filesystem::path& path, std::string& error) const {
    // The text goes to a neighbouring file that is then renamed over the target, so a failed write
    // leaves an earlier recording at the path as it was. The inner block closes the stream before
    // the rename.
    const std::filesystem::path temporary = path.string() + ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << ToJson();
        // Flushing here brings out buffered write errors; a file that could not be opened fails
        // this check as well.
        if (!file.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        error = "cannot write " + path.string() + ": " + failure.message();
        return false;
    }
    return true;
}

// Needs SetKeepingEvents(true) on the input, else the list is empty. Call it once per frame, after
// the input is fed and before the next BeginFrame clears the list; a second call would store the
// events twice. The frame count advances even when nothing happened.
void SessionRecorder::Capture(int frame, const InputState& input) {
    for (const InputEvent& event : input.GetFrameEvents()) _recording.input.push_back({frame, event});
    _recording.frames = frame;
}

// Call after BeginFrame, which would otherwise clear the replayed edges. The cursor moves past
// each event once, and the comparison with <= also feeds events of frames that were skipped: a
// call for frame 7 after frame 5 plays those of 6 and 7.
void SessionPlayer::Apply(int frame, InputState& input) {
    while (_next < _recording.input.size() && _recording.input[_next].frame <= frame)
        input.Apply(_recording.input[_next++].event);
}

}  // namespace Mirefold::Engine
