/*
 * Plays simulated runs of the game against small test content and checks what each one leaves in
 * the saved records and the log. SetUp writes the content, fixes the random seeds and clears the
 * simulation's static state. A test then calls LoadRecords, which loads the save and fetches the
 * records the checks read, and may swap the stage difficulties before it runs. Damage against
 * difficulty decides a run; a win moves the position on, and the gems go to summons that rotate
 * through three item types.
 */
#include "Meta/Economy/EconomyID.h"
#include "Meta/MetaManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "Simulation/Simulation.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Engine::LogCapture;
using Mirefold::Kavo2::Enums::SummonType;
using Mirefold::Kavo2::Meta::EconomyID;
using Mirefold::Kavo2::Meta::MetaManager;
using Mirefold::Kavo2::Meta::ResourceManager;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::StageData;
using Mirefold::Kavo2::Meta::Savables::SummonData;
using Mirefold::Kavo2::Meta::Savables::TalentData;
using Mirefold::Kavo2::Simulation::Simulation;
using Mirefold::Utilities::Language;

/// Difficulties for `count` stages: each stage's sub-stage count and starting difficulty.
std::string Difficulties(const std::vector<std::pair<int, double>>& stages) {
    // std::to_string writes six decimals: 1e30 comes out as a plain 31-digit number, and
    // differences below about half a millionth are lost.
    std::string text = R"({"Difficulties": [)";
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (i > 0) text += ", ";
        text += R"({"StartingDifficulty": )" + std::to_string(stages[i].second) +
                R"(, "DifficultyIncrement": 0, "SubstageCount": )" + std::to_string(stages[i].first) +
                R"(, "RewardMultiplier": 1})";
    }
    return text + "]}";
}

/// A new game over the shared feature content (every stage easy unless a test says otherwise).
class SimulationTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        // Fixed seeds make the random draws repeat from one test run to the next.
        Mirefold::Engine::Random::InitState(3);
        Mirefold::Engine::UnseededRandom::Seed(5);
        // The try count and summon index are static, so they would carry over from an earlier
        // test; TearDown clears them again for the next one.
        Simulation::Reset();
        Simulation::SetLogEnabled(false);
    }
    void TearDown() override {
        Simulation::Reset();
        Simulation::SetLogEnabled(true);
    }

    /// Replaces the chapter list in memory; the stage record reads the same shared settings.
    void SetDifficulties(const std::vector<std::pair<int, double>>& stages) {
        // The overwrite changes the settings in memory only, so a test may call this several
        // times, before or between runs.
        const auto result =
            ResourceManager::Overwrite("RemoteConfigSettings/StageDifficultySettings", Difficulties(stages));
        ASSERT_TRUE(result.applied) << result.error;
    }

    // Must come before a test touches the record pointers or the Gems and Gold helpers, which
    // dereference economy. It is not part of SetUp because one test needs a simulation without a
    // loaded save.
    void LoadRecords() {
        Load();
        stage = SaveLoadManager::GetSavable<StageData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        summons = SaveLoadManager::GetSavable<SummonData>();
        talents = SaveLoadManager::GetSavable<TalentData>();
        ASSERT_NE(stage, nullptr);
    }

    double Gems() const { return economy->GetBalance(EconomyID::Currency::Gem); }
    double Gold() const { return economy->GetBalance(EconomyID::Currency::Gold); }

    StageData* stage = nullptr;
    EconomyData* economy = nullptr;
    SummonData* summons = nullptr;
    TalentData* talents = nullptr;
};

TEST_F(SimulationTest, AWonFirstRunAdvancesTheSubStageAndSpendsItsGemsOnSummonsOfEachType) {
    LoadRecords();
    Simulation::Run();

    // The id holds the stage, counted from 0, and the sub-stage, counted from 1, so a new game
    // stands at Stage_0_1.
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_2");
    EXPECT_EQ(Simulation::GetTryCount(), 1);
    // 90 + 75 gems make three small summons, one of each type, and leave 15.
    EXPECT_DOUBLE_EQ(Gems(), 15);
    // Twice the 150 that a lost run earns in the next test.
    EXPECT_DOUBLE_EQ(Gold(), 300);
    // One small summon costs 50 gems and gives 11 items: 165 - 3 * 50 leaves the 15 checked above.
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 11);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Hat), 11);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Accessory), 11);
    // The index names the type whose turn is next; after three summons it has wrapped round to the
    // first.
    EXPECT_EQ(Simulation::GetSummonIndex(), 0);
    EXPECT_EQ(talents->UpgradeCount(), 1);
    // The summons upgraded and equipped the best items: power rose above a new game's.
    EXPECT_GT(MetaManager::GetTotalPower(), 80.0);
}

TEST_F(SimulationTest, ALostRunKeepsThePositionAndStillPaysGoldGemsAndATalentDraw) {
    LoadRecords();
    // No damage reaches 1e30, so every run on either stage is lost.
    SetDifficulties({{5, 1e30}, {5, 1e30}});

    Simulation::Run();
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_1");
    EXPECT_DOUBLE_EQ(Gold(), 150);
    EXPECT_DOUBLE_EQ(Gems(), 25);  // 75, one summon
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 11);
    EXPECT_EQ(talents->UpgradeCount(), 1);

    Simulation::Run();
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_1");
    EXPECT_DOUBLE_EQ(Gold(), 300);
    EXPECT_DOUBLE_EQ(Gems(), 20);  // 25 + 45, one summon, of the next type
    // The rotation carries on across runs: weapons in the first, hats in the second, and
    // accessories not reached yet.
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Hat), 11);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Accessory), 0);
    EXPECT_EQ(talents->UpgradeCount(), 2);
    EXPECT_EQ(Simulation::GetTryCount(), 2);
}

// One outcome of a trial: the first difficulty of the following stage and the stage id expected
// afterwards. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct TrialCase {
    const char* name;
    double nextStageDifficulty;
    const char* afterTrial;
};

class SimulationTrialTest : public SimulationTest, public ::testing::WithParamInterface<TrialCase> {};

TEST_P(SimulationTrialTest, TheTrialIsPlayedAgainstTheNextStagesFirstDifficulty) {
    LoadRecords();
    // Stage 0 is easy; whether its trial is won depends only on stage 1's difficulty.
    SetDifficulties({{2, 1}, {5, GetParam().nextStageDifficulty}});

    // Stage 0 has two sub-stages here, so two wins lead to position 3, one past the last, and that
    // position is the trial.
    Simulation::Run();
    Simulation::Run();
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_3");
    EXPECT_TRUE(stage->IsTrial());

    Simulation::Run();
    // A won trial opens the next stage at its first sub-stage; a lost one leaves the player at the
    // trial.
    EXPECT_EQ(stage->GetCurrentStageId(), GetParam().afterTrial);
}

INSTANTIATE_TEST_SUITE_P(Trials, SimulationTrialTest,
                         ::testing::Values(TrialCase{"Won", 1, "Stage_1_1"},
                                           TrialCase{"Lost", 1e30, "Stage_0_3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulationTest, ARunIsWonExactlyWhenTheDamageReachesTheDifficultyWithItsMargin) {
    LoadRecords();
    const double damage = MetaManager::GetDph() * 100.0;
    // The difficulty at which damage and difficulty times the factor are equal. The test steps one
    // part in a billion to either side, so rounding at exact equality does not matter.
    const double even = damage / Simulation::DifficultyFactor;

    // The step passes through the six decimals of Difficulties, so it survives only while even is
    // above roughly 500.
    SetDifficulties({{5, even * (1 + 1e-9)}});
    // PlayGame is used instead of Run because Run also spends gems on items, which would change
    // the damage that even was worked out from.
    EXPECT_FALSE(Simulation::PlayGame());
    EXPECT_EQ(stage->GetCurrentSubStage(), 1);

    SetDifficulties({{5, even * (1 - 1e-9)}});
    EXPECT_TRUE(Simulation::PlayGame());
    EXPECT_EQ(stage->GetCurrentSubStage(), 2);
}

TEST_F(SimulationTest, EachRunLogsItsStateBeforeAndAfterWithTheDamageEstimateParts) {
    LoadRecords();
    Simulation::SetLogEnabled(true);
    // Both values are read before the capture starts, so that nothing these reads log is counted
    // among the run's lines.
    const double before = MetaManager::GetDph();
    const double power = MetaManager::GetTotalPower();

    LogCapture capture;
    Simulation::Run();
    const std::vector<std::string> lines = capture.GetErrors();

    // Three parts for each of the three estimates (before, the outcome, after), and two states.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], Language::Format("Dph blast: {0}", 0.0));  // no blast stats in this content
    EXPECT_EQ(lines[1], Language::Format("Dph power: {0}", power));
    EXPECT_EQ(lines[2], Language::Format("Dph crit: {0}", 0.0));
    EXPECT_EQ(lines[3], Language::Format("Before gameplay 1: dph{0} stage: Stage_0_1", before));
    EXPECT_EQ(lines[4], lines[0]);
    EXPECT_EQ(lines[10],
              Language::Format("After gameplay 1: dph{0} stage: Stage_0_2", MetaManager::GetDph()));
    EXPECT_NE(MetaManager::GetDph(), before);

    // The checks above call GetDph with logging on, so the capture is emptied after logging is
    // switched off in effect only for the next run.
    capture.Clear();
    Simulation::SetLogEnabled(false);
    Simulation::Run();
    EXPECT_TRUE(capture.GetErrors().empty());
    // The silent run was still played: the position moved on by one more sub-stage.
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_3");
}

TEST_F(SimulationTest, TheChestSimulationChangesNothing) {
    LoadRecords();
    Simulation::RunChestSimulation();
    EXPECT_EQ(Simulation::GetTryCount(), 0);
    EXPECT_EQ(stage->GetCurrentStageId(), "Stage_0_1");
    EXPECT_DOUBLE_EQ(Gems(), 0);
}

TEST_F(SimulationTest, RunningWithoutALoadedSaveIsAProgrammingError) {
    // LoadRecords is left out on purpose, so Run has no save to work on.
    EXPECT_THROW(Simulation::Run(), std::logic_error);
}

}  // namespace
