// A session recorded with --record and played back with --script: the same events to the byte, on
// another data folder, without touching what that folder holds.
#include "App/GameHost.h"
#include "App/LaunchOptions.h"
#include "engine/Core/Log.h"
#include "engine/Input/SessionRecording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Mirefold::Engine::SessionRecording;
using Mirefold::Kavo2::App::GameHost;
using Mirefold::Kavo2::App::ParseLaunchOptions;

// Reads in binary mode, so that comparisons see the bytes as they are on disk. A file that cannot
// be opened gives an empty string rather than an error, so a caller must check that there is
// content before it takes two equal results as proof.
std::string ReadReplayFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test a temporary folder with two data folders in it, "recorded" and "elsewhere", and
// removes the whole of it afterwards. Launch runs a complete headless session against one of them.
class SessionReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kavo2-replay-XXXXXX").string();
        // mkdtemp overwrites the X characters in place with a unique name, so it needs a writable
        // buffer, and the path is taken from the string only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        fs::create_directories(_folder / "recorded");
        fs::create_directories(_folder / "elsewhere");
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Returns the exit code once the session has ended, so its files can be read right after the
    // call. The parse check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    int Launch(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--headless");
        auto parsed = ParseLaunchOptions(arguments);
        EXPECT_TRUE(parsed.IsValid()) << parsed.error;
        return GameHost(parsed.options, "kavo2").Run();
    }

    fs::path _folder;
};

TEST_F(SessionReplayTest, ARecordedBotSessionOnAPlayedSaveReplaysToTheSameTraceElsewhere) {
    const fs::path played = fs::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fixtures" /
                            "saves" / "played" / "kavo2_save_v1.json";
    // The session works on a copy, which leaves the fixture as it was for the comparison further
    // down.
    fs::copy_file(played, _folder / "recorded" / "kavo2_save_v1.json");
    // The other folder holds a save of its own, which the replay must neither use nor change.
    const std::string otherSave =
        R"({"v1_Mirefold.Kavo2.Meta.Savables.SettingsData": {"_musicMuted": true}})";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a launch reads it.
    std::ofstream(_folder / "elsewhere" / "kavo2_save_v1.json") << otherSave;

    const std::string recording = (_folder / "session.json").string();
    ASSERT_EQ(Launch({"--run", "--bot", "--data-dir", (_folder / "recorded").string(), "--record", recording,
                      "--trace-events", (_folder / "recorded.jsonl").string()}),
              0);
    std::string error;
    const auto session = SessionRecording::Parse(ReadReplayFile(recording), error);
    ASSERT_TRUE(session) << error;
    // Compared with the fixture and not with the copy in "recorded", since the session may have
    // saved over that copy.
    EXPECT_EQ(session->save, ReadReplayFile(played)) << "the save as it was at the start";
    ASSERT_TRUE(session->bot.has_value());
    EXPECT_GT(session->frames, 100);
    EXPECT_FALSE(session->input.empty()) << "the bot's taps are input";

    // Neither the bot nor the played save is named on this line: what the replay needs of them has
    // to come from the recording.
    ASSERT_EQ(Launch({"--run", "--data-dir", (_folder / "elsewhere").string(), "--script", recording,
                      "--trace-events", (_folder / "replayed.jsonl").string()}),
              0);
    const std::string recorded = ReadReplayFile(_folder / "recorded.jsonl");
    // Two missing or empty traces would compare equal, so the recorded one must first be shown to
    // hold events.
    ASSERT_GT(recorded.size(), 1000u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both traces in full.
    EXPECT_TRUE(recorded == ReadReplayFile(_folder / "replayed.jsonl"))
        << "the replay parts from the recorded session";
    EXPECT_EQ(ReadReplayFile(_folder / "elsewhere" / "kavo2_save_v1.json"), otherSave);
}

TEST(SessionRecording, ARecordingReadsBackAsWritten) {
    SessionRecording recording;
    // This seed is above 2147483647, the largest signed 32-bit value, so it survives only if it is
    // written and read as unsigned.
    recording.seed = 4000000000u;
    recording.clock = "2026-12-25T22:00:00";
    recording.save = "{\"a\": 1}\n";
    recording.bot = SessionRecording::Bot{true};
    recording.frames = 90;
    using Type = Mirefold::Engine::InputEvent::Type;
    // Two events share frame 3, so their order within a frame has to survive as well. The
    // coordinates 960.5 and 0.25 are exact in binary, which makes an exact comparison fair.
    recording.input = {{3, {.type = Type::PointerDown, .position = {960.5f, 0.25f}}},
                       {3, {.type = Type::KeyDown, .position = {}, .key = Mirefold::Engine::Key::Space}},
                       {40,
                        {.type = Type::ButtonUp,
                         .position = {},
                         .key = Mirefold::Engine::Key::Unknown,
                         .button = Mirefold::Engine::GamepadButton::DPadLeft,
                         .pad = 2}},
                       {41,
                        {.type = Type::GamepadDisconnected,
                         .position = {},
                         .key = Mirefold::Engine::Key::Unknown,
                         .button = {},
                         .pad = 2}}};
    const std::string text = recording.ToJson();
    EXPECT_TRUE(SessionRecording::IsRecording(text));
    EXPECT_FALSE(SessionRecording::IsRecording(R"([{"frame": 1, "tap": [1, 2]}])"));
    std::string error;
    const auto read = SessionRecording::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, recording);
}

TEST(SessionRecording, ADamagedRecordingIsRefusedNamingWhatIsWrong) {
    // A valid beginning left open after the comma; each row that uses it adds the input list and
    // the closing brace, so the input is its only fault.
    const std::string head =
        R"({"kavo2Recording": 1, "seed": 1, "clock": "2026-01-01T00:00:00", "frames": 9, )";
    // Entries are counted from 1 in the messages: frame 4 after frame 5 is reported as entry 2.
    // Equal frames are allowed, as the round trip above shows. The row of version 2 has no other
    // field and still gets the version error, so the version is checked before the rest.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {head + R"("input": [[2, "Jump", 1]]})", "input entry 1 has the unknown type \"Jump\""},
        {head + R"("input": [[5, "KeyDown", "A"], [4, "KeyUp", "A"]]})",
         "input entry 2 has a frame before the one of the entry before it"},
        {head + R"("input": [[2, "KeyDown", "NoKey"]]})", "input entry 1 names no key"},
        {R"({"kavo2Recording": 2})", "the recording is not of version 1"},
        {R"({"kavo2Recording": 1, "seed": -3})", "\"seed\" must be a 32-bit count"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(SessionRecording::Parse(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

}  // namespace
