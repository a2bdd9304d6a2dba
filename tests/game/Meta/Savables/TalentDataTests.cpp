/*
 * Checks how talent draws raise hero stats: which draws give a tier, when a stat leaves the
 * weighted pool, what a draw adds to power and how adverts pay for one. Most tests write their own
 * talent settings with StatPair and WriteTalentContent, load the records and call Draw, which
 * notes the stat raised by each attempt. The settings must be written before LoadRecords. Weights
 * are chosen so that the outcome hardly depends on chance, and tier draws are pushed far away
 * where they would get in the way.
 */
#include "Meta/MetaManager.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/Formulas.h"
#include "engine/Core/Random.h"
#include "game/Meta/FakeAdNetwork.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Mirefold::Engine::Random;
using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Kavo2::Meta::MetaManager;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::TalentData;
using Mirefold::Kavo2::Testing::WriteTalentContent;

// Builds one key and value entry of the stat settings as JSON text; tests join several with a
// comma. std::to_string writes a float with six decimals, so 0.01f arrives as 0.010000. A maxLevel
// of -1 means no limit, and 0 keeps the stat out of the pool from the start.
std::string StatPair(const char* stat, int maxLevel, float increase, int weight,
                     const char* rarity = "Common") {
    return std::string(R"({"key": ")") + stat + R"(", "value": {"rarity": ")" + rarity +
           R"(", "maxLevel": )" + std::to_string(maxLevel) + R"(, "increasePerLevel": )" +
           std::to_string(increase) + R"(, "weight": )" + std::to_string(weight) + "}}";
}

/// The records over the shared feature content with talents the test writes; the shared
/// generator seeded; objective reports recorded.
class TalentDataTest : public Mirefold::Kavo2::Testing::MetaTest {
protected:
    void SetUp() override {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        Random::InitState(3);
    }
    void TearDown() override { ObjectiveReport::SetReceiver({}); }

    void LoadRecords() {
        if (SaveLoadManager::IsInitialized()) {
            Relaunch();
        } else {
            Load();
        }
        talents = SaveLoadManager::GetSavable<TalentData>();
        ASSERT_NE(talents, nullptr);
        ObjectiveReport::SetReceiver(
            [this](ObjectiveType type, int value) { reports.emplace_back(type, value); });
    }

    /// `count` draws; the stat each one raised, none as an empty value.
    std::vector<std::optional<Stat>> Draw(int count) {
        std::vector<std::optional<Stat>> raised;
        for (int i = 0; i < count; ++i) raised.push_back(talents->TryUpgradeRandomStat());
        return raised;
    }

    TalentData* talents = nullptr;
    std::vector<std::pair<ObjectiveType, int>> reports;
};

TEST_F(TalentDataTest, TierDrawsComeOnTheListedDrawsAndEveryFourthAfterTheLast) {
    // CritChance is the only stat in the pool and has no limit, so a draw that raises
    // PowerMultiplier can only be a tier draw.
    WriteTalentContent(content, StatPair("CritChance", -1, 0.01f, 1), "[5, 10]");
    LoadRecords();
    const auto raised = Draw(24);
    std::vector<int> tierDraws;
    for (std::size_t i = 0; i < raised.size(); ++i) {
        if (raised[i] == Stat::PowerMultiplier)
            tierDraws.push_back(static_cast<int>(i) + 1);
        else
            EXPECT_EQ(raised[i], Stat::CritChance) << "draw " << i + 1;
    }
    // After the listed 5 and 10 the next tier comes five draws later, at 15, and the following
    // ones four apart, at 19 and 23. That makes 5 tiers and 19 normal draws out of 24.
    EXPECT_EQ(tierDraws, (std::vector<int>{5, 10, 15, 19, 23}));
    EXPECT_EQ(talents->GetStatLevel(Stat::PowerMultiplier), 5);
    EXPECT_EQ(talents->GetStatLevel(Stat::CritChance), 19);
    EXPECT_EQ(talents->UpgradeCount(), 24);
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::UpgradeXTalent, 24));
    EXPECT_DOUBLE_EQ(talents->GetPowerMultiplier(false),
                     Mirefold::Utilities::Formulas::GetTalentPowerMultiplier(5));
    EXPECT_FLOAT_EQ(talents->GetStat(Stat::CritChance), 19 * 0.01f);
}

TEST_F(TalentDataTest, AStatLeavesThePoolOnTheDrawThatBringsItToItsLimitAndStaysOutAfterAReload) {
    // The first tier is set at draw 1000, far beyond the 120 or so draws this test can make, so
    // each draw takes from the pool.
    WriteTalentContent(content, StatPair("CritChance", 3, 0.01f, 1000) + ", " + StatPair("Hp", -1, 1, 1),
                       "[1000]");
    LoadRecords();
    // The heavy weight makes the limited stat come first; once at 3 every draw goes to Hp.
    int drawsToLimit = 0;
    // The cap of 100 keeps a stat that stops rising from hanging the test; the assertion after the
    // loop then reports it.
    while (talents->GetStatLevel(Stat::CritChance) < 3 && drawsToLimit < 100) {
        talents->TryUpgradeRandomStat();
        ++drawsToLimit;
    }
    ASSERT_EQ(talents->GetStatLevel(Stat::CritChance), 3);
    EXPECT_TRUE(talents->IsMaxed(Stat::CritChance));
    ASSERT_EQ(talents->GetStatWeights().size(), 1u);
    EXPECT_EQ(talents->GetStatWeights()[0].first, Stat::Hp);
    for (const auto& raised : Draw(10)) EXPECT_EQ(raised, Stat::Hp);

    SaveLoadManager::SaveAllDirty();
    LoadRecords();
    // The pool is not the same object after a reload, so the level of 3 in the save has to be
    // enough to keep CritChance out of it.
    ASSERT_EQ(talents->GetStatWeights().size(), 1u);
    for (const auto& raised : Draw(10)) EXPECT_EQ(raised, Stat::Hp);
    EXPECT_EQ(talents->GetStatLevel(Stat::CritChance), 3);
}

TEST_F(TalentDataTest, AStatLimitedToOneLevelLeavesThePoolAtItsFirstLevelSoNoDrawIsWasted) {
    WriteTalentContent(content, StatPair("Range", 1, 0.5f, 1000) + ", " + StatPair("Hp", -1, 1, 1), "[1000]");
    LoadRecords();
    // The weight of 1000 against 1 brings Range up early. It takes one draw and Hp the other 29,
    // so an empty result would show a draw spent on a stat already at its limit.
    const auto raised = Draw(30);
    EXPECT_EQ(talents->GetStatLevel(Stat::Range), 1);
    for (const auto& stat : raised) EXPECT_TRUE(stat.has_value());
    EXPECT_EQ(talents->GetStatLevel(Stat::Hp), 29);
}

TEST_F(TalentDataTest, WithAnEmptyPoolADrawRaisesNothingButStillCountsAndAddsFlatPower) {
    // A limit of 0 means Range is at its maximum before the first draw, which leaves the pool
    // empty.
    WriteTalentContent(content, StatPair("Range", 0, 0.5f, 1), "[5]");
    LoadRecords();
    EXPECT_TRUE(talents->GetStatWeights().empty());
    const auto raised = Draw(11);
    for (std::size_t i = 0; i < raised.size(); ++i) {
        const bool tier = i == 4 || i == 9;  // draws 5 and 5 + 5
        // Tiers do not come from the pool, so draws 5 and 10 still raise PowerMultiplier. The
        // explicit optional gives both branches of the conditional a common type.
        EXPECT_EQ(raised[i], tier ? std::optional<Stat>(Stat::PowerMultiplier) : std::nullopt)
            << "draw " << i + 1;
    }
    EXPECT_EQ(talents->UpgradeCount(), 11);
    EXPECT_NEAR(talents->GetFlatPower(false), 33.0, 1e-9);
    // Only the flag differs from the line above, and the result is 100 times as large.
    EXPECT_NEAR(talents->GetFlatPower(true), 3300.0, 1e-7);
    EXPECT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports.back(), std::make_pair(ObjectiveType::UpgradeXTalent, 11));
    EXPECT_TRUE(talents->IsDirty());
}

TEST_F(TalentDataTest, StatRulesComeFromTheSettings) {
    WriteTalentContent(
        content, StatPair("CritChance", 5, 0.02f, 1, "Epic") + ", " + StatPair("Hp", -1, 2, 1, "Premium"),
        "[5]");
    LoadRecords();
    EXPECT_EQ(talents->GetRarityIndex(Stat::CritChance), 1);
    EXPECT_EQ(talents->GetRarityIndex(Stat::Hp), 2);
    EXPECT_FALSE(talents->IsMaxed(Stat::Hp));     // no limit
    EXPECT_FALSE(talents->IsMaxed(Stat::Range));  // not in the settings
    EXPECT_FALSE(talents->IsMaxed(Stat::CritChance));
    EXPECT_EQ(talents->GetStat(Stat::Range), 0.0f);
    EXPECT_EQ(talents->Cost(), 500);
    // The pool keeps the settings' order.
    ASSERT_EQ(talents->GetStatWeights().size(), 2u);
    EXPECT_EQ(talents->GetStatWeights()[0].first, Stat::CritChance);
    EXPECT_EQ(talents->GetStatWeights()[1].first, Stat::Hp);
}

TEST_F(TalentDataTest, DrawsAreAffordableWithTheGoldOfOneDraw) {
    LoadRecords();
    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    EXPECT_FALSE(talents->CanUpgrade());
    // One draw costs 500 gold, so 499 is just short and the next single coin is enough: the limit
    // itself counts as affordable.
    economy->Gain("CURRENCY_GOLD", 499, false);
    EXPECT_FALSE(talents->CanUpgrade());
    economy->Gain("CURRENCY_GOLD", 1, false);
    EXPECT_TRUE(talents->CanUpgrade());
    talents->TryUpgradeRandomStat();
    EXPECT_EQ(economy->GetBalance("CURRENCY_GOLD"), 500.0);  // the caller pays, not the draw
}

TEST_F(TalentDataTest, TheLoadedTalentsAreTheHerosTalentContribution) {
    LoadRecords();
    EXPECT_EQ(MetaManager::GetTalentContribution(), talents);
    const double before = MetaManager::GetTotalPower();
    Draw(5);  // four flat draws and one tier
    const double after = MetaManager::GetTotalPower();
    EXPECT_GT(after, before);
    // This is a copy of the sources, so clearing its talents pointer leaves MetaManager's own
    // sources as they were. The drop in power can then come only from the talents.
    MetaManager::PowerSources withoutTalents = MetaManager::GetPowerSources();
    withoutTalents.talents = nullptr;
    EXPECT_LT(MetaManager::GetTotalPower(withoutTalents), after);

    SaveLoadManager::RemoveSavable<TalentData>();
    // MetaManager must stop handing out the record once the save manager has removed it.
    EXPECT_EQ(MetaManager::GetTalentContribution(), nullptr);
}

TEST_F(TalentDataTest, AnAdvertDrawRunsTheRewardOnlyOnceTheAdvertHasPaid) {
    LoadRecords();
    Mirefold::Kavo2::Testing::FakeAdvertService ads;
    int rewards = 0;
    talents->TryAd([&rewards] { ++rewards; });
    ASSERT_EQ(ads.network.shown, std::vector<std::string>{"talent"});
    EXPECT_EQ(rewards, 0);
    ads.network.WatchToTheEnd();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(talents->GetAdAttempt().GetCurrentAttempt(), 1);

    // This request comes too soon and shows no advert, so its callback must not run either; the
    // final count of 2 covers that.
    talents->TryAd([&rewards] { ++rewards; });  // within the pause between two adverts
    EXPECT_EQ(ads.network.shown.size(), 1u);
    now += std::chrono::seconds(61);
    EXPECT_TRUE(talents->AnyAdAvailable());
    talents->TryAd([&rewards] { ++rewards; });
    ads.network.WatchToTheEnd();
    // Moving past the pause again rules it out as the reason, so only the daily limit can make the
    // next check false.
    now += std::chrono::seconds(61);
    EXPECT_FALSE(talents->AnyAdAvailable());  // two a day
    EXPECT_EQ(rewards, 2);
}

}  // namespace
