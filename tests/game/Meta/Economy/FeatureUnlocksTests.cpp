/*
 * Checks that features unlock as the stage position passes configured milestones, and that a
 * loaded save catches up on what it lacks. A feature counts as unlocked through its balance in the
 * economy record, so tests advance the stage record and then look at balances, either directly or
 * through IsUnlocked. Positions run from 1 within the first chapter, and the second chapter starts
 * at 10001. The fixture writes stage content and milestones before it loads the records, because
 * loading already applies milestones.
 */
#include "Meta/Economy/FeatureUnlocks.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "engine/Core/Log.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::FeatureType;
using Mirefold::Kavo2::Meta::FeatureUnlocks;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::StageData;
using Mirefold::Kavo2::Structs::RewardPtr;
using Mirefold::ObserverSystem::ObserverEvent;

/// Three chapters of five sub-stages (the trial of the first is position 6). The summons unlock
/// with a gift of 10 gems after the first cleared sub-stage, the items one later, the talents on
/// reaching the trial, the shop with the second chapter (listed first, as order does not matter)
/// and the daily login two sub-stages into it.
constexpr const char* Milestones = R"({"$type": "FeatureUnlockSettings", "milestones": [
    {"cumulativeStage": 10001, "rewards": [{"id": "SPECIAL_FEATURE_SHOP", "amount": 1}]},
    {"cumulativeStage": 2, "rewards": [{"id": "SPECIAL_FEATURE_SUMMON", "amount": 1},
                                       {"id": "CURRENCY_GEM", "amount": 10}]},
    {"cumulativeStage": 3, "rewards": [{"id": "special_feature_items", "amount": 1}]},
    {"cumulativeStage": 6, "rewards": [{"id": "SPECIAL_FEATURE_TALENTS", "amount": 1}]},
    {"cumulativeStage": 10003, "rewards": [{"id": "SPECIAL_FEATURE_DAILYLOGIN", "amount": 1}]}]})";

class FeatureUnlocksTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    // The order matters: the load at the end already consults the stage content and the
    // milestones.
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteStageContent(content);
        content.Write(std::string(FeatureUnlocks::SettingsPath), Milestones);
        LoadRecords();
    }

    // Run again by tests that reload a save. The record pointers are fetched anew after each Load,
    // so a test must not keep its own copies across this call.
    void LoadRecords() {
        Load();
        stage = SaveLoadManager::GetSavable<StageData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(economy, nullptr);
    }

    // The result follows the order of this list, not the order of unlocking. Expected vectors
    // therefore name Items before Summon, although Summon unlocks first.
    std::vector<FeatureType> Unlocked() const {
        std::vector<FeatureType> unlocked;
        for (auto feature : {FeatureType::Shop, FeatureType::Items, FeatureType::Talents, FeatureType::Summon,
                             FeatureType::DailyLogin}) {
            if (FeatureUnlocks::IsUnlocked(feature)) unlocked.push_back(feature);
        }
        return unlocked;
    }

    // Borrowed from SaveLoadManager and assigned in LoadRecords; null until then.
    StageData* stage = nullptr;
    EconomyData* economy = nullptr;
};

TEST_F(FeatureUnlocksTest, ANewGameHasEveryFeatureLocked) {
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 0.0);
}

TEST_F(FeatureUnlocksTest, EachFeatureUnlocksWhenThePositionReachesItsMilestoneWithoutAPopup) {
    std::vector<RewardPtr> shown;
    // Subscribed before the first advance, so a popup request from any of the grants below would
    // be recorded.
    bus->Subscribe(ObserverEvent::OnEconomy::RewardsGained,
                   Mirefold::ObserverSystem::Handler<RewardPtr>::Bind(
                       this, 1, [&](const RewardPtr& reward) { shown.push_back(reward); }));

    // A new game stands at position 1, so one cleared sub-stage reaches the milestone at 2, which
    // pays the feature and the 10 gems together.
    stage->IncreaseSubStage();  // 2
    EXPECT_EQ(Unlocked(), std::vector<FeatureType>{FeatureType::Summon});
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 10.0);

    stage->IncreaseSubStage();  // 3
    EXPECT_EQ(Unlocked(), (std::vector<FeatureType>{FeatureType::Items, FeatureType::Summon}));
    EXPECT_EQ(economy->GetBalance("SPECIAL_FEATURE_ITEMS"),
              1.0);                                         // the listed lower case is the economy's id
    for (int i = 0; i < 3; ++i) stage->IncreaseSubStage();  // 6, the trial
    EXPECT_TRUE(FeatureUnlocks::IsUnlocked(FeatureType::Talents));
    EXPECT_FALSE(FeatureUnlocks::IsUnlocked(FeatureType::Shop));

    // The position jumps from 6 to 10001, and only the milestone at exactly 10001 is newly
    // reached; the one at 10003 needs two more sub-stages.
    stage->IncreaseStage();  // 10001
    EXPECT_TRUE(FeatureUnlocks::IsUnlocked(FeatureType::Shop));
    EXPECT_FALSE(FeatureUnlocks::IsUnlocked(FeatureType::DailyLogin));
    stage->IncreaseSubStage();
    stage->IncreaseSubStage();  // 10003
    EXPECT_EQ(Unlocked().size(), 5u);

    // Each milestone paid once: the gift was not repeated and every balance is 1.
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 10.0);
    EXPECT_EQ(economy->GetBalance("SPECIAL_FEATURE_SUMMON"), 1.0);
    // The end of a run has its own screens up: no rewards popup on top of them.
    EXPECT_TRUE(shown.empty());
}

TEST_F(FeatureUnlocksTest, AJumpOverSeveralMilestonesGrantsEachLowestFirst) {
    std::vector<std::string> gained;
    // Each feature has its own balance event, named by its id plus a shared suffix. Collecting the
    // keys from all three in one list records the order of the grants.
    for (const char* id : {"SPECIAL_FEATURE_SUMMON", "SPECIAL_FEATURE_ITEMS", "SPECIAL_FEATURE_TALENTS"}) {
        bus->Subscribe(std::string(id) + std::string(ObserverEvent::OnEconomy::BalanceChanged),
                       Mirefold::ObserverSystem::Handler<std::string, double>::Bind(
                           this, 2, [&](const std::string& key, double) { gained.push_back(key); }));
    }
    // Called directly to cover a jump that single steps cannot produce: from 1 to 6 it passes the
    // milestones at 2, 3 and 6. An advance that ends where it began, or that goes down, must add
    // nothing to the three.
    FeatureUnlocks::OnPositionAdvanced(1, 6);
    EXPECT_EQ(gained, (std::vector<std::string>{"SPECIAL_FEATURE_SUMMON", "SPECIAL_FEATURE_ITEMS",
                                                "SPECIAL_FEATURE_TALENTS"}));
    FeatureUnlocks::OnPositionAdvanced(6, 6);
    FeatureUnlocks::OnPositionAdvanced(6, 2);  // never backwards
    EXPECT_EQ(gained.size(), 3u);
}

TEST_F(FeatureUnlocksTest, ALoadedSavePastAMilestoneGetsTheMissingFeatureButNoGiftAgain) {
    for (int i = 0; i < 3; ++i) stage->IncreaseSubStage();  // 4: summons and items, 10 gems
    // The gems are spent so that a repeated gift would show up as a balance of 10 instead of 0
    // after the reload.
    economy->TrySpend("CURRENCY_GEM", 10.0, false);
    // A save from before the items milestone existed, or where something took the balance away.
    economy->Gain("SPECIAL_FEATURE_ITEMS", -1.0, false);
    // Both changes have to be written out, or the reload below would not see the spent gems and
    // the missing feature.
    SaveLoadManager::SaveAllDirty();

    std::vector<RewardPtr> shown;
    bus->Subscribe(ObserverEvent::OnEconomy::RewardsGained,
                   Mirefold::ObserverSystem::Handler<RewardPtr>::Bind(
                       this, 3, [&](const RewardPtr& reward) { shown.push_back(reward); }));
    // At position 4 the milestones at 2 and 3 are both past. Items is at 0 and is granted again,
    // Summon is still held and stays at 1, and the gems are not paid a second time although their
    // balance is 0.
    LoadRecords();
    EXPECT_EQ(Unlocked(), (std::vector<FeatureType>{FeatureType::Items, FeatureType::Summon}));
    EXPECT_EQ(economy->GetBalance("SPECIAL_FEATURE_SUMMON"), 1.0);  // held, so not granted again
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), 0.0);
    // A second load must leave Items at 1; granting without regard to what is held would raise it
    // to 2.
    LoadRecords();
    EXPECT_EQ(economy->GetBalance("SPECIAL_FEATURE_ITEMS"), 1.0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FeatureUnlocksTest, TheUnlockPositionIsTheLowestMilestoneThatGrantsTheFeature) {
    EXPECT_EQ(FeatureUnlocks::GetUnlockPosition(FeatureType::Summon), 2);
    EXPECT_EQ(FeatureUnlocks::GetUnlockPosition(FeatureType::Items), 3);
    EXPECT_EQ(FeatureUnlocks::GetUnlockPosition(FeatureType::Shop), 10001);
    // The new list replaces the old one as a whole, so Summon loses its milestone and has no
    // unlock position. For Shop the entry at 4 grants an amount of 0 and is passed over, which
    // leaves 5 as the lower of 5 and 8.
    ASSERT_TRUE(Mirefold::Kavo2::Meta::ResourceManager::Overwrite(std::string(FeatureUnlocks::SettingsPath),
                                                                  R"({"milestones": [
        {"cumulativeStage": 8, "rewards": [{"id": "SPECIAL_FEATURE_SHOP", "amount": 1}]},
        {"cumulativeStage": 4, "rewards": [{"id": "SPECIAL_FEATURE_SHOP", "amount": 0}]},
        {"cumulativeStage": 5, "rewards": [{"id": "SPECIAL_FEATURE_SHOP", "amount": 1}]}]})")
                    .applied);
    EXPECT_EQ(FeatureUnlocks::GetUnlockPosition(FeatureType::Shop), 5);  // a zero grant unlocks nothing
    EXPECT_EQ(FeatureUnlocks::GetUnlockPosition(FeatureType::Summon), std::nullopt);
}

TEST_F(FeatureUnlocksTest, OnlyTheFeatureIdsNameAFeature) {
    EXPECT_EQ(FeatureUnlocks::GetFeatureOf("SPECIAL_FEATURE_DAILYLOGIN"), FeatureType::DailyLogin);
    // Letter case is ignored, so ids written in lower case in the milestones still find their
    // feature. The prefix alone, or another SPECIAL_ id, names none and gives nullopt.
    EXPECT_EQ(FeatureUnlocks::GetFeatureOf("special_feature_summon"), FeatureType::Summon);
    EXPECT_EQ(FeatureUnlocks::GetFeatureOf("SPECIAL_NOAD"), std::nullopt);
    EXPECT_EQ(FeatureUnlocks::GetFeatureOf("SPECIAL_FEATURE_"), std::nullopt);
}

class FeatureUnlocksWithoutMilestonesTest : public FeatureUnlocksTest {
protected:
    // Replaces the base set-up instead of extending it, since calling that would write the
    // milestones. The stage content is still needed for the stage record to advance.
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteStageContent(content);
        LoadRecords();
    }
};

TEST_F(FeatureUnlocksWithoutMilestonesTest, TheGameGoesOnWithAWarningOnLoadAndNothingUnlocks) {
    // The capture starts after the load in SetUp, so the one warning counted below belongs to the
    // reload, and the three advances add none of their own.
    Mirefold::Engine::LogCapture log;
    for (int i = 0; i < 3; ++i) stage->IncreaseSubStage();
    SaveLoadManager::SaveAllDirty();
    LoadRecords();
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_EQ(log.Count("FeatureUnlocks: no milestones"), 1);
    EXPECT_EQ(log.CountErrors("FeatureUnlocks"), 0);
}

}  // namespace
