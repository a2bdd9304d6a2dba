/*
 * Checks how the saved stage record moves a player through sub-stages, trials and endless play,
 * and which run settings and rewards it hands out on the way. The main fixture writes a small set
 * of settings, loads the record through SaveLoadManager and collects the objective reports. Tests
 * then move the position with IncreaseAttempt, IncreaseSubStage and IncreaseStage and compare the
 * answers with numbers worked out from those settings. Content has to be written before the load,
 * and LoadRecords fetches the record pointer again after a reload. Two smaller fixtures use the
 * record without that content and with the shipped content.
 */
#include "App/Boot.h"
#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Utility/Formulas.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/FieldCompare.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Meta::ResourceManager;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::StageData;
using Mirefold::Utilities::Formulas;

/// The records loaded through the save system over three stages of 5, 8 and 4 sub-stages; gem
/// base 10, gold base 100; an authored first sub-stage and an authored menu fight; everything
/// else generated.
class StageDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        content.Write("RemoteConfigSettings/StageDifficultySettings", R"({"$type": "StageDifficultySettings",
            "Difficulties": [
              {"StartingDifficulty": 1.5, "DifficultyIncrement": 0.1, "SubstageCount": 5, "RewardMultiplier": 1.02},
              {"StartingDifficulty": 2, "DifficultyIncrement": 0.15, "SubstageCount": 8, "RewardMultiplier": 1.5},
              {"StartingDifficulty": 3, "DifficultyIncrement": 0.2, "SubstageCount": 4, "RewardMultiplier": 2}]})");
        // Speed curves and starting gaps have one entry each, so the stage length is the one
        // weighted choice here with two outcomes. The three reward multipliers add up to 1.75,
        // which turns gemBase 10 into 17.5 and goldBase 100 into 175 for a cleared run.
        content.Write("RemoteConfigSettings/StageSettings",
                      R"({"$type": "StageSettings", "generationSeed": "test",
            "baseHp": 150, "baseSpeedCapEnemyCount": 80,
            "SpeedCurves": [{"keys": []}], "SpeedCurveWeights": [1],
            "StartingGaps": [{"x": 2, "y": 5}], "StartingGapWeights": [1],
            "StageLengths": [1, 2], "StageLengthWeights": [1, 1],
            "rewardEnergyMultiplier": 0.25, "rewardMaxProgressMultiplier": 0.5, "rewardCompleteMultiplier": 1,
            "gemBase": 10, "goldBase": 100})");
        content.Write("RemoteConfigSettings/Stages/Stage_0_1",
                      R"({"$type": "SubStageSettings", "subStage": 1, "hp": 200})");
        content.Write("RemoteConfigSettings/Stages/Autoplay", R"({"$type": "SubStageSettings", "hp": 50})");
        LoadRecords();
        ObjectiveReport::SetReceiver(
            [this](ObjectiveType type, int value) { reports.emplace_back(type, value); });
    }
    // The receiver captures `this`, so an empty one has to replace it before the fixture is
    // destroyed; a later report would otherwise write into a dead object.
    void TearDown() override { ObjectiveReport::SetReceiver({}); }

    /// Loads (or, once loaded, reloads as a new launch does) the save file and picks up the record.
    void LoadRecords() {
        if (SaveLoadManager::IsInitialized()) {
            Relaunch();
        } else {
            Load();
        }
        // The pointer is looked up again on both paths, as a relaunch may leave the earlier one
        // pointing at a record no longer in use. A failing assertion ends this helper but not the
        // test that called it.
        stage = SaveLoadManager::GetSavable<StageData>();
        ASSERT_NE(stage, nullptr);
    }

    /// Clears `runs` regular sub-stages as the end-of-run screen does.
    void ClearRuns(int runs) {
        for (int i = 0; i < runs; ++i) {
            // The attempt is counted before the move, so it belongs to the sub-stage just played.
            // In a new game ClearRuns(3) leaves one attempt each on sub-stages 1, 2 and 3 and the
            // position on 4.
            stage->IncreaseAttempt();
            stage->IncreaseSubStage();
        }
    }

    StageData* stage = nullptr;
    std::vector<std::pair<ObjectiveType, int>> reports;
};

TEST_F(StageDataTest, ANewGameStartsAtTheFirstSubStageAndCountsItsFirstAttemptThere) {
    EXPECT_EQ(stage->GetCurrentStage(), 0);
    EXPECT_EQ(stage->GetCurrentSubStage(), 1);
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_1");
    EXPECT_FALSE(stage->IsTrial());
    EXPECT_FALSE(stage->IsDirty());
    stage->IncreaseAttempt();
    stage->IncreaseAttempt();
    EXPECT_EQ(stage->GetAttempt(0, 1), 2);
    EXPECT_EQ(stage->GetAttempt(0, 2), 0);
    EXPECT_TRUE(stage->IsDirty());
}

TEST_F(StageDataTest, ClearingEveryRegularSubStageOffersTheTrialWhoseVictoryOpensTheNextStage) {
    // Stage 0 has 5 regular sub-stages, so five clears from 1 end on 6, one past the last, and
    // that position is the trial.
    ClearRuns(5);
    EXPECT_EQ(stage->GetCurrentSubStage(), 6);
    EXPECT_TRUE(stage->IsTrial());
    // The report packs the position into one number, stage * 10000 + sub-stage: (0, 6) gives 6
    // here and (1, 1) gives 10001 below.
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::ReachChapterX, 6));

    // The trial is addressed as sub-stage 0 of the stage it opens, hence Stage_1_0 while the
    // current position is still (0, 6).
    const auto trial = stage->GetNextTrialStageSettings();
    EXPECT_EQ(trial->subStage, 0);
    EXPECT_TRUE(trial->IsTrial());
    EXPECT_EQ(trial->name, "Stage_1_0");
    stage->IncreaseAttempt();  // the trial counts under the current position
    EXPECT_EQ(stage->GetAttempt(0, 6), 1);

    stage->IncreaseStage();
    EXPECT_EQ(stage->GetCurrentStage(), 1);
    EXPECT_EQ(stage->GetCurrentSubStage(), 1);
    EXPECT_FALSE(stage->IsTrial());
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::ReachChapterX, 10001));
    EXPECT_EQ(stage->GetCurrentCumulativeStage(), 10001);
}

TEST_F(StageDataTest, TheLastStageHasNoTrialAndGoesOnWithGeneratedSubStages) {
    ClearRuns(5);
    stage->IncreaseStage();
    ClearRuns(8);
    stage->IncreaseStage();
    // Six clears lead to sub-stage 7 in a stage of 4. Passing the count would bring up a trial in
    // an earlier stage, but no stage follows this one, so the sub-stage number just keeps rising.
    ClearRuns(6);
    EXPECT_EQ(stage->GetCurrentStage(), 2);
    EXPECT_EQ(stage->GetCurrentSubStage(), 7);
    EXPECT_FALSE(stage->IsTrial());
    EXPECT_GT(stage->GetCurrentDifficulty(), stage->GetDifficulty(2, 4));
    EXPECT_EQ(stage->GetCurrentStageSettings()->name, "Stage_2_7");
}

TEST_F(StageDataTest, EndlessModeBeginsPastTheLastAuthoredSubStageAndOnlyGetsHarder) {
    ClearRuns(5);
    stage->IncreaseStage();
    ClearRuns(8);
    EXPECT_FALSE(stage->IsEndless()) << "a trial still waits";
    stage->IncreaseStage();
    ClearRuns(3);
    EXPECT_EQ(stage->GetCurrentSubStage(), 4);
    EXPECT_FALSE(stage->IsEndless()) << "the last chapter's own sub-stages";
    EXPECT_EQ(stage->GetEndlessDepth(), 0);
    // The difficulty of sub-stage 4 is the first mark to beat. Each pass moves one sub-stage on
    // and must exceed the pass before, so a plateau anywhere in the 60 steps fails. Depth counts
    // from the last authored sub-stage: 5 is depth 1 and 64 is depth 60.
    double before = stage->GetCurrentDifficulty();
    for (int depth = 1; depth <= 60; ++depth) {
        ClearRuns(1);
        ASSERT_TRUE(stage->IsEndless());
        ASSERT_EQ(stage->GetEndlessDepth(), depth);
        const double difficulty = stage->GetCurrentDifficulty();
        EXPECT_GT(difficulty, before) << "depth " << depth;
        EXPECT_TRUE(std::isfinite(difficulty)) << "depth " << depth;
        // The portal's hit points scale with it (their base varies with each generated length).
        EXPECT_EQ(stage->GetCurrentStageSettings()->name, StageData::GetStageId(2, 4 + depth));
        before = difficulty;
    }
    SaveLoadManager::SaveAllDirty();
    // The save file has no field for the depth. It follows from the stored position (2, 64) and
    // the 4 authored sub-stages, which gives 60 again.
    LoadRecords();
    EXPECT_EQ(stage->GetEndlessDepth(), 60) << "the depth is the saved progress";
}

TEST_F(StageDataTest, AnAuthoredSubStageIsCopiedAndItsPortalScaledByDifficulty) {
    const auto run = stage->GetCurrentStageSettings();
    EXPECT_EQ(stage->GetCurrentDifficulty(), 1.5);
    // The last factor is 1.2 in single precision widened to double, written out because the
    // comparison is exact. The product is about 360.000014, so a double 1.2 would not match.
    EXPECT_EQ(run->hp, 200.0 * 1.5 * 1.2000000476837158);
    EXPECT_EQ(run->name, "Stage_0_1");
    const auto asset = ResourceManager::Load<SubStageSettings>("RemoteConfigSettings/Stages/Stage_0_1");
    // A different pointer shows that the run works on a copy. If the scaling went into the shared
    // asset, the second request would start from about 360 and come out near 648.
    EXPECT_NE(run, asset);
    EXPECT_EQ(asset->hp, 200.0);                            // the shared record keeps its value
    EXPECT_EQ(stage->GetStageSettings(0, 1)->hp, run->hp);  // scaling applies once per copy
}

TEST_F(StageDataTest, AGeneratedSubStageIsScaledByTheDifficultyOfItsPosition) {
    const auto stageSettings = ResourceManager::Load<Mirefold::Kavo2::RemoteSettings::StageSettings>(
        "RemoteConfigSettings/StageSettings");
    // Asks the settings directly for the same position to get the unscaled hit points. The exact
    // comparison below holds only if generation gives the same result for (1, 3) both times.
    const auto generated = stageSettings->GetSubStageSettings(1, 3);
    const auto run = stage->GetStageSettings(1, 3);
    const double difficulty = Formulas::GetStageDifficulty(2, 0.15, 3);
    EXPECT_EQ(stage->GetDifficulty(1, 3), difficulty);
    EXPECT_EQ(run->hp, generated->hp * difficulty * StageData::HpFactor);
    EXPECT_EQ(run->minEnemyGapMultiplier, 2);
    EXPECT_EQ(run->name, "Stage_1_3");
}

TEST_F(StageDataTest, TheMenuFightIsTheSharedAssetUnscaled) {
    // A lookup by name skips both the copy and the scaling that numbered sub-stages get, so two
    // requests return the same pointer and a change to it would reach every holder. An unknown
    // name gives null.
    const auto autoplay = stage->GetStageSettings("Autoplay");
    ASSERT_NE(autoplay, nullptr);
    EXPECT_EQ(autoplay->hp, 50.0);
    EXPECT_EQ(autoplay, stage->GetStageSettings("Autoplay"));
    EXPECT_EQ(autoplay->GetName(), "Autoplay");
    EXPECT_EQ(stage->GetStageSettings("Missing"), nullptr);
}

/// (id, amount, bonus) of a reward list.
using RewardRows = std::vector<std::tuple<std::string, double, bool>>;
// Flattens the reward pointers into tuples so that lists compare by value and not by address.
// Order is kept, so the order of the rewards is part of each expectation.
RewardRows Rows(const std::vector<Mirefold::Kavo2::Structs::RewardPtr>& rewards) {
    RewardRows rows;
    for (const auto& r : rewards) rows.emplace_back(r->id, r->amount, r->Bonus);
    return rows;
}

// Cleared: gem 2.5 + 5 + 10 = 17.5, gold 25 + 50 + 100 = 175; times 1.02 (single precision) and
// rounded up: 18 and 179. Half-way lost: gem 5 and gold 50, rounded up to 6 and 51.
TEST_F(StageDataTest, RewardsFollowProgressDoublingAndTheStageMultiplier) {
    EXPECT_EQ(
        Rows(stage->GetRewards(false, 1.0f, false, false)),
        (RewardRows{
            {"CURRENCY_GEM", 18, false}, {"CURRENCY_GOLD", 179, false}, {"CURRENCY_ENERGY", 1, false}}));
    // Energy is paid for a cleared run but not at half progress. Gold sits on a rounding edge:
    // 1.02 in single precision is slightly below its decimal value, so 50 times it stays just
    // under 51 and rounds up to 51, not 52.
    EXPECT_EQ(Rows(stage->GetRewards(false, 0.5f, false, false)),
              (RewardRows{{"CURRENCY_GEM", 6, false}, {"CURRENCY_GOLD", 51, false}}));
    EXPECT_EQ(Rows(stage->GetRewards(false, 1.0f, true, false)), (RewardRows{{"CURRENCY_GEM", 18, false},
                                                                             {"CURRENCY_GOLD", 179, false},
                                                                             {"CURRENCY_ENERGY", 1, false},
                                                                             {"CURRENCY_GEM", 18, true},
                                                                             {"CURRENCY_GOLD", 179, true},
                                                                             {"CURRENCY_ENERGY", 1, true}}));
    // With the last flag set, the doubling goes into the normal rows instead of extra bonus rows,
    // and it happens before rounding: 175 * 2 * 1.02 gives 357, while doubling the rounded 179
    // would give 358.
    EXPECT_EQ(Rows(stage->GetRewards(false, 1.0f, true, true)), (RewardRows{{"CURRENCY_GEM", 36, false},
                                                                            {"CURRENCY_GOLD", 357, false},
                                                                            {"CURRENCY_ENERGY", 2, false}}));
    EXPECT_TRUE(stage->GetRewards(true, 0.99f, true, true).empty());  // a failed trial pays nothing
    EXPECT_EQ(Rows(stage->GetRewards(true, 1.0f, false, false)).size(), 3u);
}

TEST_F(StageDataTest, ALostRunDoesNotAdvance) {
    stage->IncreaseAttempt();
    EXPECT_EQ(stage->GetCurrentSubStage(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(StageDataTest, AStagePastTheDifficultyTableUsesTheLastStageWithOneError) {
    Mirefold::Engine::LogCapture log;
    // Four steps from stage 0 reach stage 4, while the table ends at index 2. Count, difficulty
    // and reward multiplier then come from that last row (4, 3 and 2), but the name keeps the real
    // stage number, Stage_4_1.
    for (int i = 0; i < 4; ++i) stage->IncreaseStage();  // a save from a longer chapter list
    EXPECT_EQ(stage->GetCurrentSubStageCount(), 4);
    EXPECT_FALSE(stage->IsTrial());
    EXPECT_EQ(stage->GetCurrentDifficulty(), 3.0);
    EXPECT_EQ(stage->GetRewards(false, 1.0f, false, false).front()->amount, 35.0);  // 17.5 * 2
    EXPECT_EQ(stage->GetCurrentStageSettings()->name, "Stage_4_1");
    // Several calls above need the absent row, yet the error must appear once and not on each
    // lookup.
    EXPECT_EQ(log.GetErrors().size(), 1u);
}

TEST_F(StageDataTest, ThePersistedFieldsReloadIntoTheSamePosition) {
    ClearRuns(3);
    stage->IncreaseAttempt();
    ASSERT_TRUE(stage->IsDirty());
    SaveLoadManager::SaveAllDirty();
    EXPECT_FALSE(stage->IsDirty());
    StageData expected;
    // Copies the serialized fields into a separate record, because LoadRecords replaces `stage`.
    // Going through the field list means that a field added later is compared as well.
    Mirefold::Engine::Serialization::ForEachField<StageData>(
        [&](const auto& field) { expected.*field.member = (*stage).*field.member; });
    const double difficulty = stage->GetCurrentDifficulty();

    const auto file = nlohmann::json::parse(Mirefold::Kavo2::Testing::ReadText(SaveFile()));
    ASSERT_TRUE(file.contains("v1_Mirefold.Kavo2.Meta.Savables.StageData")) << file.dump();
    std::vector<std::string> members;
    for (const auto& [name, value] : file["v1_Mirefold.Kavo2.Meta.Savables.StageData"].items())
        members.push_back(name);
    // nlohmann::json keeps object keys sorted, so this list is alphabetical whatever the order of
    // writing. Adding or renaming a saved member fails here.
    EXPECT_EQ(members, (std::vector<std::string>{"_attempts", "_currentStage", "_currentSubStage"}));

    LoadRecords();

    EXPECT_EQ(Mirefold::Engine::Serialization::FirstDifference(expected, *stage), std::nullopt);
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_4");
    EXPECT_EQ(stage->GetAttempt(0, 1), 1);
    EXPECT_EQ(stage->GetAttempt(0, 4), 1);
    EXPECT_EQ(stage->GetCurrentDifficulty(), difficulty);
    EXPECT_FALSE(stage->IsDirty());
}

class StageDataWithoutContent : public Mirefold::Kavo2::Testing::MetaTest {};

TEST_F(StageDataWithoutContent, AnswersWithoutCrashingAndLogsWhatIsMissing) {
    Mirefold::Engine::LogCapture log;
    Load();
    const StageData* stage = SaveLoadManager::GetSavable<StageData>();
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->IsTrial());
    EXPECT_EQ(stage->GetCurrentSubStageCount(), 0);
    // With no settings to read, the portal has 100 hit points times HpFactor, which means the
    // difficulty counts as 1.
    EXPECT_EQ(stage->GetCurrentStageSettings()->hp, 100.0 * StageData::HpFactor);
    EXPECT_TRUE(stage->GetRewards(false, 1.0f, false, false).empty());
    EXPECT_NE(log.CountErrors("StageData:"), 0);
}

}  // namespace

namespace {

class StageDataShippedContent : public Mirefold::Kavo2::Testing::MetaTest {};

TEST_F(StageDataShippedContent, EveryStageOfTheShippedTableHandsARunAPortalWithoutErrors) {
    Mirefold::Kavo2::App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
    // The capture starts after the resources are prepared and before the load, so errors logged
    // while loading fail the last check too.
    Mirefold::Engine::LogCapture log;
    Load();
    const StageData* stage = SaveLoadManager::GetSavable<StageData>();
    ASSERT_NE(stage, nullptr);
    for (int s = 0; s < 3; ++s) {
        // Runs from 0, the trial, to one past the regular count, the position reached once the
        // stage is cleared. For a count of 5 that is 0 to 6.
        for (int sub = 0; sub <= stage->GetSubStageCount(s) + 1; ++sub) {
            const auto run = stage->GetStageSettings(s, sub);
            EXPECT_GT(run->hp, 0.0) << run->name;
            EXPECT_EQ(run->subStage, sub) << run->name;
        }
    }
    EXPECT_FALSE(stage->GetRewards(false, 1.0f, false, false).empty());
    EXPECT_EQ(log.GetErrors(), std::vector<std::string>{});
}

}  // namespace
