/*
 * Plays single simulated players from start to finish and checks their records, their save files
 * and the errors they return. Player builds the settings with a fixed seed and one data folder,
 * and Play collects the records that SimulatedPlayer::Play hands to its callback, while the error
 * comes back as text that is empty on success. The tests cover repeatability, starting from a copy
 * of a given save, and several kinds of unusable save, which must stop the player before the first
 * run.
 */
#include "Meta/SaveLoadManager.h"
#include "Simulation/SimulatedPlayer.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Simulation::RunRecord;
using Mirefold::Kavo2::Simulation::SimulatedPlayer;
using Mirefold::Kavo2::Testing::ReadText;
using Mirefold::Kavo2::Testing::WriteText;

class SimulatedPlayerTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override { Mirefold::Kavo2::Testing::WriteFeatureContent(content); }

    // Without a start save the path stays empty, which means a new game. All calls share the same
    // "player" folder and seed, so two games in one test differ only in what the caller passes.
    SimulatedPlayer::Settings Player(int runs, std::filesystem::path startSave = {}) const {
        SimulatedPlayer::Settings settings;
        settings.dataFolder = dataFolder / "player";
        settings.startSave = std::move(startSave);
        settings.seed = SimulatedPlayer::GetPlayerSeed(9, 0);
        settings.runs = runs;
        return settings;
    }

    std::vector<RunRecord> Play(const SimulatedPlayer::Settings& settings, std::string& error) const {
        std::vector<RunRecord> runs;
        // The callback adds to a local vector, which is complete when the call returns.
        error = SimulatedPlayer::Play(settings, [&](const RunRecord& record) { runs.push_back(record); });
        return runs;
    }
};

TEST_F(SimulatedPlayerTest, AFreshSaveEachTimeGivesTheSameRunsForTheSameSeed) {
    std::string error;
    const auto first = Play(Player(20), error);
    ASSERT_TRUE(error.empty()) << error;
    // The folder still holds the save of the first game. Equal records show that it is not picked
    // up again.
    const auto second = Play(Player(20), error);
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(second.size(), 20u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].cumulativeStage, second[i].cumulativeStage);
        EXPECT_EQ(first[i].totalPower, second[i].totalPower);
        EXPECT_EQ(first[i].gems, second[i].gems);
    }
    EXPECT_TRUE(first.front().won);
    EXPECT_EQ(first.front().GetStageId(), "Stage_0_2");
    EXPECT_EQ(first.front().summonLevels[0], 1);  // 11 weapons: still the first summon level
}

TEST_F(SimulatedPlayerTest, AStartSaveIsCopiedAndTheOriginalIsNeverChanged) {
    std::string error;
    Play(Player(6), error);
    ASSERT_TRUE(error.empty()) << error;
    const auto save = dataFolder / "start.json";
    // The save is copied out of the player's folder, because the next game writes there.
    std::filesystem::copy_file(dataFolder / "player" / "kavo2_save_v1.json", save);
    // Read before the second game, to have something to compare with afterwards.
    const std::string original = ReadText(save);

    const auto runs = Play(Player(3, save), error);
    ASSERT_TRUE(error.empty()) << error;
    // The player went on from where the save stood: six runs were already made.
    EXPECT_EQ(runs.front().talentDraws, 7);
    EXPECT_EQ(ReadText(save), original);
}

struct DamagedCase {
    const char* name;
    const char* text;
};

// Joins the fixture's helpers with a parameter, so every case gets its own data folder.
class DamagedSaveTest : public SimulatedPlayerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveTest, IsRefusedWithAClearMessageAndNothingIsPlayed) {
    const auto save = dataFolder / "damaged.json";
    WriteText(save, GetParam().text);

    // The check can be made on the file alone, without playing. The game below must then refuse
    // the same file by itself.
    EXPECT_NE(SimulatedPlayer::CheckSaveFile(save).find("is damaged"), std::string::npos);
    std::string error;
    const auto runs = Play(Player(5, save), error);
    EXPECT_TRUE(runs.empty());
    EXPECT_NE(error.find(save.string()), std::string::npos) << error;
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    // Refusing the save must not alter it, so the player's file stays as it was.
    EXPECT_EQ(ReadText(save), GetParam().text);
}

// The three cases fail at different depths: text that is not complete JSON, valid JSON whose top
// level is an array instead of an object, and an object whose record is a number.
INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSaveTest,
    ::testing::Values(
        DamagedCase{"Truncated", R"({"v1_Mirefold.Kavo2.Meta.Savables.StageData": {"_currentSt)"},
        DamagedCase{"NotADocument", "[1, 2, 3]"},
        DamagedCase{"RecordNotARecord", R"({"v1_Mirefold.Kavo2.Meta.Savables.StageData": 12})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedPlayerTest, ARecordTheGameCannotReadIsRefusedToo) {
    const auto save = dataFolder / "unreadable.json";
    WriteText(save, R"({"v1_Mirefold.Kavo2.Meta.Savables.StageData": {"_currentStage": "three"}})");
    // The file is valid JSON and its record is an object, so the file check finds nothing. The
    // wrong type of the field shows only when the game loads the record.
    EXPECT_TRUE(SimulatedPlayer::CheckSaveFile(save).empty());

    std::string error;
    const auto runs = Play(Player(5, save), error);
    EXPECT_TRUE(runs.empty());
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    EXPECT_NE(error.find("StageData"), std::string::npos) << error;
}

TEST_F(SimulatedPlayerTest, AMissingStartSaveIsNamed) {
    std::string error;
    Play(Player(5, dataFolder / "nowhere.json"), error);
    EXPECT_NE(error.find("nowhere.json cannot be opened"), std::string::npos) << error;
}

TEST(SimulatedPlayerSeeds, NeighbouringPlayersGetUnrelatedSeeds) {
    EXPECT_EQ(SimulatedPlayer::GetPlayerSeed(1, 0), SimulatedPlayer::GetPlayerSeed(1, 0));
    EXPECT_NE(SimulatedPlayer::GetPlayerSeed(1, 0), SimulatedPlayer::GetPlayerSeed(1, 1));
    // In both pairs seed and number add up to 2, so a player seed made by plain addition would
    // collide here.
    EXPECT_NE(SimulatedPlayer::GetPlayerSeed(1, 1), SimulatedPlayer::GetPlayerSeed(2, 0));
}

}  // namespace
