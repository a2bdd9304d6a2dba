/*
 * Checks the text that BalanceCsv makes from run records: the header, a single row, a whole file
 * and the error for a path that cannot be opened. The tests share one fixed record from Sample and
 * change single fields where they need a difference.
 */
#include "Simulation/BalanceCsv.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::FeatureType;
using Mirefold::Kavo2::Simulation::BalanceCsv;
using Mirefold::Kavo2::Simulation::RunRecord;

RunRecord Sample() {
    RunRecord record;
    record.player = 3;
    record.run = 12;
    record.won = true;
    record.stage = 1;
    record.subStage = 4;
    record.cumulativeStage = 10004;
    // Has more digits than default stream formatting keeps, so a row written with reduced
    // precision would fail the read-back check.
    record.dph = 21650.00032633543;
    record.totalPower = 100.5;
    record.gems = 15;
    record.gold = 4500;
    record.talentDraws = 12;
    record.summonLevels = {3, 2, 10};
    record.features = RunRecord::FeatureBit(FeatureType::Summon) | RunRecord::FeatureBit(FeatureType::Shop);
    return record;
}

TEST(BalanceCsv, TheHeaderNamesEveryColumnInOrder) {
    EXPECT_EQ(BalanceCsv::Header(),
              "player,run,won,stage_id,cumulative_stage,dph,total_power,gems,gold,talent_draws,"
              "summon_level_weapon,summon_level_hat,summon_level_accessory,"
              "unlocked_shop,unlocked_items,unlocked_talents,unlocked_summon,unlocked_dailylogin");
}

TEST(BalanceCsv, ARowHoldsOneValuePerColumnWithExactNumbers) {
    const std::string row = BalanceCsv::Row(Sample());
    // Stage 1 and sub-stage 4 merge into the cell Stage_1_4. The last five cells are the feature
    // bits in header order (shop, items, talents, summon, dailylogin), so Shop and Summon give
    // 1,0,0,1,0.
    EXPECT_EQ(row, "3,12,1,Stage_1_4,10004,21650.00032633543,100.5,15,4500,12,3,2,10,1,0,0,1,0");

    std::vector<std::string> cells;
    std::stringstream stream(row);
    // Splitting this way drops an empty cell at the very end, so a row whose last value was
    // missing would come out one cell short.
    for (std::string cell; std::getline(stream, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), BalanceCsv::GetColumns().size());
    // The damage estimate reads back to the very same double.
    EXPECT_EQ(std::stod(cells[5]), Sample().dph);

    RunRecord lost = Sample();
    lost.won = false;
    EXPECT_EQ(BalanceCsv::Row(lost).substr(0, 7), "3,12,0,");
}

TEST(BalanceCsv, TheFileHasAHeaderAndOneRowPerRunOfEveryPlayer) {
    const auto path = std::filesystem::temp_directory_path() / "kavo2_balance_csv_test.csv";
    RunRecord second = Sample();
    second.player = 4;
    const std::vector<std::vector<RunRecord>> players = {{Sample(), Sample()}, {second}};

    std::string error;
    ASSERT_TRUE(BalanceCsv::Write(path.string(), players, error)) << error;
    // The text is read before the file is removed, and the comparison comes last, so a mismatch
    // leaves no file behind.
    const std::string text = Mirefold::Kavo2::Testing::ReadText(path);
    std::filesystem::remove(path);

    // Rows follow the order of players, then of their runs, and the last row ends with a newline
    // too.
    EXPECT_EQ(text, BalanceCsv::Header() + "\n" + BalanceCsv::Row(Sample()) + "\n" +
                        BalanceCsv::Row(Sample()) + "\n" + BalanceCsv::Row(second) + "\n");
}

TEST(BalanceCsv, AFileThatCannotBeWrittenIsReported) {
    std::string error;
    // The parent folder does not exist, so opening fails even though there are no players to
    // write.
    EXPECT_FALSE(BalanceCsv::Write("/nonexistent-folder/runs.csv", {}, error));
    EXPECT_NE(error.find("/nonexistent-folder/runs.csv"), std::string::npos);
}

}  // namespace
