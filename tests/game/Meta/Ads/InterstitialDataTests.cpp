/*
 * Checks when an interstitial falls due: at a set count of occasions or once a set number of
 * minutes has passed, whichever comes first. The fixture installs a rule over the content's
 * settings, moves the shared test clock `now` and calls TryShow, which both answers and updates
 * the record. The tests then read the answers, the count, the last time and how often the record
 * was marked dirty.
 */
#include "Meta/Ads/InterstitialData.h"
#include "Meta/ResourceManager.h"
#include "game/Meta/Ads/AdTestEnvironment.h"

#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

using namespace std::chrono_literals;

class InterstitialDataTest : public Testing::AdTest {
protected:
    // A fresh rule of type Endgame with these settings.
    void Rule(bool enabled, int cdCount, float cdMinutes) {
        // The overwrite must be applied before Initialize below, which takes the rule from this
        // path.
        const auto result = ResourceManager::Overwrite(
            InterstitialData::GetSettingsPath(InterstitialType::Endgame),
            std::string(R"({"enabled": )") + (enabled ? "true" : "false") + R"(, "cdCount": )" +
                std::to_string(cdCount) + R"(, "cdMinutes": )" + std::to_string(cdMinutes) + "}");
        ASSERT_TRUE(result.applied) << result.error;
        // A new record drops the count and the time left by the previous case, so each row of a
        // table starts afresh.
        data = InterstitialData{};
        dirtyMarks = 0;
        data.Initialize(InterstitialType::Endgame, [this] { ++dirtyMarks; });
    }
    // Whether each of `count` occasions, one minute apart, shows an interstitial.
    std::vector<bool> Occasions(int count) {
        std::vector<bool> shown;
        for (int i = 0; i < count; ++i) {
            now += 1min;
            shown.push_back(data.TryShow());
        }
        return shown;
    }

    InterstitialData data;
    int dirtyMarks = 0;
};

TEST_F(InterstitialDataTest, OccasionsFollowTheCountAndTheTimeRule) {
    struct Case {
        bool enabled;
        int cdCount;
        float cdMinutes;
        std::vector<bool> shown;
    };
    // In the third row the count of 4 is never reached: minutes 2 and 4 are each two minutes after
    // the start or the last due occasion. The false at minute 1 also shows that the clock runs
    // from Initialize.
    const Case cases[] = {
        {true, 3, 60.0f, {false, false, true, false, false, true}},  // every third occasion
        {true, 1, 60.0f, {true, true, true}},                        // every occasion
        {true, 4, 2.0f, {false, true, false, true}},                 // two minutes since the last one
        {false, 2, 60.0f, {false, false, false, false}},             // a disabled rule never shows
    };
    for (const Case& rule : cases) {
        Rule(rule.enabled, rule.cdCount, rule.cdMinutes);
        EXPECT_EQ(Occasions(static_cast<int>(rule.shown.size())), rule.shown)
            << "cdCount " << rule.cdCount << ", cdMinutes " << rule.cdMinutes << ", enabled " << rule.enabled;
    }
}

TEST_F(InterstitialDataTest, ADisabledRuleStillCountsAndRestarts) {
    Rule(false, 2, 60.0f);
    EXPECT_FALSE(data.TryShow());
    EXPECT_EQ(data.GetCurrentCount(), 1);
    EXPECT_FALSE(data.TryShow());
    EXPECT_EQ(data.GetCurrentCount(), 0) << "due, so restarted, though not shown";
    EXPECT_EQ(dirtyMarks, 2);
}

TEST_F(InterstitialDataTest, OfflineOnlyTheCountDecides) {
    Rule(true, 3, 1.0f);
    Engine::Reachability::SetOffline(true);
    // Online, the one-minute steps would meet cdMinutes 1 on each occasion; offline the first two
    // stay false and the third is due by count.
    EXPECT_EQ(Occasions(3), (std::vector<bool>{false, false, true}));
}

TEST_F(InterstitialDataTest, ADueOccasionRestartsTheClockOfTheTimeRule) {
    Rule(true, 10, 5.0f);
    now += 5min;
    EXPECT_TRUE(data.TryShow());
    EXPECT_EQ(data.GetLastSeenTime(), now);
    // One second short of the five minutes, with the count still far below 10, so neither rule is
    // met.
    now += 4min + 59s;
    EXPECT_FALSE(data.TryShow());
}

TEST_F(InterstitialDataTest, WithoutSettingsNothingIsShownOrCounted) {
    // The capture has to exist before Initialize, which is where the missing settings are logged.
    Engine::LogCapture log;
    data.Initialize(InterstitialType::none, [this] { ++dirtyMarks; });  // no "noneInt", no default
    EXPECT_EQ(log.GetErrors().size(), 1u);
    EXPECT_FALSE(data.TryShow());
    EXPECT_EQ(data.GetCurrentCount(), 0);
    EXPECT_EQ(dirtyMarks, 0);
}

TEST_F(InterstitialDataTest, ATypeWithoutItsOwnSettingsUsesTheDefaultRule) {
    content.Write("RemoteConfigSettings/AdSettings/Interstitial/DefaultInt",
                  R"({"$type": "InterstitialSettings", "enabled": true, "cdCount": 7, "cdMinutes": 1})");
    data.Initialize(InterstitialType::none, {});
    ASSERT_NE(data.GetSettings(), nullptr);
    EXPECT_EQ(data.GetSettings()->cdCount, 7);
    EXPECT_EQ(InterstitialData::GetSettingsPath(InterstitialType::Endgame),
              "RemoteConfigSettings/AdSettings/Interstitial/EndgameInt");
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
