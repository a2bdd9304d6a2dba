/*
 * Drives the journey, a list of objectives worked through one at a time, against the records that
 * SaveLoadManager holds. A test writes its own journey JSON, loads the records, then makes
 * progress by sending reports through ObjectiveReport or by changing the stage, item, talent and
 * summon records. Progress, claims and rewards are read back afterwards, in several tests across a
 * save and reload. The last two tests initialize an ObjectiveData by hand to check step arithmetic
 * and tracker registration apart from the journey.
 */
#include "Meta/Objective/ObjectiveData.h"
#include "Meta/Objective/ObjectiveEventTracker.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "Utility/Language.h"
#include "engine/Core/Random.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Enums::SummonType;
using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Objective::ObjectiveData;
using Mirefold::Kavo2::Meta::Objective::ObjectiveEventTracker;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::ItemData;
using Mirefold::Kavo2::Meta::Savables::JourneyData;
using Mirefold::Kavo2::Meta::Savables::StageData;
using Mirefold::Kavo2::Meta::Savables::SummonData;
using Mirefold::Kavo2::Meta::Savables::TalentData;
using Mirefold::Kavo2::RemoteSettings::ObjectiveSetting;
using Mirefold::Kavo2::Testing::WriteJourneyContent;
using Mirefold::ObserverSystem::ObserverEvent;

/// One journey entry of `type` with one step of `target` granting `gems` gems.
std::string Entry(const char* type, int target, int gems = 10) {
    // Entry("DefeatXEnemies", 20) yields {"type": "DefeatXEnemies", "steps": [{"targetProgress":
    // 20, "rewards": [{"id": "CURRENCY_GEM", "amount": 10}]}]}. `type` goes in unescaped, so it
    // must hold no quotes or backslashes.
    return std::string(R"({"type": ")") + type + R"(", "steps": [{"targetProgress": )" +
           std::to_string(target) + R"(, "rewards": [{"id": "CURRENCY_GEM", "amount": )" +
           std::to_string(gems) + "}]}]}";
}

/// The real records and reporters over the shared feature content, with a journey each test
/// writes; the tracker receives the records' reports as in the game.
class JourneyDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        // Both generators get a fixed seed so that random draws, such as those of
        // TryUpgradeRandomStat, repeat from run to run.
        Mirefold::Engine::Random::InitState(5);
        Mirefold::Engine::UnseededRandom::Seed(5);
        // The chapter and enemy titles take their numbers through placeholders, while the slot
        // title has its target in the key: EquipXSlot with target 2 uses "Objective/EquipXSlot2".
        Mirefold::Utilities::Language::SetTerms({{"Objective/ReachChapterX", "Reach chapter {0}-{1}"},
                                                 {"Objective/DefeatXEnemies", "Defeat {0} enemies"},
                                                 {"Objective/EquipXSlot2", "Equip an accessory"}},
                                                "Test");
    }

    // Call this before the first load, which builds the journey from it. SetUp loads nothing, so
    // each test can still choose its entries.
    void WriteJourney(const std::vector<std::string>& entries) {
        std::string list = "[";
        // `list` starts as "[" with size 1, so the first entry gets no separator and later ones
        // get a comma. No entries gives "[]".
        for (const auto& entry : entries) list += (list.size() > 1 ? ", " : "") + entry;
        WriteJourneyContent(content, list + "]");
    }

    /// A launch after play: the dirty records are saved, then everything loads again.
    void LoadRecords() {
        // The guard lets a test make its first call before any load, when there is nothing to
        // save.
        if (SaveLoadManager::IsInitialized()) SaveLoadManager::SaveAllDirty();
        LoadNewGame();
    }
    /// Loads the save file as it is (none: a new game) and takes the records.
    void LoadNewGame() {
        Load();
        // The pointers are taken again after each load so that they refer to the records now in
        // use.
        journey = SaveLoadManager::GetSavable<JourneyData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        stage = SaveLoadManager::GetSavable<StageData>();
        items = SaveLoadManager::GetSavable<ItemData>();
        ASSERT_NE(journey, nullptr);
    }

    /// Gains one copy of `id` and equips it.
    void Equip(const std::string& id) {
        // The copy is gained first so that GetItem has an owned item to hand to EquipItem. Both
        // pointers start as null, so a load must come before this.
        economy->Gain(id, 1, false);
        items->EquipItem(items->GetItem(id));
    }

    // Borrowed from SaveLoadManager and null until LoadNewGame fills them.
    JourneyData* journey = nullptr;
    EconomyData* economy = nullptr;
    StageData* stage = nullptr;
    ItemData* items = nullptr;
};

TEST_F(JourneyDataTest, CountingProgressStartsWhenTheObjectiveBecomesCurrent) {
    WriteJourney({Entry("CollectXRunes", 1), Entry("DefeatXEnemies", 20)});
    LoadRecords();
    // These deaths arrive while the rune objective is current, so none of the 100 may show up once
    // the enemy objective takes over.
    for (int i = 0; i < 100; ++i) ObjectiveReport::ReportEnemyDeath(false, false, false);
    ObjectiveReport::ReportRuneCollected();
    ASSERT_TRUE(journey->TryClaim());
    EXPECT_EQ(journey->GetCurrentStep(), 1);
    EXPECT_EQ(journey->GetCurrentObjective()->GetObjectiveType(), ObjectiveType::DefeatXEnemies);
    EXPECT_EQ(journey->GetCurrentProgress(), 0);
    EXPECT_EQ(journey->GetTitle(), "Defeat 20 enemies");

    // The first flag alternates, true four times and false three times. Both kinds count, which
    // gives 7.
    for (int i = 0; i < 7; ++i) ObjectiveReport::ReportEnemyDeath(i % 2 == 0, false, false);
    EXPECT_EQ(journey->GetCurrentProgress(), 7);
    LoadRecords();  // counted progress is saved, not re-read
    EXPECT_EQ(journey->GetCurrentProgress(), 7);
    // 7 + 20 = 27 is the raw count; GetCurrentProgress cuts it to the target of 20.
    for (int i = 0; i < 20; ++i) ObjectiveReport::ReportEnemyDeath(false, false, false);
    EXPECT_EQ(journey->GetCurrentObjective()->GetProgress(), 27);  // it goes on past the target
    EXPECT_EQ(journey->GetCurrentProgress(), 20);
    EXPECT_TRUE(journey->IsClaimable());
}

TEST_F(JourneyDataTest, AChapterObjectiveIsDoneOnceTheStageRecordReachesItsTarget) {
    WriteJourney({Entry("ReachChapterX", 20001)});
    LoadRecords();
    // Recording starts after the load, so notices sent while loading stay out of the count at the
    // end.
    Record<>(std::string(ObserverEvent::OnObjectiveProgress::Journey));
    // Target 20001 is titled 3-1 but is a done-or-not goal: the shown target is 1, and progress
    // jumps from 0 to 1 when the stage record arrives, here on the second IncreaseStage.
    EXPECT_EQ(journey->GetTitle(), "Reach chapter 3-1");
    EXPECT_EQ(journey->GetCurrentTarget(), 1);
    EXPECT_EQ(journey->GetCurrentProgress(), 0);
    // This increase falls short of the target and leaves progress at 0, yet it still sends one of
    // the two notices expected below.
    stage->IncreaseStage();
    EXPECT_EQ(journey->GetCurrentProgress(), 0);
    EXPECT_FALSE(journey->IsClaimable());
    stage->IncreaseStage();
    EXPECT_EQ(journey->GetCurrentProgress(), 1);
    EXPECT_TRUE(journey->IsClaimable());
    EXPECT_EQ(events.size(), 2u);  // one progress notice per report
}

TEST_F(JourneyDataTest, AnEquipObjectiveIsMetByItsSlotOrALaterOneAndStaysMetAfterARelaunch) {
    WriteJourney({Entry("EquipXSlot", 2)});
    LoadRecords();
    EXPECT_EQ(journey->GetTitle(), "Equip an accessory");
    // Before anything is equipped the progress is -1, below even slot 0, so no slot target is met
    // by default.
    EXPECT_EQ(journey->GetCurrentObjective()->GetProgress(), -1);
    Equip("ITEM_HAT_COMMON_0");
    EXPECT_FALSE(journey->IsClaimable());
    Equip("ITEM_CAPE_COMMON_0");
    EXPECT_TRUE(journey->IsClaimable());
    LoadRecords();
    EXPECT_TRUE(journey->IsClaimable());

    // With the file gone, LoadNewGame starts a new game. LoadRecords would first save the dirty
    // records and could bring the old equipment back.
    std::filesystem::remove(SaveFile());
    LoadNewGame();
    EXPECT_FALSE(journey->IsClaimable());
    // The accessory alone meets the target here, without a cape equipped before it.
    Equip("ITEM_ACCESSORY_COMMON_1");
    EXPECT_TRUE(journey->IsClaimable());
}

// Target 0 is the edge case: progress that began at 0 would already meet it, so the objective has
// to start lower and wait for the weapon.
TEST_F(JourneyDataTest, AWeaponObjectiveIsNotMetBeforeAWeaponIsEquipped) {
    WriteJourney({Entry("EquipXSlot", 0)});
    LoadRecords();
    EXPECT_FALSE(journey->IsClaimable());
    EXPECT_FALSE(journey->TryClaim());
    Equip("ITEM_WEAPON_RARE_0");
    EXPECT_TRUE(journey->TryClaim());
}

TEST_F(JourneyDataTest, ClaimingGrantsOnceAndTheLastClaimCompletesTheJourney) {
    WriteJourney({Entry("UpgradeXTalent", 2, 10), Entry("SummonXWeapon", 11, 25)});
    LoadRecords();
    auto* talents = SaveLoadManager::GetSavable<TalentData>();
    talents->TryUpgradeRandomStat();
    EXPECT_FALSE(journey->TryClaim());
    talents->TryUpgradeRandomStat();
    // The reward is read before the claim because a claim moves the journey on, and GetReward then
    // describes the next entry.
    EXPECT_EQ(journey->GetReward()->amount, 10.0);
    EXPECT_TRUE(journey->TryClaim());
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 10.0);

    // One SummonMin call is enough to reach the target of 11. The claim adds 25 gems to the 10
    // already held, which makes 35.
    SaveLoadManager::GetSavable<SummonData>()->SummonMin(SummonType::Weapon, false);
    EXPECT_TRUE(journey->TryClaim());
    EXPECT_FALSE(journey->TryClaim());
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 35.0);
    // With two entries the step ends at 2, one past the last index. From then on there is no
    // current objective and no reward, so callers must expect null from both getters.
    EXPECT_TRUE(journey->IsCompleted());
    EXPECT_EQ(journey->GetCurrentObjective(), nullptr);
    EXPECT_EQ(journey->GetReward(), nullptr);
    // The mark matters for the reload below: LoadRecords saves dirty records only, so an unmarked
    // completion would be lost.
    EXPECT_TRUE(journey->IsDirty());

    LoadRecords();
    EXPECT_TRUE(journey->IsCompleted());
    EXPECT_EQ(journey->GetCurrentStep(), 2);
    // A completed journey registers no handler for its last objective when it loads again.
    EXPECT_EQ(ObjectiveEventTracker::GetHandlerCount(ObjectiveType::SummonXWeapon), 0u);
}

// Unlike enemy deaths, which count only from the moment their objective is current, summons made
// earlier count in full.
TEST_F(JourneyDataTest, ASummonObjectivePassedBeforeItBecameCurrentIsClaimableAtOnce) {
    WriteJourney({Entry("CastXSpells", 1), Entry("SummonXHat", 20)});
    LoadRecords();
    SaveLoadManager::GetSavable<SummonData>()->SummonMax(SummonType::Hat, false);
    LoadRecords();  // still on the first entry
    ObjectiveReport::ReportSpellCast();
    ASSERT_TRUE(journey->TryClaim());
    EXPECT_TRUE(journey->IsClaimable());
    EXPECT_EQ(journey->GetCurrentProgress(), 20);
    // The raw total is 35, while the progress shown above stops at the target of 20.
    EXPECT_EQ(journey->GetCurrentObjective()->GetProgress(), 35);
}

TEST_F(JourneyDataTest, GoNowSendsThePlayerWhereEachObjectiveIsWorkedOn) {
    struct Case {
        const char* type;
        int target;
        // Expected notices in the order they are sent, each written as its identifier with the
        // arguments in parentheses.
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"ReachChapterX", 10001, {"UI_OnCloseAllPopups()", "UI_OnAnimatePlayButton()"}},
        {"DefeatXSpecialEnemies", 5, {"UI_OnCloseAllPopups()", "UI_OnAnimatePlayButton()"}},
        {"EquipXSlot", 1, {"UI_OnCloseAllPopups()", "UI_OnOpenItemPopup()", "UI_OnOpenItemSlot(1)"}},
        {"UpgradeXTalent", 3, {"UI_OnCloseAllPopups()", "UI_OnOpenTalentPopup()"}},
        {"SummonXAccessory", 3, {"UI_OnCloseAllPopups()", "UI_OnOpenSummonPopup()"}},
    };
    for (const auto& identifier :
         {ObserverEvent::UI::OnCloseAllPopups, ObserverEvent::UI::OnAnimatePlayButton,
          ObserverEvent::UI::OnOpenItemPopup, ObserverEvent::UI::OnOpenTalentPopup,
          ObserverEvent::UI::OnOpenSummonPopup}) {
        Record<>(std::string(identifier));
    }
    // This event carries the slot number as an int, so it needs a recorder of its own type.
    Record<int>(std::string(ObserverEvent::UI::OnOpenItemSlot));
    for (const auto& test : cases) {
        // Without this, a case would start from a save left by an earlier one.
        std::filesystem::remove(SaveFile());
        // The journey settings were read already: the one in memory takes the next journey.
        WriteJourney({Entry(test.type, test.target)});
        // The order matters: the file is written, its text replaces the settings in memory, and
        // only then does the load build the journey.
        ASSERT_TRUE(Mirefold::Kavo2::Meta::ResourceManager::Overwrite(
                        std::string(JourneyData::SettingsPath),
                        Mirefold::Kavo2::Testing::ReadText(
                            content.GetRoot() / (std::string(JourneyData::SettingsPath) + ".json")))
                        .applied);
        LoadNewGame();
        // Drops whatever loading sent, so that only the notices of GoNow are compared.
        events.clear();
        journey->GoNow();
        EXPECT_EQ(events, test.events) << test.type;
    }
}

TEST_F(JourneyDataTest, AnObjectivesLaterStepsGrowByItsIncrementAndItsClaimsMoveThroughThem) {
    ObjectiveSetting setting;
    setting.type = ObjectiveType::CollectXRunes;
    setting.steps.resize(2);
    setting.steps[0].targetProgress = 10;
    setting.steps[1].targetProgress = 20;
    // Past the listed steps each target adds this to the one before: 20 + 15 = 35, then 35 + 15 =
    // 50.
    setting.infiniteIncrementValue = 15;
    // The journey itself waits for spells, so the rune reports below do not advance its current
    // objective.
    WriteJourney({Entry("CastXSpells", 1)});
    LoadRecords();
    int dirty = 0;
    ObjectiveData objective;
    objective.Initialize(
        setting, [&dirty] { ++dirty; }, true, nullptr);
    EXPECT_EQ(objective.GetTarget(0), 10);
    EXPECT_EQ(objective.GetTarget(1), 20);
    EXPECT_EQ(objective.GetTarget(2), 35);
    EXPECT_EQ(objective.GetTarget(3), 50);

    for (int i = 0; i < 12; ++i) ObjectiveReport::ReportRuneCollected();
    EXPECT_TRUE(objective.TryCollectReward());
    EXPECT_EQ(objective.GetCurrentStep(), 1);
    EXPECT_FALSE(objective.IsRewardCollected());
    // Targets are running totals: 12 runes less the first target of 10 leave 2 within this step.
    // The next claim fails because 12 is below 20.
    EXPECT_EQ(objective.GetStepProgress(), 2);
    EXPECT_EQ(objective.GetStepProgressForUI(), 2);
    EXPECT_FALSE(objective.TryCollectReward());
    for (int i = 0; i < 30; ++i) ObjectiveReport::ReportRuneCollected();
    // The total is now 42, or 32 into the step, but the step spans only 20 - 10 = 10.
    EXPECT_EQ(objective.GetStepProgressForUI(), 10);  // capped at the step's span
    EXPECT_TRUE(objective.TryCollectReward());
    EXPECT_TRUE(objective.TryCollectReward());  // 42 >= 35: the third step at once
    // The claims stop here, since the fourth target is 50 and the total is 42.
    EXPECT_EQ(objective.GetCurrentStep(), 3);
    EXPECT_GT(dirty, 0);

    // A copy does not listen: only the original counts further reports.
    ObjectiveData copy = objective;
    EXPECT_FALSE(copy.IsSubscribed());
    ObjectiveReport::ReportRuneCollected();
    EXPECT_EQ(objective.GetProgress(), 43);
    EXPECT_EQ(copy.GetProgress(), 42);
}

TEST_F(JourneyDataTest, AFinalStepThatIsMetStopsListening) {
    ObjectiveSetting setting;
    setting.type = ObjectiveType::CastXSpells;
    setting.steps.resize(1);
    setting.steps[0].targetProgress = 2;
    WriteJourney({Entry("CollectXRunes", 1)});
    LoadRecords();
    // A baseline is taken instead of assuming zero, as the loaded records may have handlers of
    // their own.
    const std::size_t before = ObjectiveEventTracker::GetHandlerCount(ObjectiveType::CastXSpells);
    {
        ObjectiveData objective;
        objective.Initialize(setting, nullptr, true, nullptr);
        EXPECT_EQ(ObjectiveEventTracker::GetHandlerCount(ObjectiveType::CastXSpells), before + 1);
        ObjectiveReport::ReportSpellCast();
        ObjectiveReport::ReportSpellCast();
        // After this call the met objective has left the tracker but keeps its progress, so its
        // reward can still be claimed.
        objective.SubscribeUnsubscribe(false);
        EXPECT_FALSE(objective.IsSubscribed());
        EXPECT_EQ(ObjectiveEventTracker::GetHandlerCount(ObjectiveType::CastXSpells), before);
        EXPECT_TRUE(objective.CanClaim());
        // Whatever this leaves registered has to be gone once the scope ends; the final count
        // covers it.
        objective.SubscribeUnsubscribe(true);
    }
    {
        // This objective makes no progress, so its handler is still registered when the destructor
        // runs.
        ObjectiveData objective;
        objective.Initialize(setting, nullptr, true, nullptr);
    }  // gone: it no longer listens
    EXPECT_EQ(ObjectiveEventTracker::GetHandlerCount(ObjectiveType::CastXSpells), before);
}

}  // namespace
