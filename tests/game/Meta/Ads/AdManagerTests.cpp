/*
 * Drives AdManager against a test network whose start-up, loading and adverts take set numbers of
 * frames, so the tests move everything on with RunFrames. A rewarded request is checked for an
 * available advert and a remaining attempt before a video starts, and its callback pays once the
 * video was watched. Interstitials follow a counter in the save instead, which a paid rewarded
 * request sets back to 0. Results are read from the recorded bus events, the saved counts, the
 * payment counter and the analytics file.
 */
#include "Meta/Ads/AdManager.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/AdData.h"
#include "Meta/Savables/EconomyData.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "game/Meta/Ads/AdTestEnvironment.h"

#include <memory>

namespace Mirefold::Kavo2::Meta {
namespace {

using Savables::AdData;
using Savables::EconomyData;
using Strings = std::vector<std::string>;

class AdManagerTest : public Testing::AdTest {
protected:
    AdManagerTest() {
        Load();
        // The service takes its time from the fixture's `now`, so the test controls the clock.
        analytics = std::make_shared<Engine::LocalAnalyticsService>(dataFolder, [this] { return now; });
        AnalyticEventManager::SetService(analytics);
        // Recording starts before the manager is created, so that notices sent during its start-up
        // are caught as well.
        Record<bool>("ToggleInputBlock");
        Record<bool>("ToggleGameplayInputBlock");
        Record<std::string>("UI_OnToast");
        Record<bool>("RewardedAvailabilityChanged");
        ads = &Engine::SceneObject::Create("Ads").AddComponent<AdManager>();
    }
    // The service is registered through a static call and its clock captures `this`, so it must be
    // taken out before the fixture goes.
    ~AdManagerTest() override { AnalyticEventManager::SetService(nullptr); }

    // Until the network is up and a rewarded advert and an interstitial are loaded.
    void StartNetwork() {
        engine.RunFrames(StartUpFrames + LoadFrames);
        ASSERT_TRUE(ads->IsInitialized());
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
        ASSERT_TRUE(ads->IsInterstitialReady());
        // Drops what start-up announced, so that a test can compare the whole list with what its
        // own requests caused.
        events.clear();
    }
    AdData& Ads() { return *SaveLoadManager::GetSavable<AdData>(); }
    EconomyData& Economy() { return *SaveLoadManager::GetSavable<EconomyData>(); }
    int EnergyAttempts() { return Ads().GetRewardedAdData(RewardedType::Energy)->GetCurrentAttempts(); }
    InterstitialData& Endgame() { return *Ads().GetInterstitialData(InterstitialType::Endgame); }
    std::function<void()> CountPayments() {
        return [this] { ++payments; };
    }
    // Reads the whole file anew at each call, one entry per recorded event, so it shows what has
    // been written up to that moment.
    Strings AnalyticsLines() const {
        Strings lines;
        std::istringstream text(Testing::ReadText(dataFolder / Engine::LocalAnalyticsService::FileName));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    AdManager* ads = nullptr;
    std::shared_ptr<Engine::LocalAnalyticsService> analytics;
    int payments = 0;
    // The order inside each pair is part of the expectation: the general block changes first, then
    // the gameplay one.
    const Strings blocked{"ToggleInputBlock(true)", "ToggleGameplayInputBlock(true)"};
    const Strings released{"ToggleInputBlock(false)", "ToggleGameplayInputBlock(false)"};
};

// Takes `a` by value, so the fixture's constant lists can be passed and stay as they are.
Strings Join(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AdManagerTest, TheBuildsApplicationKeyHasTheNetworksForm) {
    EXPECT_TRUE(AdManager::IsValidAppKey(AdManager::AppKey));
    // The refused keys are empty, too short, too long, in upper case, or contain a letter past f.
    // A valid one has nine lowercase hexadecimal digits.
    for (const char* key : {"", "0d5e7a1c", "0d5e7a1c90", "0D5E7A1C9", "0d5e7a1cg"}) {
        EXPECT_FALSE(AdManager::IsValidAppKey(key)) << key;
    }
    EXPECT_TRUE(network->IsAdQualityMonitorStarted());
    EXPECT_EQ(network->GetNetworkName(), AdManager::NetworkName);
}

TEST_F(AdManagerTest, AWatchedRewardedAdvertSpendsAnAttemptBlocksInputAndPaysOnTheFrameThread) {
    StartNetwork();
    // Moves the interstitial counter to 1 first; otherwise its return to 0 below would prove
    // nothing.
    Endgame().TryShow();
    ASSERT_EQ(Endgame().GetCurrentCount(), 1);

    EXPECT_TRUE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    // The allowance starts at 2, and the attempt is taken when the video starts, not when it pays.
    EXPECT_EQ(EnergyAttempts(), 1);
    EXPECT_EQ(events, blocked);
    EXPECT_EQ(payments, 0) << "paid only once the advert was watched";
    EXPECT_TRUE(ads->IsShowingAdvert());

    engine.RunFrames(AdvertFrames);
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(Endgame().GetCurrentCount(), 0) << "a watched advert restarts the interstitial rule";
    // The advert on screen was the loaded one, so availability drops between the block and the
    // release. It returns only after the next load.
    EXPECT_EQ(events, Join(Join(blocked, {"RewardedAvailabilityChanged(false)"}), released));
    EXPECT_FALSE(ads->IsShowingAdvert());

    engine.RunFrames(LoadFrames);
    EXPECT_EQ(events.back(), "RewardedAvailabilityChanged(true)");
    const Strings lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    // The search text spans several fields, so their order in the written line matters too.
    EXPECT_NE(lines[0].find(R"("category":"ad","action":"show","kind":"rewarded_video","network":")" +
                            std::string(AdManager::NetworkName) + R"(","placement":"Energy"})"),
              std::string::npos)
        << lines[0];
}

TEST_F(AdManagerTest, BeforeTheNetworkStartsEveryRequestIsRefusedSilently) {
    EXPECT_FALSE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
    // Nothing has moved: both attempts are left, the counter is 0, and not even a toast was sent.
    EXPECT_EQ(EnergyAttempts(), 2);
    EXPECT_EQ(Endgame().GetCurrentCount(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdManagerTest, WithNoAdvertAvailableTheToastShowsAndNoAttemptIsSpent) {
    // Set before any loading, so the network does start but never has an advert to offer.
    network->SetNoFill(true);
    engine.RunFrames(StartUpFrames + LoadFrames);
    ASSERT_TRUE(ads->IsInitialized());
    events.clear();
    EXPECT_FALSE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    EXPECT_EQ(events, Strings{"UI_OnToast(No advert available)"});
    EXPECT_EQ(EnergyAttempts(), 2);
}

TEST_F(AdManagerTest, WithNoAttemptLeftTheCounterSaysWhenTheNextComesAndNothingIsShown) {
    StartNetwork();
    ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy");
    // The load must finish as well, or the next request would be refused for lack of an advert and
    // not for lack of attempts.
    engine.RunFrames(AdvertFrames + LoadFrames);
    ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy");
    engine.RunFrames(AdvertFrames + LoadFrames);
    ASSERT_EQ(payments, 2);
    events.clear();

    EXPECT_FALSE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    ASSERT_EQ(events.size(), 1u);
    // `rfind` from position 0 tests only the beginning, because the remaining time that follows
    // can vary.
    EXPECT_EQ(events[0].rfind("UI_OnToast(Refreshes in", 0), 0u) << events[0];
    EXPECT_FALSE(network->IsShowing());
}

TEST_F(AdManagerTest, AnAdvertFreeOwnerIsPaidAtOnceButStillSpendsAnAttempt) {
    StartNetwork();
    Economy().Gain(EconomyID::Special::NoAd, 1, false);
    Endgame().TryShow();
    events.clear();

    EXPECT_TRUE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    // No frame has run since the request, so the payment came from within the call itself.
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(EnergyAttempts(), 1);
    EXPECT_EQ(Endgame().GetCurrentCount(), 0);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(events.empty()) << "no input block without a video";
    EXPECT_TRUE(AnalyticsLines().empty()) << "no advert was shown";
}

TEST_F(AdManagerTest, AnAdvertFreeOwnerWithoutAnAvailableAdvertGetsTheToastAndNothing) {
    network->SetNoFill(true);
    // Owning the advert-free item does not bypass the availability check, which is why this owner
    // is refused and keeps the toast.
    engine.RunFrames(StartUpFrames);
    Economy().Gain(EconomyID::Special::NoAd, 1, false);
    events.clear();
    EXPECT_FALSE(ads->TryShowRewarded(RewardedType::Energy, CountPayments(), "Energy"));
    EXPECT_EQ(payments, 0);
    EXPECT_EQ(events, Strings{"UI_OnToast(No advert available)"});
}

TEST_F(AdManagerTest, ARewardedAdvertClosedEarlyReleasesInputAndPaysNothing) {
    StartNetwork();
    ads->TryShowRewarded(RewardedType::Revive, CountPayments(), "Revive");
    engine.RunFrames(10);
    network->CloseAdvert();
    engine.RunFrames(1);
    EXPECT_EQ(payments, 0);
    // Only the last two events are compared, since the change of availability may be recorded
    // before them.
    EXPECT_EQ(Strings(events.end() - 2, events.end()), released);
    EXPECT_EQ(Ads().GetRewardedAdData(RewardedType::Revive)->GetCurrentAttempts(), 2)
        << "the attempt stays spent";
}

TEST_F(AdManagerTest, AFailedShowReleasesInputAndNeverPays) {
    StartNetwork();
    // Called after the network was ready, so the failure comes at the moment of showing and not at
    // the earlier availability check.
    network->SetNoFill(true);
    AdManager::ShowRewardedVideo("summon_Weapon");  // the showing step alone: nothing is loaded now
    // The manager counts as showing from the call on; the failure reaches it with the next frame,
    // which also releases the input.
    EXPECT_TRUE(ads->IsShowingAdvert());
    engine.RunFrames(1);
    EXPECT_EQ(payments, 0);
    EXPECT_FALSE(ads->IsShowingAdvert());
    EXPECT_EQ(events.back(), "ToggleGameplayInputBlock(false)");
}

TEST_F(AdManagerTest, ASecondRequestWhileAnAdvertIsOnScreenIsRefusedAndTheFirstIsPaid) {
    StartNetwork();
    int second = 0;
    // This overload names no rewarded type, so it takes no attempt. With the second request
    // refused, the energy allowance is still 2 below.
    ASSERT_TRUE(ads->TryShowRewarded(CountPayments(), "talent"));
    EXPECT_FALSE(ads->TryShowRewarded(
        RewardedType::Energy, [&] { ++second; }, "Energy"));
    EXPECT_EQ(EnergyAttempts(), 2);
    engine.RunFrames(AdvertFrames);
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(AdManagerTest, InterstitialsAreShownOnEveryThirdOccasionWhileOneIsReady) {
    StartNetwork();
    std::vector<bool> shown;
    for (int occasion = 0; occasion < 6; ++occasion) {
        ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
        shown.push_back(network->IsShowing());
        engine.RunFrames(AdvertFrames + LoadFrames);
        ASSERT_TRUE(ads->IsInterstitialReady()) << "the next one loaded after the close";
    }
    // The counter goes 1, 2, 3, and the third occasion shows an advert and starts the count again,
    // so of six the third and the sixth show one.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
    const Strings lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("kind":"interstitial")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("placement":"endgame")"), std::string::npos);
}

TEST_F(AdManagerTest, OccasionsWithoutAReadyInterstitialDoNotMoveTheCounter) {
    network->SetNoFill(true);
    engine.RunFrames(StartUpFrames + LoadFrames);
    ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
    ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
    // An occasion counts only if an interstitial could have been shown, so the two calls leave the
    // counter at 0.
    EXPECT_EQ(Endgame().GetCurrentCount(), 0);
}

TEST_F(AdManagerTest, WithACountOfOneEveryOccasionShowsOne) {
    // With a count of 1 the very first occasion reaches the limit, and so does each one after it.
    ResourceManager::Overwrite(InterstitialData::GetSettingsPath(InterstitialType::Endgame),
                               R"({"cdCount": 1})");
    StartNetwork();
    for (int occasion = 0; occasion < 3; ++occasion) {
        ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
        EXPECT_TRUE(network->IsShowing()) << occasion;
        EXPECT_EQ(Strings(events.end() - 2, events.end()), blocked);
        engine.RunFrames(AdvertFrames);
        EXPECT_EQ(Strings(events.end() - 2, events.end()), released);
        // The next advert must be loaded before the following occasion, or that one would show
        // nothing.
        engine.RunFrames(LoadFrames);
    }
}

TEST_F(AdManagerTest, AnAdvertFreeOwnerNeverSeesAnInterstitial) {
    StartNetwork();
    Economy().Gain(EconomyID::Special::NoAd, 1, false);
    events.clear();
    // Four occasions, one more than the three after which the usual rule would show an advert.
    for (int occasion = 0; occasion < 4; ++occasion)
        ads->TryShowInterstitial(InterstitialType::Endgame, "endgame");
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(AdManagerTest, AnInterstitialOfNoTypeSkipsTheFrequencyRule) {
    StartNetwork();
    // With no type there is no counter to consult, so the first call shows one, and the endgame
    // counter stays untouched.
    ads->TryShowInterstitial(InterstitialType::none, "endgame");
    EXPECT_TRUE(network->IsShowing());
    EXPECT_EQ(Endgame().GetCurrentCount(), 0);
}

TEST_F(AdManagerTest, APausedApplicationPausesTheNetwork) {
    engine.NotifyApplicationPause(true);
    // Three times the start-up length passes without effect, so paused frames do not count; after
    // resuming, a single start-up length is enough.
    engine.RunFrames(StartUpFrames * 3);
    EXPECT_FALSE(ads->IsInitialized());
    engine.NotifyApplicationPause(false);
    engine.RunFrames(StartUpFrames);
    EXPECT_TRUE(ads->IsInitialized());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
