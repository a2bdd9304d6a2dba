/*
 * Checks the record of rewarded-ad attempt counters and interstitial rules through the save
 * system: tests start it with `Load()`, move the fixture clock `now`, and observe it again after
 * `Relaunch()` or from a handwritten save. Time steps and saves are placed so that a value set
 * afresh can be told from a stored one. The save file is read back as JSON where the stored form
 * itself matters.
 */
#include "Meta/Savables/AdData.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/Ads/AdTestEnvironment.h"

namespace Mirefold::Kavo2::Meta::Savables {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

const std::string Key = "v1_Mirefold.Kavo2.Meta.Savables.AdData";

class AdDataTest : public Testing::AdTest {
protected:
    // Looks the record up on each call, so a test that relaunches halfway reads the record
    // registered then and not a pointer taken before.
    AdData& Ads() { return *SaveLoadManager::GetSavable<AdData>(); }
};

TEST_F(AdDataTest, ANewGameHasAFullCounterForEachRewardedTypeAndOneInterstitialRule) {
    Load();
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Energy)->GetCurrentAttempts(), 2) << "its own settings";
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Revive)->GetCurrentAttempts(), 3)
        << "the default settings";
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::DoubleReward)->GetCurrentAttempts(), 3);
    // The enum's `none` and `count` are bounds, not ad types, so they must yield null instead of a
    // counter.
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::none), nullptr);
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::count), nullptr);
    ASSERT_NE(Ads().GetInterstitialData(InterstitialType::Endgame), nullptr);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetLastSeenTime(), now);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::none), nullptr);
}

TEST_F(AdDataTest, CountersAndSkippedOccasionsSurviveARelaunchButTheLastSeenTimeStartsAfresh) {
    Load();
    Ads().GetRewardedAdData(RewardedType::Revive)->TrySpendAttempt();
    Ads().GetInterstitialData(InterstitialType::Endgame)->TryShow();
    SaveLoadManager::SaveAllDirty();
    const Json stored = Json::parse(Testing::ReadText(SaveFile()))[Key];
    // The whole object is compared, so one more stored member, such as a time, would fail here.
    EXPECT_EQ(stored["_interstitialDataDict"], Json::parse(R"({"Endgame": {"_currentCount": 1}})"))
        << "only the count is saved";
    EXPECT_EQ(stored["_rewardedAdDataDict"]["Revive"]["_currentAttempts"], 2);

    // Without this step the saved time and the relaunch time would be equal, and the last check
    // could not tell them apart.
    now += 3min;
    Relaunch();
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Revive)->GetCurrentAttempts(), 2);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetCurrentCount(), 1);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetLastSeenTime(), now);
}

TEST_F(AdDataTest, AStoredEntryOfAnUnknownTypeIsDroppedAndMissingOnesStartFull) {
    // Energy is stored as 0, which differs from its full 2, so reading 0 back proves the stored
    // value was used. Revive and Endgame are absent and must get their starting values, 3 and 0.
    Testing::WriteText(SaveFile(), R"({")" + Key + R"(": {
        "_rewardedAdDataDict": {"Energy": {"_currentAttempts": 0, "_lastAttemptGainTime": "2026-03-01T11:58:00"},
                                "count": {"_currentAttempts": 9, "_lastAttemptGainTime": "2026-03-01T11:58:00"}},
        "_interstitialDataDict": {}}})");
    Load();
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Energy)->GetCurrentAttempts(), 0);
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::count), nullptr);
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Revive)->GetCurrentAttempts(), 3);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetCurrentCount(), 0);
}

TEST_F(AdDataTest, ResettingTheInterstitialsRestartsEveryRuleAndMarksTheRecord) {
    Load();
    Ads().GetInterstitialData(InterstitialType::Endgame)->TryShow();
    // Saving clears the dirty mark, so the one checked below can come only from the reset.
    SaveLoadManager::SaveAllDirty();
    now += 1min;
    Ads().ResetAllInterstitials();
    EXPECT_TRUE(Ads().IsDirty());
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetCurrentCount(), 0);
    EXPECT_EQ(Ads().GetInterstitialData(InterstitialType::Endgame)->GetLastSeenTime(), now);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta::Savables
