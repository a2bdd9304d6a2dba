/*
 * Checks how a run is reported: the portal's hit points become a progress share, the share becomes
 * a whole-number score, and start and end events go to a local service that writes one JSON line
 * each. The fixture registers that service with the static AnalyticEventManager and reads its file
 * back. Exact lines can be compared because the service takes its time from the test clock.
 */
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <cmath>
#include <limits>

namespace Mirefold::Kavo2::Meta {
namespace {

using Strings = std::vector<std::string>;

class AnalyticEventManagerTest : public Testing::MetaTest {
protected:
    AnalyticEventManagerTest() {
        analytics = std::make_shared<Engine::LocalAnalyticsService>(dataFolder, [this] { return now; });
        AnalyticEventManager::SetService(analytics);
    }
    // The manager is static and outlives the test, while the service's clock callback reads this
    // fixture's `now`. Unregistering here keeps a later report from calling into a destroyed
    // fixture.
    ~AnalyticEventManagerTest() override { AnalyticEventManager::SetService(nullptr); }
    Strings Lines() const {
        Strings lines;
        std::istringstream text(Testing::ReadText(dataFolder / Engine::LocalAnalyticsService::FileName));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    std::shared_ptr<Engine::LocalAnalyticsService> analytics;
};

TEST_F(AnalyticEventManagerTest, TheScoreIsTheProgressInPercentWithHalvesToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.375 gives 37.5 and goes up to the even 38, while 0.125 gives 12.5 and goes down to 12.
    // Values outside 0 to 1 are clamped, and NaN, which fails every ordering comparison, must
    // still end as 0.
    const std::pair<float, int> cases[] = {{0.375f, 38}, {0.125f, 12}, {1.0f, 100}, {0.0f, 0},
                                           {0.005f, 0},  {2.0f, 100},  {-1.0f, 0},  {nan, 0}};
    for (const auto& [progress, score] : cases)
        EXPECT_EQ(AnalyticEventManager::GetScore(progress), score) << progress;
}

TEST_F(AnalyticEventManagerTest, ProgressIsThePortalsLostShareEvenForHitPointsBeyondFloat) {
    EXPECT_EQ(AnalyticEventManager::GetProgress(62.5, 100), 0.375f);
    EXPECT_EQ(AnalyticEventManager::GetProgress(87.5, 100), 0.125f);
    EXPECT_EQ(AnalyticEventManager::GetProgress(0, 100), 1.0f);
    // Both numbers exceed the largest float, about 3.4e38, so the division has to happen in
    // double: (4e40 - 1e40) / 4e40 = 0.75. Narrowed first, they would be infinities and give NaN.
    // A maximum of 0, below, counts as fully lost.
    EXPECT_EQ(AnalyticEventManager::GetProgress(1e40, 4e40), 0.75f);
    EXPECT_EQ(AnalyticEventManager::GetProgress(5, 0), 1.0f);
}

TEST_F(AnalyticEventManagerTest, StartAndEndReportTheStageBeingPlayed) {
    // The save has to be on disk before Load, which fills the stage record that the progression id
    // comes from.
    Testing::WriteText(SaveFile(), R"({"v1_Mirefold.Kavo2.Meta.Savables.StageData":
        {"_currentStage": 4, "_currentSubStage": 2, "_attempts": {}}})");
    Engine::LogCapture quiet;  // the stage record logs the settings it lacks here
    Load();
    EXPECT_EQ(AnalyticEventManager::GetProgressionId(), "4_2");
    AnalyticEventManager::SendGameStartEvent();
    AnalyticEventManager::SendGameEndEvent(AnalyticEventManager::GetProgress(62.5, 100));
    const Strings lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"seq":1,"time":"2026-03-01T12:00:00","frame":0,"category":"progression",)"
                        R"("status":"start","progression":"4_2"})");
    EXPECT_EQ(lines[1], R"({"seq":2,"time":"2026-03-01T12:00:00","frame":0,"category":"progression",)"
                        R"("status":"complete","progression":"4_2","score":38})");
}

TEST_F(AnalyticEventManagerTest, WithoutAServiceReportsAreDropped) {
    AnalyticEventManager::SetService(nullptr);
    AnalyticEventManager::SendGameStartEvent();
    AnalyticEventManager::SendAdShowEvent(Engine::AdKind::Interstitial, "house", "endgame");
    // The fixture did construct a service on this folder, so the missing file also shows that
    // construction alone writes nothing.
    EXPECT_FALSE(std::filesystem::exists(dataFolder / Engine::LocalAnalyticsService::FileName));
    EXPECT_EQ(AnalyticEventManager::GetProgressionId(), "0_0") << "no stage record loaded";
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
