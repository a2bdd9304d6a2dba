// The one start-up, and the game's state that lives on the engine context it starts.

#include "App/Boot.h"
#include "App/HeadlessGame.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Objective/ObjectiveEventTracker.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "Utility/Language.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Platform/DesktopControls.h"
#include "engine/Platform/HeadlessBackend.h"
#include "engine/Services/LocalAnalyticsService.h"
#include "engine/UI/UIPath.h"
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

// Relative to the content folder and without ".json": the two-thread test below writes
// RemoteConfigSettings/StatSettings.json and loads it by this path.
constexpr const char* BootStatsPath = "RemoteConfigSettings/StatSettings";

// Gives a new, empty folder whose name joins the running test's name and the given one, so two
// tests, or two folders of one test, do not meet. Call it from the body of a test: outside one,
// GoogleTest has no current test and returns null here.
fs::path MakeFolder(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder =
        fs::temp_directory_path() / ("kavo2_boot_" + std::string(test->name()) + "_" + name);
    // What an aborted earlier run left under the same name goes first, or an old save or events
    // file would count as this run's.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Starts the whole headless game on the source content with a tuning file in the data folder. It
// then checks both ends of the start-up: the tuned value is what the manager loads, and the start
// of the run is found in the analytics file.
TEST(Boot, TheHeadlessGameStartsAsALaunchDoesWithTheRemoteConfigurationAndAnalytics) {
    Engine::Log::SetConsoleEnabled(false);
    const fs::path data = MakeFolder("data");
    // The outer key is the record type and the inner one its field, so only basePower is given a
    // value here.
    Testing::WriteText(data / "remote_config.json", R"({"StatSettings": {"basePower": 77}})");
    {
        // The game lives in a block of its own, so it is destroyed before its events file is read
        // below.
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

/// A window whose full-screen mode can be changed: the headless platform otherwise.
class TestWindow final : public Engine::Backend {
public:
    // The inner backend does the drawing, input and audio; this class answers for itself only on
    // what concerns the window.
    TestWindow() : _inner(Options()) {}
    // Answers false although the inner backend was made headless, so the engine sees a window
    // here.
    bool IsHeadless() const override { return false; }
    void PollEvents(Engine::InputState& input, std::vector<Engine::PlatformEvent>& events) override {
        _inner.PollEvents(input, events);
    }
    void Render(const Engine::DrawList& list, const Engine::Camera& camera) override {
        _inner.Render(list, camera);
    }
    bool WantsFrame() const override { return _inner.WantsFrame(); }
    void Present() override {}
    void RequestScreenshot(std::string path) override { _inner.RequestScreenshot(std::move(path)); }
    bool WasScreenshotSaved() const override { return _inner.WasScreenshotSaved(); }
    int GetWidth() const override { return _inner.GetWidth(); }
    int GetHeight() const override { return _inner.GetHeight(); }
    float GetDpiScale() const override { return 1; }
    float GetDpi() const override { return 96; }
    int GetRefreshRate() const override { return 60; }
    // Just keeps the flag. The tests read it back through IsFullscreen to see whether a launch
    // really asked the window to change.
    void SetFullscreen(bool fullscreen) override { _fullscreen = fullscreen; }
    bool IsFullscreen() const override { return _fullscreen; }
    std::string GetRendererName() const override { return "test window"; }
    std::unique_ptr<Engine::AudioBackend> CreateAudioBackend() override {
        return _inner.CreateAudioBackend();
    }

private:
    // Static because it runs while _inner is being constructed, before the rest of the object
    // exists.
    static Engine::BackendOptions Options() {
        Engine::BackendOptions options;
        options.headless = true;
        return options;
    }
    Engine::HeadlessBackend _inner;
    bool _fullscreen = false;
};

/// The shipped content with a second table of texts, "zz", a copy of the English one.
fs::path ContentWithTwoLanguages(const fs::path& folder) {
    // The target folder itself need not exist, but its parent must: the callers pass a "content"
    // folder inside one from MakeFolder.
    fs::copy(KAVO2_SOURCE_CONTENT_DIR, folder, fs::copy_options::recursive);
    // Copying throws if zz.json is already there, so the shipped content must not have a table of
    // that name.
    fs::copy_file(folder / "Localization" / "en.json", folder / "Localization" / "zz.json");
    return folder;
}

// Two launches share one data folder. The first changes the display and the language by clicking
// through the settings and quits; the second has a new window and a new game, so what it shows of
// those choices must come from the save.
TEST(Boot, TheWindowAndLanguageChosenInTheSettingsComeBackAtTheNextLaunch) {
    Engine::Log::SetConsoleEnabled(false);
    // The copy sits one level below the made folder, which is why the clean-up removes
    // content.parent_path().
    const fs::path content = ContentWithTwoLanguages(MakeFolder("content") / "content");
    const fs::path data = MakeFolder("data");
    // The game is given a pointer to the window, so the window must outlive it. Both blocks below
    // declare the window first, and locals are destroyed in reverse order.
    const auto launch = [&](TestWindow& window) {
        return std::make_unique<HeadlessGame>(HeadlessGame::Settings{
            .contentFolder = content,
            .dataFolder = data,
            .booted =
                [&window] { Engine::Engine::Current().GetSystem<Engine::DesktopControls>().Attach(&window); },
            .prepare =
                [] {
                    // The clicks below work on the menu's top bar, so the initial tutorial is
                    // marked as done before the game goes on.
                    SaveLoadManager::GetSavable<Meta::Savables::TutorialData>()->CompleteTutorial(
                        Enums::TutorialType::Initial);
                },
            .rethrowExceptions = true});
    };
    {
        TestWindow window;
        auto game = launch(window);
        EXPECT_EQ(Utilities::Language::GetLanguage(), "en");
        game->RunFrames(90);  // the menu's own fade-in
        // ClickByPath returns an empty string when the click was taken and the reason when it was
        // not, so comparing with "" prints that reason on a failure. The 30 frames after it let
        // the interface react before the next click.
        const auto click = [&](const std::string& path) {
            EXPECT_EQ(Engine::UI::ClickByPath(path), "") << path;
            game->RunFrames(30);
        };
        const std::string panel = "PopupCanvas/Popups/SettingsPopup/Content/Frame/";
        click("PopupCanvas/TopBar/Settings");
        click(panel + "Display/Choice");
        click(panel + "Language/Choice");
        // One click on each choice is enough: the window began windowed, and with two tables of
        // texts the language after "en" is "zz".
        EXPECT_TRUE(window.IsFullscreen());
        EXPECT_EQ(Utilities::Language::GetLanguage(), "zz");
        game->GetEngine().NotifyApplicationQuit();  // the records are written as the game quits
    }
    // Back to English between the launches, so the second cannot pass on a language left set by
    // the first.
    Utilities::Language::SetLanguage("en", content / "Localization");
    {
        TestWindow window;
        auto game = launch(window);
        const auto* settings = SaveLoadManager::GetSavable<Meta::Savables::SettingsData>();
        ASSERT_NE(settings, nullptr);
        // The record and its effect are checked apart: first that the choices were saved, then
        // that the window and the texts follow them.
        EXPECT_TRUE(settings->IsFullscreen());
        EXPECT_EQ(settings->GetLanguage(), "zz");
        EXPECT_TRUE(window.IsFullscreen()) << "the second launch opened full screen";
        EXPECT_EQ(Utilities::Language::GetLanguage(), "zz") << "and in the chosen language";
    }
    Utilities::Language::SetLanguage("en", content / "Localization");
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
    Engine::Log::SetConsoleEnabled(true);
}

// Runs the same save twice, once ignoring its choices and once using them. The save asks for full
// screen and "zz", so the first pass must stay windowed and in "en" and the second must take both.
TEST(Boot, ALaunchThatNamesItsLanguageAndDisplayKeepsThemOverTheSavedOnes) {
    Engine::Log::SetConsoleEnabled(false);
    const fs::path content = ContentWithTwoLanguages(MakeFolder("content") / "content");
    const fs::path data = MakeFolder("data");
    // The save is written by hand instead of by a first launch. Its key is "v1_" followed by the
    // full name of the record's type, and the fields carry their leading underscore.
    Testing::WriteText(
        data / "kavo2_save_v1.json",
        R"({"v1_Mirefold.Kavo2.Meta.Savables.SettingsData": {"_fullscreen": true, "_language": "zz"}})");
    // The pass that ignores the save goes first, while the language is still English; the other
    // pass leaves it at "zz".
    for (const bool useSaved : {false, true}) {
        TestWindow window;
        Engine::Engine engine;
        // Attached before the boot steps, as ApplySavedChoices can switch only a window the
        // controls already know.
        engine.GetSystem<Engine::DesktopControls>().Attach(&window);
        BootSettings settings;
        settings.contentFolder = content;
        settings.dataFolder = data;
        settings.analytics = false;
        settings.useSavedLanguage = useSaved;
        settings.useSavedDisplay = useSaved;
        Boot boot(settings);
        // The steps of a launch, called by hand and in order: the choices come out of the save, so
        // LoadSave has to precede ApplySavedChoices.
        boot.StartScenes({});
        boot.LoadSave();
        boot.ApplySavedChoices();
        EXPECT_EQ(Utilities::Language::GetLanguage(), useSaved ? "zz" : "en") << useSaved;
        EXPECT_EQ(window.IsFullscreen(), useSaved);
    }
    Utilities::Language::SetLanguage("en", content / "Localization");
    fs::remove_all(content.parent_path());
    fs::remove_all(data);
    Engine::Log::SetConsoleEnabled(true);
}

// A bad language is stopped at two points. One that is not a language code is dropped while the
// save loads; one that looks like a code but has no table is found out only when the choices are
// applied.
TEST(Boot, ASavedLanguageWithoutTextsOrThatIsAPathIsRefusedAndTheLaunchsStays) {
    Engine::Log::SetConsoleEnabled(false);
    const fs::path data = MakeFolder("data");
    Testing::WriteText(data / "kavo2_save_v1.json",
                       R"({"v1_Mirefold.Kavo2.Meta.Savables.SettingsData": {"_language": "../../en"}})");
    {
        Engine::Engine engine;
        // Captures the log from before the boot on, so the refusals can be counted: one for each
        // bad value.
        Engine::LogCapture log;
        BootSettings settings;
        settings.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
        settings.dataFolder = data;
        settings.analytics = false;
        Boot boot(settings);
        boot.StartScenes({});
        boot.LoadSave();
        EXPECT_EQ(SaveLoadManager::GetSavable<Meta::Savables::SettingsData>()->GetLanguage(), "");
        EXPECT_EQ(log.Count("is not a language code"), 1);
        // Set straight on the loaded record, since the value from the file is already gone. "xx"
        // has the form of a code, so this reaches the second check.
        SaveLoadManager::GetSavable<Meta::Savables::SettingsData>()->SetLanguage("xx");
        boot.ApplySavedChoices();
        EXPECT_EQ(Utilities::Language::GetLanguage(), "en");
        EXPECT_EQ(log.Count("has no texts"), 1);
    }
    fs::remove_all(data);
    Engine::Log::SetConsoleEnabled(true);
}

// Constructing Boot is all this start-up does: no scenes are started and no save is loaded. The
// record types must be registered and the content loadable from that alone.
TEST(Boot, TheBalancingToolsStartUpReadsNoDataFolderAndReportsNothing) {
    Engine::Engine engine;
    BootSettings tool;
    tool.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
    tool.dataFolder = MakeFolder("player");
    // The same tuning that the first test sees applied, put there so that reading the data folder
    // by mistake would show as 77.
    Testing::WriteText(tool.dataFolder / "remote_config.json", R"({"StatSettings": {"basePower": 77}})");
    tool.remoteConfigFromDataFolder = false;
    tool.analytics = false;
    const Boot boot(tool);
    EXPECT_FALSE(boot.IsRemoteConfigApplied());
    EXPECT_EQ(Meta::AnalyticEventManager::GetService(), nullptr);
    EXPECT_TRUE(ResourceManager::IsRecordTypeRegistered("StatSettings"));
    ASSERT_NE(ResourceManager::Load<StatSettings>(BootStatsPath), nullptr);
    // Compared with 77 and not with the shipped number, so that retuning the content does not
    // break the test.
    EXPECT_NE(ResourceManager::Load<StatSettings>(BootStatsPath)->basePower, 77)
        << "the player's tuning is not read";
    fs::remove_all(boot.GetDataFolder());
}

// Fills the tables, the save, the receiver, the service and the talent contribution under one
// engine, destroys it, and expects a second engine to start without them.
TEST(EngineContextState, ANewContextStartsWithNoneOfTheTablesOfTheLastOne) {
    const fs::path data = MakeFolder("data");
    Engine::Log::SetConsoleEnabled(false);
    {
        // The block ends the first engine before the fresh one is made, so the two contexts do not
        // overlap.
        Engine::Engine engine;
        Testing::TemporaryContent content;
        content.Write(BootStatsPath, R"({"$type": "StatSettings", "basePower": 4})");
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        ASSERT_NE(ResourceManager::Load<StatSettings>(BootStatsPath), nullptr);
        SaveLoadManager::Initialize(data);
        Meta::Objective::ObjectiveEventTracker::Install();
        Meta::AnalyticEventManager::SetService(std::make_shared<Engine::LocalAnalyticsService>(data));
        // These must hold first: if the state had not been set up, finding none of it in the fresh
        // context would prove nothing.
        ASSERT_TRUE(SaveLoadManager::IsInitialized());
        ASSERT_TRUE(Meta::Objective::ObjectiveReport::HasReceiver());
        ASSERT_NE(Meta::AnalyticEventManager::GetService(), nullptr);
        ASSERT_NE(Meta::MetaManager::GetTalentContribution(), nullptr);
    }
    Engine::Engine fresh;
    EXPECT_FALSE(ResourceManager::IsRecordTypeRegistered("StatSettings"));
    EXPECT_FALSE(SaveLoadManager::IsInitialized());
    EXPECT_TRUE(SaveLoadManager::GetKeys().empty());
    // Without Initialize on this context there is no record to hand out, so the result is null and
    // not an empty record.
    EXPECT_EQ(SaveLoadManager::GetSavable<Meta::Savables::EconomyData>(), nullptr);
    EXPECT_FALSE(Meta::Objective::ObjectiveReport::HasReceiver());
    EXPECT_EQ(Meta::MetaManager::GetTalentContribution(), nullptr);
    EXPECT_EQ(Meta::AnalyticEventManager::GetService(), nullptr);
    Engine::Log::SetConsoleEnabled(true);
    fs::remove_all(data);
}

// Each thread has its own engine, content and data folder, and both run the same code. If the two
// shared their settings or records, a base power or a gold total would come out wrong.
TEST(EngineContextState, GamesOnTwoThreadsAtOnceKeepTheirOwnSettingsAndRecords) {
    // Both figures start at 0, which is none of the expected values, so a thread that wrote
    // nothing fails the test.
    struct Outcome {
        double basePower = 0;
        double gold = 0;
    };
    // Captures nothing: all that a thread uses comes in as an argument, and its results go out
    // through its own Outcome.
    auto play = [](const fs::path& content, const fs::path& data, double gold, Outcome& outcome) {
        Engine::Engine engine;
        Boot::PrepareResources(content);
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        SaveLoadManager::Initialize(data);
        auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
        // Many small gains give the threads time to overlap. From an empty balance, 200 gains of 1
        // make 200 and 200 gains of 3 make 600.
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
    // The console is switched off before the threads start and on again after both have joined, so
    // neither runs while it changes.
    Engine::Log::SetConsoleEnabled(false);
    // A thread copies its arguments, so std::ref is needed for the results to reach a and b. They
    // are read only after the joins.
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
