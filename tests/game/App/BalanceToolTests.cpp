/*
 * Runs the balance tool in-process on small test content and checks its exit code, its printed
 * report and the files it writes. Each test fills in the shared options and calls Run, which
 * builds a new tool from them and captures both output streams. Exit code 0 goes with a finished
 * simulation and 2 with refused input, where the tests also look for files that should not have
 * been created or changed. Reports are checked by searching for phrases and splitting rows into
 * words, so column widths don't matter; the endless-play figures are worked out again from the
 * CSV.
 */
#include "App/BalanceTool.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::App::BalanceTool;
using Mirefold::Kavo2::Simulation::BalanceOptions;
using Mirefold::Kavo2::Testing::ReadText;
using Mirefold::Kavo2::Testing::WriteText;

/// The tool over the shared feature content, its files in a throw-away folder.
class BalanceToolTest : public ::testing::Test {
protected:
    BalanceToolTest() {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        // The test's name is part of the folder, so tests running at the same time don't share
        // files. Clearing it first removes what an interrupted run may have left behind.
        folder =
            std::filesystem::temp_directory_path() /
            ("kavo2_balance_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.contentDir = content.GetRoot().string();
        options.log = false;
    }
    ~BalanceToolTest() override { std::filesystem::remove_all(folder); }

    int Run() {
        // Both streams are emptied, so after a second Run in one test the checks see only that
        // run's text. The options are kept between runs, and a test changes just what differs.
        out.str("");
        err.str("");
        return BalanceTool(options, "kavo2-balance").Run(out, err);
    }

    Mirefold::Kavo2::Testing::TemporaryContent content;
    std::filesystem::path folder;
    BalanceOptions options;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(BalanceToolTest, ManyPlayersGiveTheProgressTableTheCsvAndTheChart) {
    options.players = 4;
    options.threads = 2;
    options.runs = 10;
    options.csvFile = (folder / "runs.csv").string();
    options.svgFile = (folder / "progress.svg").string();

    ASSERT_EQ(Run(), 0) << err.str();

    EXPECT_NE(out.str().find("Simulated 4 players x 10 runs"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("median"), std::string::npos);
    const std::string csv = ReadText(options.csvFile);
    // One header line and one line for each run of each player: 1 + 4 × 10 = 41, with the last
    // line also ended by a newline.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 4 * 10);
    // rfind from position 0 can match only at the very start, so this checks that the file begins
    // with the header.
    EXPECT_EQ(csv.rfind("player,run,won,stage_id,", 0), 0u);
    const std::string svg = ReadText(options.svgFile);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("median of 4 players"), std::string::npos);
}

TEST_F(BalanceToolTest, TheReportTellsAfterWhichRunEachFeatureUnlocks) {
    // Replaces the unlock settings of the shared content before the tool is built. Players start
    // at position 1 and win every run, so they are at position n + 1 after run n: stage 2 is
    // reached after run 1 and stage 4 after run 3.
    content.Write("RemoteConfigSettings/Features/FeatureUnlockSettings", R"({"$type": "FeatureUnlockSettings",
        "milestones": [{"cumulativeStage": 2, "rewards": [{"id": "SPECIAL_FEATURE_SUMMON", "amount": 1}]},
                       {"cumulativeStage": 4, "rewards": [{"id": "SPECIAL_FEATURE_ITEMS", "amount": 1}]}]})");
    options.players = 3;
    options.threads = 1;
    options.runs = 6;  // every run of this content is won: positions 2 to 7
    options.csvFile = (folder / "runs.csv").string();

    ASSERT_EQ(Run(), 0) << err.str();

    const std::string text = out.str();
    const auto section = text.find("Run after which each feature unlocks");
    ASSERT_NE(section, std::string::npos) << text;
    // Finds a feature's row below the section title, up to the end of its line. The spaces around
    // the name keep it from matching inside a longer word. A missing row gives an empty string,
    // which then fails the comparison with a readable message.
    const auto lineOf = [&](const std::string& feature) {
        const auto start = text.find(" " + feature + " ", section);
        return start == std::string::npos ? std::string()
                                          : text.substr(start, text.find('\n', start) - start);
    };
    const auto words = [](const std::string& line) {
        std::istringstream stream(line);
        std::vector<std::string> all;
        for (std::string word; stream >> word;) all.push_back(word);
        return all;
    };
    // feature, p10, median, p90, players who have it, the milestone
    EXPECT_EQ(words(lineOf("Summon")), (std::vector<std::string>{"Summon", "1", "1", "1", "3", "Stage_0_2"}));
    EXPECT_EQ(words(lineOf("Items")), (std::vector<std::string>{"Items", "3", "3", "3", "3", "Stage_0_4"}));
    // No milestone grants Shop, yet it keeps its row, with "never" in place of run numbers.
    EXPECT_EQ(words(lineOf("Shop")),
              (std::vector<std::string>{"Shop", "never", "never", "never", "0", "none"}));
    EXPECT_LT(text.find(" Summon ", section), text.find(" Items ", section));  // earliest first
    const std::string csv = ReadText(options.csvFile);
    EXPECT_NE(csv.find(",unlocked_summon,"), std::string::npos);
}

TEST_F(BalanceToolTest, ARemoteTuningChangeShowsInTheOutcome) {
    options.runs = 5;
    // The baseline with unchanged tuning: five wins lead from position 1 to 6.
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_NE(out.str().find("After run 5: Stage_0_6"), std::string::npos) << out.str();

    const auto tuning = folder / "tuning.json";
    // A difficulty this high makes every run a loss, so the players stay where they started. The
    // content folder is untouched; only the remote file differs from the first run.
    WriteText(tuning, R"({"StageDifficultySettings": {"Difficulties": [
        {"StartingDifficulty": 1e30, "DifficultyIncrement": 0, "SubstageCount": 5, "RewardMultiplier": 1}]}})");
    options.remoteConfigFile = tuning.string();
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_NE(out.str().find("After run 5: Stage_0_1 (cumulative stage 1), 0 runs won"), std::string::npos)
        << out.str();
}

TEST_F(BalanceToolTest, ADamagedSaveIsRefusedWithAClearMessageAndLeftAsItWas) {
    const auto save = folder / "kavo2_save_v1.json";
    // The JSON breaks off inside a string, so it cannot be parsed at all.
    const std::string text =
        R"({"v1_Mirefold.Kavo2.Meta.Savables.EconomyData": {"_balanceDictionary": {"CURR)";
    WriteText(save, text);
    options.saveFile = save.string();
    // A CSV is asked for to show that the refusal comes before any output is opened.
    options.csvFile = (folder / "runs.csv").string();

    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err.str().find("the save file " + save.string() + " is damaged"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("nothing was simulated"), std::string::npos);
    // The damaged save must be kept byte for byte, as it may be the only copy of someone's
    // progress.
    EXPECT_EQ(ReadText(save), text);
    EXPECT_FALSE(std::filesystem::exists(options.csvFile));
    // Only the damaged file itself is there: nothing was moved aside or written next to it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(BalanceToolTest, ASaveWithARecordTheGameCannotReadIsRefusedBeforeAnyPlayerStarts) {
    const auto save = folder / "old.json";
    // This is valid JSON, but the stage is a word where a number belongs. Parsing alone would
    // accept it; the fault shows only when the record is read.
    WriteText(save, R"({"v1_Mirefold.Kavo2.Meta.Savables.StageData": {"_currentStage": "three"}})");
    options.saveFile = save.string();
    options.players = 5;
    options.dataDir = (folder / "players").string();

    EXPECT_EQ(Run(), 2);
    EXPECT_NE(
        err.str().find("the save file " + save.string() +
                       " is damaged: the stored v1_Mirefold.Kavo2.Meta.Savables.StageData cannot be read"),
        std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("nothing was simulated"), std::string::npos);
    // The tool must not fall back to a new game, which would give figures for the wrong starting
    // point.
    EXPECT_EQ(err.str().find("starts as new"), std::string::npos);
    // Player folders are numbered from 0. If even the first is absent, the save was checked before
    // any player was set up.
    EXPECT_FALSE(std::filesystem::exists(folder / "players" / "player_0000"));
}

TEST_F(BalanceToolTest, AStartSaveIsPlayedOnACopy) {
    options.runs = 4;
    options.dataDir = (folder / "first").string();
    // The first session produces a real save to start from, so the test needs no handwritten one.
    ASSERT_EQ(Run(), 0) << err.str();
    const auto save = folder / "first" / "player_0000" / "kavo2_save_v1.json";
    ASSERT_TRUE(std::filesystem::exists(save));
    const std::string before = ReadText(save);

    // A second folder keeps the new session's files apart from the save it starts from. The number
    // of runs is still 4.
    options.dataDir = (folder / "second").string();
    options.saveFile = save.string();
    ASSERT_EQ(Run(), 0) << err.str();
    EXPECT_NE(out.str().find("talent draws 8"), std::string::npos) << out.str();
    // Compared as text, so even a rewrite with the same values in another layout would fail.
    EXPECT_EQ(ReadText(save), before);
}

TEST_F(BalanceToolTest, AFolderWithoutContentIsRefused) {
    // The folder exists but is empty, so the refusal is about what it holds and not about a wrong
    // path.
    options.contentDir = folder.string();
    EXPECT_EQ(Run(), 2);
    EXPECT_NE(err.str().find("is not a content folder"), std::string::npos);
}

}  // namespace

// This test stands after the unnamed namespace but can still use the fixture and ReadText, because
// those names stay visible to the end of the file.
TEST_F(BalanceToolTest, TheReportTellsHowDeepThePlayersGetIntoEndlessPlay) {
    options.players = 3;
    options.threads = 2;
    options.runs = 40;
    options.csvFile = (folder / "runs.csv").string();

    ASSERT_EQ(Run(), 0) << err.str();

    const std::string text = out.str();
    // Three chapters of five sub-stages: the last authored one is Stage_2_5.
    const auto section = text.find("Endless play past Stage_2_5, reached by ");
    ASSERT_NE(section, std::string::npos) << text;
    // Returns the words that follow a label on its line, which are the p10, median and p90
    // columns. A label that is not found gives an empty list, caught by the size checks below.
    const auto rowOf = [&](const std::string& label) {
        const auto start = text.find(label, section);
        std::istringstream line(
            start == std::string::npos
                ? std::string()
                : text.substr(start + label.size(), text.find('\n', start) - start - label.size()));
        std::vector<std::string> words;
        for (std::string word; line >> word;) words.push_back(word);
        return words;
    };
    const std::vector<std::string> depth = rowOf("depth after run 40");
    const std::vector<std::string> run = rowOf("run that reached it");
    ASSERT_EQ(depth.size(), 3u) << text;
    ASSERT_EQ(run.size(), 3u) << text;

    // The figures agree with the runs written: the last run's position and the first run past
    // Stage_2_5 of each player.
    std::istringstream csv(ReadText(options.csvFile));
    std::string line;
    // Skips the header, whose cells would not convert to numbers.
    std::getline(csv, line);
    std::vector<int> depths(3, 0), reached(3, 0);
    while (std::getline(csv, line)) {
        std::istringstream fields(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        // Cells 0 to 3 are read below: player, run, won and stage.
        ASSERT_GE(cells.size(), 4u);
        const int player = std::stoi(cells[0]);
        const std::string& stage = cells[3];
        // The number after the 8 characters of "Stage_2_" minus the 5 authored sub-stages:
        // Stage_2_7 gives 2, while Stage_2_4 gives -1 and is raised to 0. Other chapters count as
        // 0.
        const int depthNow =
            stage.rfind("Stage_2_", 0) == 0 ? std::max(0, std::stoi(stage.substr(8)) - 5) : 0;
        // Each row overwrites the one before, so the player's last row decides; this relies on a
        // player's rows being in run order.
        depths[static_cast<std::size_t>(player)] = depthNow;
        // 0 means not reached yet, so only the first run past the end is kept.
        if (depthNow > 0 && reached[static_cast<std::size_t>(player)] == 0)
            reached[static_cast<std::size_t>(player)] = std::stoi(cells[1]);
    }
    // The two lists are sorted separately, since each report row ranks its own figure; the same
    // index may then belong to different players.
    std::sort(depths.begin(), depths.end());
    std::sort(reached.begin(), reached.end());
    // After sorting, the front is the smallest depth, so this covers all three players and also
    // means that no entry of `reached` is still 0.
    ASSERT_GT(depths.front(), 0) << "every player of this content gets past its chapters in 40 runs";
    EXPECT_NE(text.find("reached by 3 of 3 players"), std::string::npos) << text;
    // Nearest rank over 3 players: p10 the lowest, the median the middle one, p90 the highest.
    EXPECT_EQ(depth, (std::vector<std::string>{std::to_string(depths[0]), std::to_string(depths[1]),
                                               std::to_string(depths[2])}));
    EXPECT_EQ(run, (std::vector<std::string>{std::to_string(reached[0]), std::to_string(reached[1]),
                                             std::to_string(reached[2])}));
}
