/*
 * Checks that the remote config service reads one JSON file in Start and tells apart three
 * outcomes: no usable source, a source that is ready, and a source that never arrives. The fixture
 * gives a test its own temporary folder, and Write puts the text there and returns the path for
 * the service's constructor. Listeners are registered between construction and Start, because the
 * notice comes during Start. Where errors are counted, a LogCapture is created before the service
 * so that it is in place when the file is read.
 */
#include "engine/Core/Log.h"
#include "engine/Services/LocalRemoteConfigService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Mirefold::Engine {
namespace {

namespace fs = std::filesystem;

class LocalRemoteConfigServiceTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests of one run from overwriting or deleting each other's folder;
        // the seed alone would be the same for all of them.
        _dir = fs::temp_directory_path() /
               ("kavo2_remote_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Write(const std::string& text) {
        const fs::path file = _dir / "remote_config.json";
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before a service opens the path.
        std::ofstream(file) << text;
        return file;
    }

    fs::path _dir;
};

TEST_F(LocalRemoteConfigServiceTests, AMissingFileIsNoSourceAndNeverReady) {
    LocalRemoteConfigService service(_dir / "absent.json");
    service.Start();
    EXPECT_FALSE(service.HasRemoteConfigSource());
    EXPECT_FALSE(service.IsRemoteConfigReady());
    EXPECT_EQ(service.GetString("StatSettings", "fallback"), "fallback");
}

TEST_F(LocalRemoteConfigServiceTests, AMalformedFileIsLoggedAndIsNoSource) {
    LogCapture log;
    LocalRemoteConfigService service(Write("{\"StatSettings\": "));
    service.Start();
    EXPECT_FALSE(service.HasRemoteConfigSource());
    EXPECT_FALSE(service.IsRemoteConfigReady());
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("remote_config.json"), std::string::npos);
}

TEST_F(LocalRemoteConfigServiceTests, ANumberNoDoubleHoldsOrDeepNestingIsLoggedAndIsNoSource) {
    // 1e400 is beyond the largest double, about 1.8e308, and the last text nests 100000 arrays,
    // enough to exhaust the stack of a parser that recurses without a limit. Each must end like
    // malformed text, with one error and no source.
    for (const std::string& text :
         {std::string(R"({"StatSettings": {"basePower": 1e400}})"),
          std::string(R"({"StatSettings": -1e400})"),
          "{\"StatSettings\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        LogCapture log;
        LocalRemoteConfigService service(Write(text));
        service.Start();
        EXPECT_FALSE(service.HasRemoteConfigSource()) << text.substr(0, 40);
        EXPECT_FALSE(service.IsRemoteConfigReady());
        ASSERT_EQ(log.GetErrors().size(), 1u);
        EXPECT_NE(log.GetErrors()[0].find("remote_config.json"), std::string::npos) << log.GetErrors()[0];
    }
}

TEST_F(LocalRemoteConfigServiceTests, AFileThatIsNotAnObjectIsNoSource) {
    LogCapture log;
    LocalRemoteConfigService service(Write("[1, 2]"));
    service.Start();
    EXPECT_FALSE(service.HasRemoteConfigSource());
    EXPECT_EQ(log.GetErrors().size(), 1u);
}

TEST_F(LocalRemoteConfigServiceTests, ServesStringsAsTheyStandAndOtherValuesAsTheirJson) {
    LocalRemoteConfigService service(
        Write(R"({"StatSettings": "{\"basePower\": 3}", "EnergySettings": {"energyCap": 40}, "Count": 5})"));
    int notices = 0;
    service.AddUpdateListener([&] { ++notices; });
    EXPECT_FALSE(service.IsRemoteConfigReady()) << "nothing is read before Start";
    service.Start();
    EXPECT_TRUE(service.IsRemoteConfigReady());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(service.GetString("StatSettings", ""), "{\"basePower\": 3}");
    // The object is written out again without spaces, whereas the string value above keeps the
    // space after its colon.
    EXPECT_EQ(service.GetString("EnergySettings", ""), "{\"energyCap\":40}");
    EXPECT_EQ(service.GetString("Count", ""), "5");
    EXPECT_EQ(service.GetString("Missing", "default"), "default");
}

TEST_F(LocalRemoteConfigServiceTests, ARemovedListenerIsNotCalled) {
    LocalRemoteConfigService service(Write("{}"));
    int notices = 0;
    const int id = service.AddUpdateListener([&] { ++notices; });
    service.RemoveUpdateListener(id);
    service.Start();
    EXPECT_EQ(notices, 0);
}

TEST_F(LocalRemoteConfigServiceTests, OfflineTheFileIsASourceThatNeverArrives) {
    // With true as the second argument the source exists but is not ready after Start, so callers
    // can tell "not arrived" from "no source".
    LocalRemoteConfigService service(Write(R"({"StatSettings": "{}"})"), true);
    service.Start();
    EXPECT_TRUE(service.HasRemoteConfigSource());
    EXPECT_FALSE(service.IsRemoteConfigReady());
}

TEST(LocalRemoteConfigService, TheCommandLineFileWinsOverTheDataFolder) {
    // The test creates neither file: the choice follows from the arguments alone, and the fixed
    // file name is added only to the data folder.
    EXPECT_EQ(LocalRemoteConfigService::ChooseFile(fs::path("/tmp/mine.json"), "/data"),
              fs::path("/tmp/mine.json"));
    EXPECT_EQ(LocalRemoteConfigService::ChooseFile(std::nullopt, "/data"),
              fs::path("/data/remote_config.json"));
}

}  // namespace
}  // namespace Mirefold::Engine
