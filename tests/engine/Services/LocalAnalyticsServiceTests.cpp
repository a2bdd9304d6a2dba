/*
 * Sends events to the file-based analytics service and compares the lines it writes. The service
 * gets a folder and a clock function; here the clock is fixed, so whole lines can be compared as
 * text. Each test works in a temporary folder of its own, and the checks read the file while the
 * service still exists, so every event must have reached the file by the time its call returns.
 */
#include "engine/Core/Log.h"
#include "engine/Services/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Mirefold::Engine {
namespace {

namespace fs = std::filesystem;

class LocalAnalyticsServiceTest : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests do not see each other's files. It
    // is emptied first in case an earlier run was cut off before the destructor.
    LocalAnalyticsServiceTest() {
        Log::SetConsoleEnabled(false);
        folder = fs::temp_directory_path() /
                 ("kavo2_analytics_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~LocalAnalyticsServiceTest() override {
        fs::remove_all(folder);
        Log::SetConsoleEnabled(true);
    }
    static Serialization::LocalDateTime FixedTime() {
        using namespace std::chrono;
        // 1500 ms after noon is 12:00:01.5, while the expected lines say 12:00:01: the service
        // writes whole seconds.
        return Serialization::LocalDateTime{local_days{year{2026} / 3 / 1}} + hours{12} + milliseconds{1500};
    }
    std::string ReadFile() const {
        // Opened as binary so that line ends are compared as they are stored. A missing file gives
        // an empty text.
        std::ifstream file(folder / LocalAnalyticsService::FileName, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(LocalAnalyticsServiceTest, EveryEventIsOneJsonLineAppendedInOrder) {
    LocalAnalyticsService service(folder, FixedTime);
    service.SendProgressionEvent(ProgressionStatus::Start, "0_3");
    service.SendProgressionEvent(ProgressionStatus::Complete, "0_3", 38);
    service.SendDesignEvent("Shop:PackGranted:StarterPack");
    service.SendDesignEvent("Tuning:Value", 2.5);
    service.SendAdEvent(AdAction::Show, AdKind::RewardedVideo, "house", "Energy");
    service.SendAdEvent(AdAction::Show, AdKind::Interstitial, "house", "endgame");
    // The parts that every line shares. Only the sequence number between them changes, counting up
    // from 1, and the frame stays 0 because no engine runs here.
    const std::string head = R"({"seq":)";
    const std::string time = R"(,"time":"2026-03-01T12:00:01","frame":0,)";
    // Optional numbers appear only when given: the start event has no score and the first design
    // event has no value.
    EXPECT_EQ(
        ReadFile(),
        head + "1" + time +
            R"("category":"progression","status":"start","progression":"0_3"})"
            "\n" +
            head + "2" + time +
            R"("category":"progression","status":"complete","progression":"0_3","score":38})"
            "\n" +
            head + "3" + time +
            R"("category":"design","event":"Shop:PackGranted:StarterPack"})"
            "\n" +
            head + "4" + time +
            R"("category":"design","event":"Tuning:Value","value":2.5})"
            "\n" +
            head + "5" + time +
            R"("category":"ad","action":"show","kind":"rewarded_video","network":"house","placement":"Energy"})"
            "\n" +
            head + "6" + time +
            R"("category":"ad","action":"show","kind":"interstitial","network":"house","placement":"endgame"})"
            "\n");
    EXPECT_EQ(service.GetWrittenCount(), 6u);
}

TEST_F(LocalAnalyticsServiceTest, TextIsEscapedSoEveryLineStaysOneJsonObject) {
    LocalAnalyticsService service(folder, FixedTime);
    // The arguments hold a real quote, line break and backslash; the raw text below holds their
    // escaped forms.
    service.SendAdEvent(AdAction::Show, AdKind::RewardedVideo, "ho\"use", "line\nbreak\\");
    const std::string text = ReadFile();
    EXPECT_NE(text.find(R"("network":"ho\"use","placement":"line\nbreak\\"})"), std::string::npos) << text;
    // The one line break counted is the end of the line itself, so the break inside the placement
    // was escaped.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(LocalAnalyticsServiceTest, AFileWrittenBeforeIsAppendedTo) {
    { std::ofstream(folder / LocalAnalyticsService::FileName) << "{\"earlier\":true}\n"; }
    LocalAnalyticsService service(folder, FixedTime);
    service.SendProgressionEvent(ProgressionStatus::Start, "1_0");
    const std::string text = ReadFile();
    // Searching backwards from position 0 matches only at the very start, so the old line must
    // come first. The new line has number 1: the sequence counts this service's events, not the
    // lines in the file.
    EXPECT_EQ(text.rfind("{\"earlier\":true}\n{\"seq\":1,", 0), 0u) << text;
}

TEST_F(LocalAnalyticsServiceTest, AFailedWriteIsLoggedOnceAndNeverStopsTheGame) {
    LogCapture log;
    // The fixture creates only the outer folder, so the file cannot be opened in this one.
    LocalAnalyticsService service(folder / "missing" / "folder", FixedTime);
    for (int i = 0; i < 3; ++i) service.SendProgressionEvent(ProgressionStatus::Start, "0_0");
    // Three failed events, one log entry: a lasting fault does not fill the log.
    EXPECT_EQ(log.GetErrors().size(), 1u);
    EXPECT_EQ(service.GetWrittenCount(), 0u);

    fs::create_directories(folder / "missing" / "folder");
    // The same service object tries again on the next event and needs no restart. The three failed
    // events are not made up for, so the count is 1.
    service.SendProgressionEvent(ProgressionStatus::Start, "0_0");
    EXPECT_EQ(service.GetWrittenCount(), 1u) << "writing resumes once the folder is there";
}

}  // namespace
}  // namespace Mirefold::Engine
