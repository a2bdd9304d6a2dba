/*
 * Runs whole launches of the game through GameHost::Run and judges them from outside, by the exit
 * code and by the files and log lines they leave. Each test takes its options from the fixture's
 * Headless, changes what it needs and keeps its files in a temporary folder. Input comes from
 * small JSON scripts written there. Two launches share progress only through the data folder, so a
 * test picks a continued or a fresh save by keeping or changing dataDir. The exit codes checked
 * are 0 for success, 2 for a refused script, 3 for no content, 4 for no display and 5 for a click
 * that failed.
 */
#include "App/GameHost.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Mirefold::Kavo2::App::GameHost;
using Mirefold::Kavo2::App::LaunchOptions;

namespace {

namespace fs = std::filesystem;

// Gives a test an empty folder for its scripts and outputs. The game's data folder is "data"
// inside it, so files written by Write lie outside the data folder.
class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() /
                  ("kavo2-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Passing 0 frames sets no limit: the launch then ends only by itself, as after a bot's run or
    // a refused start. The fixed seed makes runs repeatable.
    LaunchOptions Headless(int frames) const {
        LaunchOptions options;
        options.headless = true;
        options.frames = frames;
        options.dataDir = (_folder / "data").string();
        options.seed = 11;
        return options;
    }

    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(_folder / name) << text;
        return _folder / name;
    }

    // A file that cannot be opened reads as an empty string, so a test that compares two files
    // must also check that they are not empty.
    static std::string Read(const fs::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path _folder;
};

}  // namespace

// Three inputs are scripted and two are expected in the trace. The run begins at frame 128 and
// takes strikes about 60 frames later, near 188, so the tap at 150 comes too early while those at
// 200 and 215 count.
TEST_F(GameHostTest, AScriptedHeadlessRunTracesEveryStrikeOfThePlayer) {
    LaunchOptions options = Headless(260);
    options.run = true;
    // A fresh save goes into its first run after the two fades (frame 128); the run takes strikes
    // once it has started, a second later.
    options.scriptFile =
        Write(
            "script.json",
            R"([{"frame": 150, "tapViewport": [0.9, 0.5]}, {"frame": 200, "tapViewport": [0.9, 0.5]}, {"frame": 215, "key": "A"}])")
            .string();
    options.traceEventsFile = (_folder / "trace.jsonl").string();
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    std::istringstream trace(Read(options.traceEventsFile));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) {
        if (line.find("\"id\":\"Input\"") != std::string::npos) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    // Time follows the frame number at 60 frames a second: 200 / 60 is 3.33 and 215 / 60 is 3.58.
    EXPECT_TRUE(lines[0].starts_with("{\"frame\":200,\"time\":3.33")) << lines[0];
    // The argument is the side: 1 for the tap at 0.9 of the width, on the right, and -1 for the A
    // key.
    EXPECT_TRUE(lines[0].ends_with(",\"id\":\"Input\",\"args\":[1]}")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("{\"frame\":215,\"time\":3.58")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",\"id\":\"Input\",\"args\":[-1]}")) << lines[1];
}

// Counts the events with exactly this id. The closing quote is part of the key, so an id that
// merely begins with the same text is not counted.
std::size_t CountOf(const std::string& trace, const std::string& id) {
    std::size_t count = 0;
    const std::string key = "\"id\":\"" + id + "\"";
    for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1)) ++count;
    return count;
}

TEST_F(GameHostTest, AHeadlessBotRunQuitsOnceItHasCollectedTheResultsAndTheNextLaunchPlaysTheTrial) {
    // No frame limit, so the launch returns only if the bot's run really ends it.
    LaunchOptions options = Headless(0);
    options.run = true;
    options.bot = true;
    options.traceEventsFile = (_folder / "first.jsonl").string();
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    const std::string first = Read(options.traceEventsFile);
    EXPECT_EQ(CountOf(first, "Gameplay_OnGameOver"), 1u);
    EXPECT_EQ(CountOf(first, "Gameplay_OnBossHit"), 0u) << "a fresh save's first run is no trial";
    EXPECT_EQ(CountOf(first, "OnMetaStateBegin_MainMenu"), 0u) << "it goes straight into the run";
    EXPECT_NE(first.find("CURRENCY_GOLDOnEconomy_BalanceGained"), std::string::npos) << "the results paid";
    // The first and last places differ only if the event came at least twice. If it never came,
    // both searches give npos and the check fails as well.
    ASSERT_NE(first.rfind("OnMetaStateBegin_FadingInToMainMenu"),
              first.find("OnMetaStateBegin_FadingInToMainMenu"))
        << "it quit on the way back to the menu";

    // The same save, past its first run: the menu is reached and the trial asked for is played.
    options.trial = true;
    // The data folder is left as it was, so this launch starts from the save that the first one
    // wrote.
    options.traceEventsFile = (_folder / "second.jsonl").string();
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    const std::string second = Read(options.traceEventsFile);
    EXPECT_EQ(CountOf(second, "OnMetaStateBegin_MainMenu"), 1u);
    EXPECT_EQ(CountOf(second, "Gameplay_OnGameOver"), 1u);
    EXPECT_NE(second.find("\"id\":\"Gameplay_OnGameplayType\",\"args\":[true]"), std::string::npos);
    EXPECT_GT(CountOf(second, "Gameplay_OnBossHit"), 0u) << "the bot fought the boss";
}

// Two launches with the same seed, script and starting save must write identical traces. The
// actions are set by seconds here, at about frames 6 and 18, well inside the 30 that are run.
TEST_F(GameHostTest, TheSameLaunchOnTheSameSaveTracesTheSameEvents) {
    LaunchOptions options = Headless(30);
    options.scriptFile =
        Write("script.json", R"([{"at": 0.1, "key": "Right"}, {"at": 0.3, "key": "Left"}])").string();
    options.traceEventsFile = (_folder / "first.jsonl").string();
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    // The same starting save too: a fresh data folder, as the first run changed its own.
    options.dataDir = (_folder / "data2").string();
    options.traceEventsFile = (_folder / "second.jsonl").string();
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    // Two missing traces would compare as equal, so the first must have something in it.
    EXPECT_FALSE(Read(_folder / "first.jsonl").empty());
    EXPECT_EQ(Read(_folder / "first.jsonl"), Read(_folder / "second.jsonl"));
}

TEST_F(GameHostTest, AScreenshotOfTheLastFrameIsWritten) {
    LaunchOptions options = Headless(3);
    options.windowWidth = 320;
    options.windowHeight = 240;
    options.screenshotFile = (_folder / "shot.png").string();
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 0);
    EXPECT_GT(fs::file_size(options.screenshotFile), 0u);
}

TEST_F(GameHostTest, TheFrameRateOverlayLogsTheRecordersFiguresAtExitEvenWithoutVerbose) {
    LaunchOptions options = Headless(260);  // past the recorder's 200 frames of warm-up
    options.fps = true;
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    const std::string log = Read(_folder / "data" / "kavo2.log");
    EXPECT_NE(log.find("Frame rate: Average("), std::string::npos) << log;
    // A launch too short to be measured could still log the line, so the figure itself is checked
    // too.
    EXPECT_EQ(log.find("Average(null)"), std::string::npos) << log;
}

TEST_F(GameHostTest, BothStartScenesFindTheGamesTemplatesAndPicturesWithoutAnError) {
    for (const bool animViewer : {false, true}) {
        // A new capture for each pass, so an error of one start scene is not blamed on the other.
        Mirefold::Engine::LogCapture capture;
        LaunchOptions options = Headless(10);
        options.animViewer = animViewer;
        // The viewer drops a ragdoll on Space; the street builds its scenery from a template.
        options.scriptFile = Write("script.json", R"([{"frame": 2, "key": "Space"}])").string();
        EXPECT_EQ(GameHost(options, "kavo2").Run(), 0);
        // GoogleTest evaluates the streamed message only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(capture.GetErrors().empty())
            << (animViewer ? "viewer: " : "street: ") << capture.GetErrors().front();
    }
}

// Script screenshots are named relative to the data folder. The first launch must write there and
// not in the working directory; the second must be refused before it touches a file outside.
TEST_F(GameHostTest, AScriptsScreenshotIsWrittenInTheDataFolderAndOneOutsideItIsRefused) {
    LaunchOptions options = Headless(4);
    options.scriptFile = Write("script.json", R"([{"frame": 2, "screenshot": "shot.png"}])").string();
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 0);
    EXPECT_GT(fs::file_size(fs::path(options.dataDir) / "shot.png"), 0u);
    EXPECT_FALSE(fs::exists(fs::current_path() / "shot.png"));

    Mirefold::Engine::LogCapture capture;
    const fs::path victim = Write("victim.txt", "keep me");
    // From the data folder, "../victim.txt" leads to exactly the file written above, so an
    // accepted path would overwrite its text.
    options.scriptFile = Write("bad.json", R"([{"frame": 2, "screenshot": "../victim.txt"}])").string();
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 2);
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_EQ(capture.Count("leaves the data folder"), 1);
}

TEST_F(GameHostTest, AMissingOrEmptyContentFolderStopsTheLaunchWithANonZeroExit) {
    for (const fs::path& content : {_folder / "missing", _folder / "empty"}) {
        // The second case has a folder that content would have, but no files in it: a folder alone
        // must not pass for game content.
        if (content.filename() == "empty") fs::create_directories(content / "RemoteConfigSettings");
        Mirefold::Engine::LogCapture capture;
        LaunchOptions options = Headless(0);  // would run for ever
        options.contentDir = content.string();
        EXPECT_EQ(GameHost(options, "kavo2").Run(), 3) << content;
        EXPECT_EQ(capture.Count("No game content in " + content.string()), 1) << content;
    }
}

TEST_F(GameHostTest, AWindowWithNoDisplayToShowItStopsTheLaunchNamingHeadless) {
    // The tests run on SDL's "dummy" video driver: there is no display.
    Mirefold::Engine::LogCapture capture;
    LaunchOptions options = Headless(0);
    options.headless = false;
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 4);
    EXPECT_EQ(capture.Count("run with --headless"), 1);
}

TEST_F(GameHostTest, AnUnreadableScriptStopsTheLaunchWithItsReason) {
    Mirefold::Engine::LogCapture capture;
    LaunchOptions options = Headless(3);
    // The action has a time but nothing to do. The message counts actions from 1, so the only one
    // here is action 1.
    options.scriptFile = Write("script.json", R"([{"frame": 1}])").string();
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 2);
    EXPECT_EQ(capture.Count("Cannot play the input script"), 1);
    EXPECT_EQ(capture.Count("action 1 needs exactly one action"), 1);
}

// The failing click stands between two screenshots. The first must be on disk and in the dump, the
// second must not have happened, and the dump must still get its entry for the exit.
TEST_F(GameHostTest, AClickTheInterfaceRefusesFailsTheLaunchAndTheDumpTellsOfEveryScreenshot) {
    Mirefold::Engine::LogCapture capture;
    LaunchOptions options = Headless(20);
    options.dumpUiFile = (_folder / "ui.json").string();
    options.scriptFile = Write("script.json", R"([{"frame": 2, "screenshot": "a.png"},
                                                  {"frame": 5, "click": "MenuCanvas/Nowhere"},
                                                  {"frame": 8, "screenshot": "b.png"}])")
                             .string();
    // A script that cannot be read gives 2 before play; one that fails while playing gives 5.
    EXPECT_EQ(GameHost(options, "kavo2").Run(), 5);
    EXPECT_EQ(
        capture.Count("The input script failed at action 2 (frame 5): cannot click 'MenuCanvas/Nowhere'"), 1);
    const std::string dump = Read(options.dumpUiFile);
    EXPECT_NE(dump.find(R"("reason":"screenshot","screenshot":"a.png")"), std::string::npos) << dump;
    EXPECT_TRUE(fs::exists(fs::path(options.dataDir) / "a.png"));
    EXPECT_EQ(dump.find("b.png"), std::string::npos) << "nothing runs after the failure";
    EXPECT_FALSE(fs::exists(fs::path(options.dataDir) / "b.png"));
    EXPECT_NE(dump.find(R"("reason":"exit")"), std::string::npos);
}

TEST_F(GameHostTest, TheEndOfARunSavesTheProgressOfTheFirstLaunch) {
    // Two frames are too few to play anything, so what is in the save is what a first launch sets
    // up by itself and writes at the end.
    const LaunchOptions options = Headless(2);
    ASSERT_EQ(GameHost(options, "kavo2").Run(), 0);
    const std::string save = Read(fs::path(options.dataDir) / "kavo2_save_v1.json");
    EXPECT_NE(save.find("\"v1_Mirefold.Kavo2.Meta.Savables.EconomyData\""), std::string::npos) << save;
    EXPECT_NE(save.find("\"CURRENCY_ENERGY\""), std::string::npos) << "a first launch fills the energy";
}
