// The one start-up, and the game's state that lives on the engine context it starts.

#include "App/Boot.h"
#include "App/HeadlessGame.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Objective/ObjectiveEventTracker.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "game/Meta/ContentFolder.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Mirefold::Kavo2::App {
namespace {

namespace fs = std::filesystem;
using Meta::ResourceManager;
using Meta::SaveLoadManager;
using RemoteSettings::StatSettings;

constexpr const char* BootStatsPath = "RemoteConfigSettings/StatSettings";

fs::path MakeFolder(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder =
        fs::temp_directory_path() / ("kavo2_boot_" + std::string(test->name()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(Boot, TheHeadlessGameStartsAsALaunchDoesWithTheRemoteConfigurationAndAnalytics) {
    Engine::Log::SetConsoleEnabled(false);
    const fs::path data = MakeFolder("data");
    Testing::WriteText(data / "remote_config.json", R"({"StatSettings": {"basePower": 77}})");
    {
        HeadlessGame game({.contentFolder = KAVO2_SOURCE_CONTENT_DIR,
                           .dataFolder = data,
                           .run = {.start = Scenes::RunOptions::Start::Run, .bot = true}});
        EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(BootStatsPath)->basePower, 77);
        EXPECT_NE(Meta::AnalyticEventManager::GetService(), nullptr);
        game.RunFrames(10);
    }
    const std::string events = Testing::ReadText(data / "analytics_events.jsonl");
    EXPECT_NE(events.find(R"("status":"start")"), std::string::npos)
        << "the run's start was reported: " << events;
    fs::remove_all(data);
    Engine::Log::SetConsoleEnabled(true);
}

TEST(Boot, TheBalancingToolsStartUpReadsNoDataFolderAndReportsNothing) {
    Engine::Engine engine;
    BootSettings tool;
    tool.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
    tool.dataFolder = MakeFolder("player");
    Testing::WriteText(tool.dataFolder / "remote_config.json", R"({"StatSettings": {"basePower": 77}})");
    tool.remoteConfigFromDataFolder = false;
    tool.analytics = false;
    const Boot boot(tool);
    EXPECT_FALSE(boot.IsRemoteConfigApplied());
    EXPECT_EQ(Meta::AnalyticEventManager::GetService(), nullptr);
    EXPECT_TRUE(ResourceManager::IsRecordTypeRegistered("StatSettings"));
    ASSERT_NE(ResourceManager::Load<StatSettings>(BootStatsPath), nullptr);
    EXPECT_NE(ResourceManager::Load<StatSettings>(BootStatsPath)->basePower, 77)
        << "the player's tuning is not read";
    fs::remove_all(boot.GetDataFolder());
}

TEST(EngineContextState, ANewContextStartsWithNoneOfTheTablesOfTheLastOne) {
    const fs::path data = MakeFolder("data");
    Engine::Log::SetConsoleEnabled(false);
    {
        Engine::Engine engine;
        Testing::TemporaryContent content;
        content.Write(BootStatsPath, R"({"$type": "StatSettings", "basePower": 4})");
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        ASSERT_NE(ResourceManager::Load<StatSettings>(BootStatsPath), nullptr);
        SaveLoadManager::Initialize(data);
        Meta::Objective::ObjectiveEventTracker::Install();
        Meta::AnalyticEventManager::SetService(std::make_shared<Engine::LocalAnalyticsService>(data));
        ASSERT_TRUE(SaveLoadManager::IsInitialized());
        ASSERT_TRUE(Meta::Objective::ObjectiveReport::HasReceiver());
        ASSERT_NE(Meta::AnalyticEventManager::GetService(), nullptr);
        ASSERT_NE(Meta::MetaManager::GetTalentContribution(), nullptr);
    }
    Engine::Engine fresh;
    EXPECT_FALSE(ResourceManager::IsRecordTypeRegistered("StatSettings"));
    EXPECT_FALSE(SaveLoadManager::IsInitialized());
    EXPECT_TRUE(SaveLoadManager::GetKeys().empty());
    EXPECT_EQ(SaveLoadManager::GetSavable<Meta::Savables::EconomyData>(), nullptr);
    EXPECT_FALSE(Meta::Objective::ObjectiveReport::HasReceiver());
    EXPECT_EQ(Meta::MetaManager::GetTalentContribution(), nullptr);
    EXPECT_EQ(Meta::AnalyticEventManager::GetService(), nullptr);
    Engine::Log::SetConsoleEnabled(true);
    fs::remove_all(data);
}

TEST(EngineContextState, GamesOnTwoThreadsAtOnceKeepTheirOwnSettingsAndRecords) {
    struct Outcome {
        double basePower = 0;
        double gold = 0;
    };
    auto play = [](const fs::path& content, const fs::path& data, double gold, Outcome& outcome) {
        Engine::Engine engine;
        Boot::PrepareResources(content);
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        SaveLoadManager::Initialize(data);
        auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
        for (int i = 0; i < 200; ++i) economy->Gain("CURRENCY_GOLD", gold, false);
        outcome.basePower = ResourceManager::Load<StatSettings>(BootStatsPath)->basePower;
        outcome.gold = economy->GetBalance("CURRENCY_GOLD");
    };
    const fs::path contentA = MakeFolder("contentA"), contentB = MakeFolder("contentB");
    const fs::path dataA = MakeFolder("dataA"), dataB = MakeFolder("dataB");
    fs::create_directories(contentA / "RemoteConfigSettings");
    fs::create_directories(contentB / "RemoteConfigSettings");
    Testing::WriteText(contentA / "RemoteConfigSettings/StatSettings.json",
                       R"({"$type": "StatSettings", "basePower": 4})");
    Testing::WriteText(contentB / "RemoteConfigSettings/StatSettings.json",
                       R"({"$type": "StatSettings", "basePower": 9})");
    Outcome a, b;
    Engine::Log::SetConsoleEnabled(false);
    std::thread first(play, contentA, dataA, 1.0, std::ref(a));
    std::thread second(play, contentB, dataB, 3.0, std::ref(b));
    first.join();
    second.join();
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_DOUBLE_EQ(a.basePower, 4);
    EXPECT_DOUBLE_EQ(b.basePower, 9);
    EXPECT_DOUBLE_EQ(a.gold, 200);
    EXPECT_DOUBLE_EQ(b.gold, 600);
    for (const auto& folder : {contentA, contentB, dataA, dataB}) fs::remove_all(folder);
}

}  // namespace
}  // namespace Mirefold::Kavo2::App
