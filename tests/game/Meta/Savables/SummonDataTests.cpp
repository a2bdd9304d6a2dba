/*
 * Checks that summoning grants the right number and kind of items, keeps a running total per type
 * and limits the summons paid for by adverts. The fixture records the ids of gained rewards from
 * the event bus and the objective reports, so tests can look at both the amount and the order of
 * what a summon sets off. Many tests begin from a hand-written save file, which must be on disk
 * before LoadRecords reads it. A derived fixture adds a fake advert network and a clock the test
 * moves, since an advert summon grants only after the advert has been watched.
 */
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "Structs/Reward.h"
#include "engine/Core/Random.h"
#include "engine/Services/Reachability.h"
#include "game/Meta/FakeAdNetwork.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Mirefold::Engine::Random;
using Mirefold::Engine::UnseededRandom;
using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Enums::SummonType;
using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::ItemData;
using Mirefold::Kavo2::Meta::Savables::SummonData;
using Mirefold::Kavo2::Structs::RewardPtr;
using Mirefold::Kavo2::Testing::At;
using Mirefold::Kavo2::Testing::WriteText;
using Mirefold::ObserverSystem::ObserverEvent;

/// The records over the shared feature content, both generators seeded, objective reports and
/// granted rewards recorded in order.
class SummonDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        // Both generators get fixed seeds so that draws repeat from run to run. Loading is left to
        // the tests, because some of them write a save file first.
        Random::InitState(7);
        UnseededRandom::Seed(11);
    }
    void TearDown() override { ObjectiveReport::SetReceiver({}); }

    /// Loads (a relaunch once loaded) and listens to the grants and reports.
    void LoadRecords() {
        if (SaveLoadManager::IsInitialized()) {
            Relaunch();
        } else {
            Load();
        }
        summons = SaveLoadManager::GetSavable<SummonData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        items = SaveLoadManager::GetSavable<ItemData>();
        ASSERT_NE(summons, nullptr);
        // `granted` starts empty after each load, while `reports` keeps growing, so after a
        // relaunch only its newest entries belong to the current records.
        granted.clear();
        // The key (this, 1) names the handler, so an earlier subscription can be dropped before
        // the new one is bound. Two live ones would record each grant twice.
        bus->Unsubscribe(ObserverEvent::OnEconomy::RewardsGained,
                         Mirefold::ObserverSystem::Handler<RewardPtr>::Key(this, 1));
        bus->Subscribe(ObserverEvent::OnEconomy::RewardsGained,
                       Mirefold::ObserverSystem::Handler<RewardPtr>::Bind(
                           this, 1, [this](const RewardPtr& reward) { granted.push_back(reward->id); }));
        ObjectiveReport::SetReceiver(
            [this](ObjectiveType type, int value) { reports.emplace_back(type, value); });
    }

    /// Starts from a save whose weapon total is `total`.
    void LoadWithWeaponTotal(int total) {
        // The file holds this one total and nothing else, so the other types begin at 0. A
        // relaunch must take the total from here and not from the record in memory, which the loop
        // over seeds below relies on.
        WriteText(SaveFile(),
                  R"({"v1_Mirefold.Kavo2.Meta.Savables.SummonData": {"_totalItemCount": {"Weapon": )" +
                      std::to_string(total) + "}}}");
        LoadRecords();
    }

    // Searching backwards from position 0 can match only at the start of the id, which makes this
    // a prefix test.
    static bool IsCommon(const std::string& id) { return id.rfind("ITEM_WEAPON_COMMON_", 0) == 0; }

    SummonData* summons = nullptr;
    EconomyData* economy = nullptr;
    ItemData* items = nullptr;
    std::vector<std::string> granted;
    std::vector<std::pair<ObjectiveType, int>> reports;
};

TEST_F(SummonDataTest, ANewGamesFirstSmallSummonGrantsElevenCommonWeaponsAndReportsTheTotal) {
    LoadRecords();
    summons->SummonMin(SummonType::Weapon, false);

    ASSERT_EQ(granted.size(), 11u);
    for (const auto& id : granted) EXPECT_TRUE(IsCommon(id)) << id;
    // The draw decides how the 11 items spread over the three common weapons, so their balances
    // are checked as a sum.
    double owned = 0;
    for (int i = 0; i < 3; ++i) owned += economy->GetBalance("ITEM_WEAPON_COMMON_" + std::to_string(i));
    EXPECT_EQ(owned, 11.0);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 11);
    EXPECT_EQ(reports, (std::vector<std::pair<ObjectiveType, int>>{{ObjectiveType::SummonXWeapon, 11}}));
    EXPECT_TRUE(summons->IsDirty());
}

TEST_F(SummonDataTest, ABatchThatCrossesASummonLevelChangesTheOddsPartWay) {
    // At 30 weapons the first five items still draw from level 0 (all common); from the 35th
    // weapon on level 1 gives uncommons a quarter of the time.
    int uncommonAfterTheLevel = 0;
    // Each seed starts again from a total of 30, and 20 seeds with 6 items past the level make 120
    // draws. Around 30 uncommons are expected with a spread of about 5, so the bound of 10 leaves
    // a wide margin, and fixed seeds keep the result repeatable.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        UnseededRandom::Seed(seed);
        LoadWithWeaponTotal(30);
        summons->SummonMin(SummonType::Weapon, false);
        ASSERT_EQ(granted.size(), 11u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_TRUE(IsCommon(granted[i])) << "seed " << seed << " item " << i;
        for (std::size_t i = 5; i < 11; ++i) uncommonAfterTheLevel += IsCommon(granted[i]) ? 0 : 1;
        EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 41);
    }
    EXPECT_GT(uncommonAfterTheLevel, 10);  // about 30 of 120 expected
}

TEST_F(SummonDataTest, SummoningHatsGrantsHatsAndLeavesTheWeaponTotalAlone) {
    LoadWithWeaponTotal(30);
    summons->SummonMax(SummonType::Hat, false);
    // The saved file names no hats, so their total starts at 0 and one large summon of 35 brings
    // it to 35.
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Hat), 35);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 30);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Accessory), 0);
    ASSERT_EQ(granted.size(), 35u);
    for (const auto& id : granted) EXPECT_EQ(id.rfind("ITEM_HAT_", 0), 0u) << id;
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::SummonXHat, 35));
}

TEST_F(SummonDataTest, AnAutomaticSummonUpgradesAndEquipsTheBestItems) {
    LoadRecords();
    summons->SummonMin(SummonType::Accessory, true);
    // Passing true makes the summon upgrade and equip afterwards, and only in the slot of the
    // summoned type: the weapon slot stays empty.
    const auto equipped = items->GetEquippedItemId(ItemSlot::Accessory);
    ASSERT_TRUE(equipped.has_value());
    EXPECT_TRUE(items->IsBestInSlotEquipped(ItemSlot::Accessory));
    EXPECT_FALSE(items->GetEquippedItemId(ItemSlot::Weapon).has_value());
    // The equip reported its slot before the summon reported its total.
    EXPECT_EQ(reports.front(), std::make_pair(ObjectiveType::EquipXSlot, 2));
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::SummonXAccessory, 11));
}

TEST_F(SummonDataTest, ASummonOfATypeWithoutASlotIsAnError) {
    LoadRecords();
    // The exception has to come before the first item is granted, so a refused summon leaves
    // nothing behind.
    EXPECT_THROW(summons->SummonMin(SummonType::count, false), std::invalid_argument);
    EXPECT_TRUE(granted.empty());
}

TEST_F(SummonDataTest, TheAdvertBatchGrowsByOneItemPerAdvertFromElevenToThirtyFive) {
    // The pairs follow min(11 + adverts, 35): 23 adverts give 34, 24 just reach 35 and 40 stay
    // there. A type absent from the saved map counts as 0 adverts, hence 11 for weapons below.
    const std::pair<int, int> cases[] = {{0, 11}, {1, 12}, {23, 34}, {24, 35}, {40, 35}};
    for (const auto& [adverts, items] : cases) {
        WriteText(SaveFile(), R"({"v1_Mirefold.Kavo2.Meta.Savables.SummonData": {"_adCount": {"Hat": )" +
                                  std::to_string(adverts) + "}}}");
        LoadRecords();
        EXPECT_EQ(summons->GetAdCount(SummonType::Hat), items) << adverts << " adverts";
        EXPECT_EQ(summons->GetAdCount(SummonType::Weapon), 11);
    }
}

TEST_F(SummonDataTest, ANewGameHasADailyAdvertAllowancePerTypeThatANewDayRenews) {
    LoadRecords();
    for (SummonType type : {SummonType::Weapon, SummonType::Hat, SummonType::Accessory}) {
        const auto* attempt = summons->GetAdAttempt(type);
        ASSERT_NE(attempt, nullptr);
        EXPECT_EQ(attempt->GetMaxAttempt(), 2);
        EXPECT_TRUE(attempt->IsReady());
    }
    // An unknown type gives null here, unlike SummonMin, which throws for it.
    EXPECT_EQ(summons->GetAdAttempt(SummonType::count), nullptr);
    EXPECT_TRUE(summons->AnyAdAvailable());
    SaveLoadManager::SaveAllDirty();

    // Both of today's weapon adverts used, and the other types' too: nothing is available.
    WriteText(SaveFile(), R"({"v1_Mirefold.Kavo2.Meta.Savables.SummonData": {"_dailyAdAttempts": {
        "Weapon": {"_lastResetDate": "2026-03-02T00:00:00", "_currentAttempt": 2, "_lastAttemptTime": "2026-03-01T11:00:00"},
        "Hat": {"_lastResetDate": "2026-03-02T00:00:00", "_currentAttempt": 2, "_lastAttemptTime": "2026-03-01T11:00:00"},
        "Accessory": {"_lastResetDate": "2026-03-02T00:00:00", "_currentAttempt": 2, "_lastAttemptTime": "2026-03-01T11:00:00"}}}})");
    LoadRecords();
    EXPECT_FALSE(summons->AnyAdAvailable());
    // One second past the stored _lastResetDate of 2026-03-02 00:00:00. Nothing is reloaded, so
    // the running record itself has to bring the used count from 2 back to 0.
    now = At(2026, 3, 2, 0, 0, 1);  // the game stayed open past midnight
    EXPECT_TRUE(summons->AnyAdAvailable());
    EXPECT_EQ(summons->GetAdAttempt(SummonType::Weapon)->GetCurrentAttempt(), 0);
}

TEST_F(SummonDataTest, TotalsAndAdvertCountsSurviveARelaunch) {
    LoadRecords();
    summons->SummonMin(SummonType::Weapon, false);
    summons->SummonMax(SummonType::Accessory, false);
    SaveLoadManager::SaveAllDirty();
    LoadRecords();
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 11);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Accessory), 35);
    EXPECT_EQ(summons->GetAdAttempt(SummonType::Hat)->GetMaxAttempt(), 2);
}

}  // namespace

namespace {

using Mirefold::Kavo2::Testing::FakeAdvertService;

/// Advert summons over an advert service whose network the test drives.
class SummonWithAdTest : public SummonDataTest {
protected:
    void SetUp() override {
        // The base step writes the content that LoadRecords needs, so it has to run first.
        SummonDataTest::SetUp();
        LoadRecords();
        Record<>(std::string(ObserverEvent::OnSummon::WithAd));
    }
    // A member of the fixture is built before SetUp runs, so the fake service is already there
    // when the records load.
    FakeAdvertService ads;
};

TEST_F(SummonWithAdTest, EachWatchedAdvertSummonsOneItemMoreAndCountsTheDaysUse) {
    summons->SummonWithAd(SummonType::Weapon, false);
    ASSERT_EQ(ads.network.shown, std::vector<std::string>{"summon_Weapon"});
    EXPECT_TRUE(granted.empty());  // nothing before the advert has paid
    // The batch size is taken before this advert is counted: 11 items now, and 12 for the next
    // one.
    ads.network.WatchToTheEnd();
    EXPECT_EQ(granted.size(), 11u);
    EXPECT_EQ(events, std::vector<std::string>{"OnSummon_WithAd()"});
    EXPECT_EQ(summons->GetAdAttempt(SummonType::Weapon)->GetCurrentAttempt(), 1);
    EXPECT_EQ(summons->GetAdCount(SummonType::Weapon), 12);

    now += std::chrono::seconds(61);  // past the pause between two adverts
    summons->SummonWithAd(SummonType::Weapon, false);
    ads.network.WatchToTheEnd();
    // No reload happens in between, so `granted` holds both batches, and its 23 entries agree with
    // the total and the last report.
    EXPECT_EQ(granted.size(), 11u + 12u);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Weapon), 23);
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::SummonXWeapon, 23));
}

TEST_F(SummonWithAdTest, NoAdvertIsAskedForWhenTheAllowanceIsNotReady) {
    summons->SummonWithAd(SummonType::Hat, false);
    ads.network.WatchToTheEnd();
    summons->SummonWithAd(SummonType::Hat, false);  // within the pause between two adverts
    now += std::chrono::seconds(61);
    summons->SummonWithAd(SummonType::Hat, false);
    ads.network.WatchToTheEnd();
    now += std::chrono::seconds(61);
    summons->SummonWithAd(SummonType::Hat, false);  // both of today's used
    // Four requests lead to two adverts: the second fell within the pause and the fourth was over
    // the daily limit of 2.
    EXPECT_EQ(ads.network.shown.size(), 2u);
    EXPECT_EQ(summons->GetTotalItemCount(SummonType::Hat), 11 + 12);

    // Accessories still have their whole allowance, so being offline is the only thing that can
    // stop this request.
    Mirefold::Engine::Reachability::SetOffline(true);
    summons->SummonWithAd(SummonType::Accessory, false);
    EXPECT_EQ(ads.network.shown.size(), 2u);
    EXPECT_FALSE(summons->AnyAdAvailable());
}

TEST_F(SummonWithAdTest, AnAdvertClosedEarlyPaysNothingAndSpendsNoUse) {
    summons->SummonWithAd(SummonType::Weapon, false);
    // Closing early must leave both counters alone, so the player keeps the day's use and the next
    // batch stays at 11 items.
    ads.network.CloseEarly();
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(summons->GetAdAttempt(SummonType::Weapon)->GetCurrentAttempt(), 0);
    EXPECT_EQ(summons->GetAdCount(SummonType::Weapon), 11);
}

}  // namespace
