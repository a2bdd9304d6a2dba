// The application's flow from launch to the menu and between the menu and runs, on the whole game
// (headless, the shipped content, a fresh save per test).

#include "App/HeadlessGame.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/Ads/AdManager.h"
#include "Meta/MetaManager.h"
#include "Meta/PlatformServices.h"
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/Handler.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "SFX/SfxManager.h"
#include "Scenes/RunDirector.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Popups/EndGamePopup.h"
#include "UI/UIManager.h"
#include "Utility/DateTime.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/AdNetwork.h"
#include "engine/Services/OnlineServices.h"
#include "engine/Services/Reachability.h"
#include "engine/Services/RemoteConfigService.h"
#include "game/Gameplay/EventLog.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

namespace fs = std::filesystem;
using Enums::GameState;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Scenes::RunOptions;
using Testing::EventLog;

constexpr std::string_view Energy = "CURRENCY_ENERGY";
// Not a real event but a marker that the fake network writes into the same log, so that its place
// among the notifications can be compared by index.
constexpr std::string_view InterstitialOffer = "(interstitial offered)";

/// Started at once, never ready with an interstitial; notes in the log each time one is asked for.
class RecordingAdNetwork final : public Engine::AdNetwork {
public:
    explicit RecordingAdNetwork(EventLog& log) : _log(log) {}
    std::string GetNetworkName() const override { return "Recording"; }
    void StartAdQualityMonitor(std::string_view) override {}
    void Start(std::string_view) override { _started = true; }
    void SetPauseGameWhileShowing(bool) override {}
    void SetTrackNetworkState(bool) override {}
    void SetApplicationPaused(bool) override {}
    // Reports back only if Start came first. The listener is not kept, because this network has
    // nothing to tell it later.
    void SetListener(Engine::AdNetworkListener* listener) override {
        if (listener && _started) listener->OnNetworkInitialized();
    }
    bool IsRewardedAvailable() const override { return false; }
    void ShowRewarded(std::string_view) override {}
    void LoadInterstitial() override {}
    // Being asked whether an advert is ready counts as the offer. Answering no means that no
    // advert opens, so the flow goes straight on.
    bool IsInterstitialReady() const override {
        _log.OnNotify(InterstitialOffer, "[]");
        return false;
    }
    void ShowInterstitial(std::string_view) override {}

private:
    // The log is borrowed and must outlive the network. Flow ensures this by declaring its log
    // before its network.
    EventLog& _log;
    bool _started = false;
};

/// Has a source, and nothing ever arrives from it.
class SilentRemoteConfig final : public Engine::RemoteConfigService {
public:
    // Not ready, yet with a source: this pair makes start-up believe that settings may still
    // arrive, so it waits for them.
    bool IsRemoteConfigReady() const override { return false; }
    bool HasRemoteConfigSource() const override { return true; }
    int AddUpdateListener(UpdateListener) override { return 1; }
    void RemoveUpdateListener(int) override {}
    std::string GetString(std::string_view, std::string_view fallback) const override {
        return std::string(fallback);
    }
};

/// Its start-up throws.
class ThrowingOnlineServices final : public Engine::OnlineServices {
public:
    void Initialize(const InitializationOptions&, Completion) override {
        throw std::runtime_error("the platform is broken");
    }
    bool IsInitialized() const override { return false; }
    const std::string& GetEnvironmentName() const override { return _name; }

private:
    std::string _name;
};

// Needs the save to be loaded, so it is passed as a Flow's `prepare` step. Without it a fresh save
// starts its first run at once instead of stopping in the menu.
void CompleteFirstLesson() {
    auto* tutorials = SaveLoadManager::GetSavable<Savables::TutorialData>();
    ASSERT_NE(tutorials, nullptr);
    tutorials->CompleteTutorial(Enums::TutorialType::Initial);
}

// This and the two helpers below look the record up anew on each call and dereference it
// unchecked, so they may be used only while a save is loaded.
Savables::EconomyData& Economy() {
    return *SaveLoadManager::GetSavable<Savables::EconomyData>();
}
Savables::StageData& Stages() {
    return *SaveLoadManager::GetSavable<Savables::StageData>();
}
Savables::EnergyData& EnergyRecord() {
    return *SaveLoadManager::GetSavable<Savables::EnergyData>();
}

/// How a `Flow` launches.
struct FlowSetup {
    RunOptions run{};
    bool offline = false;
    /// Before the loading scene wakes.
    std::function<void()> booted{};
    /// Before the first frame, with the loading scene's services up.
    std::function<void()> started{};
    /// With the save loaded, before the main scene is built.
    std::function<void()> prepare{};
    /// Written as the data folder's remote configuration.
    std::string remoteConfig{};
};

/// The game from its launch, every notification recorded from before the first frame.
class Flow {
public:
    // The launch happens inside this constructor: when it returns, the game is already in its
    // first run or in the menu. Anything that must act earlier has to go in through the setup's
    // callbacks.
    explicit Flow(FlowSetup setup = {}) : _folder(MakeFolder()), _ads(log) {
        Engine::Log::SetConsoleEnabled(false);
        // Written before the game is created, so that the file is in place when the launch looks
        // for remote settings.
        if (!setup.remoteConfig.empty())
            Testing::WriteText(_folder / "remote_config.json", setup.remoteConfig);
        // Must come before the game is built, so that its advert service starts on the recording
        // network.
        AdManager::UseNetwork(&_ads);
        _game = std::make_unique<App::HeadlessGame>(App::HeadlessGame::Settings{
            .contentFolder = KAVO2_SOURCE_CONTENT_DIR,
            .dataFolder = _folder,
            .run = setup.run,
            .offline = setup.offline,
            .booted = setup.booted,
            .started =
                [this, started = setup.started] {
                    // The observer service does not exist until the loading scene has been built,
                    // so this is the earliest hook for the recorder. It is attached before the
                    // test's own callback, so that notifications caused by that callback are
                    // recorded too.
                    ObserverService::instance->SetTracer(recorder);
                    if (started) started();
                },
            .prepare = setup.prepare,
            .rethrowExceptions = true,
        });
    }
    ~Flow() {
        // The service may already be gone, hence the check.
        if (auto* bus = ObserverService::instance.Get()) bus->SetTracer(nullptr);
        // The game goes first, while the network and the data folder it uses still exist. The
        // remaining steps undo process-wide settings that would otherwise carry over into the next
        // test.
        _game.reset();
        AdManager::UseNetwork(nullptr);
        Engine::Reachability::SetOffline(false);
        fs::remove_all(_folder);
        Engine::Log::SetConsoleEnabled(true);
    }
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    MetaManager& Meta() const { return *MetaManager::instance; }
    MetaState State() const { return Meta().GetState(); }
    Gameplay::GameManager& Game() const { return *Gameplay::GameManager::instance; }
    ObserverService& Bus() const { return *ObserverService::instance; }
    const fs::path& Folder() const { return _folder; }

    // The default limit of 900 frames is 15 seconds of game time at 60 frames a second. The result
    // tells whether the condition was met, so callers should assert it.
    bool RunUntil(const std::function<bool()>& done, int frames = 900) {
        return _game->RunUntil(done, frames);
    }
    void RunFrames(int count) { _game->RunFrames(count); }
    bool RunUntilState(MetaState state, int frames = 900) {
        return RunUntil([&] { return State() == state; }, frames);
    }

    /// The application's states as announced, and the run kinds, in order.
    std::vector<std::string> Flowed() const {
        // State events lose their common prefix, so the one for Preload is listed as "Preload".
        // The run kind keeps its arguments: "[false]" stands for a regular run and "[true]" for a
        // trial.
        std::vector<std::string> flowed;
        for (const auto& entry : log.entries) {
            if (entry.identifier.starts_with(ObserverEvent::OnMetaStateBegin::Prefix)) {
                flowed.push_back(entry.identifier.substr(ObserverEvent::OnMetaStateBegin::Prefix.size()));
            } else if (entry.identifier == ObserverEvent::Gameplay::OnGameplayType) {
                flowed.push_back("Gameplay_OnGameplayType" + entry.arguments);
            }
        }
        return flowed;
    }
    // Gives the position in the whole log, or -1 if there is none from `from` onwards. Positions
    // order events even within a single frame, where frame numbers would be equal.
    int IndexOf(std::string_view identifier, int from = 0) const {
        for (int i = from; i < static_cast<int>(log.entries.size()); ++i)
            if (log.entries[i].identifier == identifier) return i;
        return -1;
    }

    /// Ends the run being played with the portal destroyed, waits for the results and collects them.
    void WinAndCollect() { EndAndCollect(ObserverEvent::Gameplay::OnPortalDestroyed); }
    void GiveUpAndCollect() { EndAndCollect(ObserverEvent::Gameplay::OnGiveUp); }
    /// The run ended; its results are on screen.
    void EndRun(const ObserverSystem::EventId<>& ending) {
        // An ending counts only for a run that has started, so up to 4 seconds are allowed for
        // that. The notification takes effect at once, which is why the state can be checked
        // without running another frame. GoogleTest's fatal assertions need a function without a
        // result, so these helpers return nothing.
        ASSERT_TRUE(RunUntil([&] { return Game().GetState() == GameState::Started; }, 240));
        Bus().Notify(ending);
        ASSERT_EQ(State(), MetaState::GameOverMenu);
    }
    /// The end-of-run popup's claim (a failed trial's continue), once it is open: pays the run,
    /// then back to the menu.
    void Collect() {
        auto* hud = UI::Gameplay::GameplayUIManager::instance.Get();
        ASSERT_NE(hud, nullptr);
        UI::Gameplay::EndGamePopup* end = hud->endGamePopup;
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(RunUntil([&] { return end->GetIsOpen(); }, 240));
        // Progress below 1 means the run was not won. A lost trial offers a continue instead of a
        // claim, while a lost regular run is still claimed for its partial rewards.
        if (end->IsTrial() && end->GetProgress() < 1.0f) {
            end->OnContinue();
        } else {
            end->OnClaim();
        }
    }

    // Held by shared pointer because the observer service is given it as its tracer. Both members
    // stand before the network and the game, so they are built first and destroyed last.
    std::shared_ptr<EventLog> recorder = std::make_shared<EventLog>();
    EventLog& log = *recorder;

private:
    void EndAndCollect(const ObserverSystem::EventId<>& ending) {
        EndRun(ending);
        Collect();
    }
    // The folder is named after the running test, so different tests do not share a save. Two
    // Flows within one test would share it, so the first must be gone before the second is
    // created. Leftovers of an earlier run are removed first, to make the save fresh.
    static fs::path MakeFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path folder = fs::temp_directory_path() / ("kavo2_flow_" + std::string(test->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder;
    }

    fs::path _folder;
    RecordingAdNetwork _ads;
    // The last member, so the game is built once the folder and the network are ready.
    std::unique_ptr<App::HeadlessGame> _game;
};

TEST(MetaManagerFlow, AFreshSavesLaunchGoesThroughTheLoadingStatesStraightIntoItsFirstRun) {
    Flow flow;
    // The constructor has already run the launch, so the complete sequence is in the log. MainMenu
    // is missing from it: a fresh save goes from the fade directly into a regular run.
    EXPECT_EQ(flow.Flowed(),
              (std::vector<std::string>{"Preload", "LoadingMainScene", "FadingOutFromLoadingScene",
                                        "UnloadingLoadingScene", "FadingInToMainMenu",
                                        "Gameplay_OnGameplayType[false]", "Gameplay"}));
    EXPECT_EQ(flow.State(), MetaState::Gameplay);
    EXPECT_EQ(Economy().GetBalance(Energy), EnergyRecord().GetEnergyCap()) << "the first run costs no energy";

    // The loading scene is gone; the services that live for the whole application are not.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName(MetaManager::LoadingSceneName), nullptr);
    EXPECT_NE(ObserverService::instance.Get(), nullptr);
    EXPECT_TRUE(SaveLoadManager::IsInitialized());
    EXPECT_NE(SFX::SfxManager::instance.Get(), nullptr);
    EXPECT_NE(UI::UIManager::instance.Get(), nullptr);
    // Either may hold alone, but a fade-in reported as complete while the transition still plays
    // would be a contradiction.
    EXPECT_FALSE(flow.Meta().IsFadeInCompleted() && UI::UIManager::instance->IsTransitionPlaying());
}

TEST(MetaManagerFlow, WithTheFirstLessonDoneTheLaunchEndsInTheMenuWithItsDemonstration) {
    Flow flow({.prepare = CompleteFirstLesson});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    EXPECT_EQ(flow.Flowed(),
              (std::vector<std::string>{"Preload", "LoadingMainScene", "FadingOutFromLoadingScene",
                                        "UnloadingLoadingScene", "FadingInToMainMenu", "MainMenu"}));
    // The menu shows a run that plays itself behind it, on a stage of its own rather than on the
    // player's current one.
    EXPECT_EQ(flow.Game().GetState(), GameState::AutoPlay);
    ASSERT_NE(flow.Game().GetSubStageSettings(), nullptr);
    EXPECT_EQ(flow.Game().GetSubStageSettings()->GetName(), Gameplay::GameManager::AutoPlayStageId);
    // The fades take a second each.
    const int fadeOut =
        flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::FadingOutFromLoadingScene)[0].frame;
    const int menu = flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::MainMenu)[0].frame;
    // Two fades of 60 frames make 120. The margin of 4 covers the frames spent on the state
    // changes in between.
    EXPECT_NEAR(menu - fadeOut, 120, 4);
}

TEST(MetaManagerFlow, TheSaveIsLoadedOnTheWayOutOfPreloadBeforeTheMainScenesLoadBegins) {
    std::vector<std::string> seen;
    // Notes what exists at the moment a state is announced. Looking after the launch would be too
    // late, since by then both the save and the scene are there.
    auto note = [&seen](std::string state) {
        seen.push_back(state + (SaveLoadManager::IsInitialized() ? " save" : " no save") +
                       (Gameplay::GameManager::instance.Get() ? " scene" : " no scene"));
    };
    Flow flow({.started = [&] {
        auto& bus = *ObserverService::instance;
        // `seen` serves as the subscriptions' owner, which lets a single UnsubscribeAll remove
        // both at the end. It is declared before the Flow, so it is still alive whenever a handler
        // runs.
        bus.Subscribe(ObserverEvent::OnMetaStateBegin::Preload,
                      ObserverSystem::Handler<>::Bind(&seen, 1, [note] { note("Preload"); }));
        bus.Subscribe(ObserverEvent::OnMetaStateBegin::LoadingMainScene,
                      ObserverSystem::Handler<>::Bind(&seen, 2, [note] { note("LoadingMainScene"); }));
    }});
    EXPECT_EQ(seen, (std::vector<std::string>{"Preload no save no scene", "LoadingMainScene save no scene"}));
    flow.Bus().UnsubscribeAll(&seen);
}

TEST(MetaManagerFlow, PlaySpendsARunsEnergyAndIsIgnoredInARunAndWhileFadingInToTheMenu) {
    Flow flow({.prepare = CompleteFirstLesson});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    // Read before the press, because the price is taken from the balance as soon as Play is
    // accepted.
    const double full = Economy().GetBalance(Energy);
    const double perPlay = EnergyRecord().GetEnergyPerPlay();

    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    ASSERT_EQ(flow.State(), MetaState::Gameplay);
    EXPECT_EQ(Economy().GetBalance(Energy), full - perPlay);
    EXPECT_EQ(flow.log.ArgumentsOf(ObserverEvent::Gameplay::OnGameplayType),
              (std::vector<std::string>{"[false]"}));

    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    EXPECT_EQ(flow.State(), MetaState::Gameplay);
    EXPECT_EQ(Economy().GetBalance(Energy), full - perPlay) << "ignored in a run";

    flow.EndRun(ObserverEvent::Gameplay::OnGiveUp);
    flow.Collect();
    ASSERT_EQ(flow.State(), MetaState::FadingInToMainMenu);
    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    EXPECT_EQ(flow.State(), MetaState::FadingInToMainMenu);
    EXPECT_EQ(Economy().GetBalance(Energy), full - perPlay) << "ignored while fading in";
    // The presses in the run and in the fade must not be queued either: one accepted press, one
    // run begun.
    EXPECT_EQ(flow.log.Count(ObserverEvent::OnMetaStateBegin::Gameplay), 1);
    // The ignored press must not disturb the fade, which still ends in the menu within 120 frames.
    EXPECT_TRUE(flow.RunUntilState(MetaState::MainMenu, 120));
}

TEST(MetaManagerFlow, WithoutEnoughEnergyPlayChangesNothingAndTheTrialStartsForFree) {
    Flow flow({.prepare = [] {
        CompleteFirstLesson();
        // Spends the whole balance in the prepare step, so the menu opens with no energy at all.
        ASSERT_TRUE(Economy().TrySpend(Energy, Economy().GetBalance(Energy), false));
    }});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    ASSERT_EQ(Economy().GetBalance(Energy), 0);

    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    EXPECT_EQ(flow.State(), MetaState::MainMenu);
    // A refused press is announced once, so that the interface can react, and the state stays as
    // it was.
    EXPECT_EQ(flow.log.Count(ObserverEvent::OnEconomy::BalanceNotEnoughFor(Energy)), 1);

    flow.Bus().Notify(ObserverEvent::UI::OnTrialPressed);
    EXPECT_EQ(flow.State(), MetaState::Gameplay);
    EXPECT_EQ(flow.log.ArgumentsOf(ObserverEvent::Gameplay::OnGameplayType),
              (std::vector<std::string>{"[true]"}));
    // Still 0 and not negative: the trial neither asks for energy nor takes any.
    EXPECT_EQ(Economy().GetBalance(Energy), 0);
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Game().GetState() == GameState::Started; }, 120));
    EXPECT_TRUE(flow.Game().GetSubStageSettings()->IsTrial());
}

TEST(MetaManagerFlow, ARunsEndOffersTheInterstitialBeforeTheResultsStateBegins) {
    Flow flow;
    // The search starts at the run's beginning, so that a readiness check made during the launch
    // cannot be mistaken for the offer at the run's end.
    const int gameplay = flow.IndexOf(ObserverEvent::OnMetaStateBegin::Gameplay);
    flow.EndRun(ObserverEvent::Gameplay::OnGiveUp);
    const int offer = flow.IndexOf(InterstitialOffer, gameplay);
    const int results = flow.IndexOf(ObserverEvent::OnMetaStateBegin::ForState("GameOverMenu"));
    ASSERT_GE(offer, 0);
    ASSERT_GE(results, 0);
    EXPECT_LT(offer, results);
    // Looks from just behind the results state to the end of the log, to show that no second offer
    // follows.
    EXPECT_EQ(flow.IndexOf(InterstitialOffer, results + 1), -1) << "offered once";
}

TEST(MetaManagerFlow, EnteringARunAndFadingInToTheMenuWriteTheDirtyRecordsFirst) {
    std::vector<std::string> seen;
    auto note = [&seen](std::string state) {
        // Runs while the state is being announced, so "saved" means that the records were written
        // before the announcement, not merely some time later.
        const auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>();
        const auto* stages = SaveLoadManager::GetSavable<Savables::StageData>();
        seen.push_back(state + (economy->IsDirty() || stages->IsDirty() ? " dirty" : " saved"));
    };
    Flow flow({.started =
                   [&] {
                       auto& bus = *ObserverService::instance;
                       bus.Subscribe(ObserverEvent::OnMetaStateBegin::Gameplay,
                                     ObserverSystem::Handler<>::Bind(&seen, 1, [note] { note("Gameplay"); }));
                       bus.Subscribe(
                           ObserverEvent::OnMetaStateBegin::FadingInToMainMenu,
                           ObserverSystem::Handler<>::Bind(&seen, 2, [note] { note("FadingInToMainMenu"); }));
                   },
               .prepare = CompleteFirstLesson});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);  // spends energy: the economy is dirty
    flow.WinAndCollect();                                 // pays and moves on: dirty again
    // The first entry belongs to the launch, the second to pressing Play and the third to
    // collecting the results. The last two follow changes to the records, so they would read
    // "dirty" if the save came after the announcement.
    EXPECT_EQ(seen, (std::vector<std::string>{"FadingInToMainMenu saved", "Gameplay saved",
                                              "FadingInToMainMenu saved"}));
    const std::string saved = Testing::ReadText(SaveLoadManager::GetFilePath());
    EXPECT_NE(saved.find("StageData"), std::string::npos);
    flow.Bus().UnsubscribeAll(&seen);
}

TEST(MetaManagerFlow, AfterAChaptersLastSubStageTheNextRunIsItsTrialAndWinningItOpensTheNextChapter) {
    Flow flow({.prepare = [] {
        CompleteFirstLesson();
        // Moves a fresh save to the chapter's last regular sub-stage without playing. It stops
        // there rather than one further, so the save is not yet at the trial, as the check below
        // confirms.
        while (Stages().GetCurrentSubStage() < Stages().GetCurrentSubStageCount())
            Stages().IncreaseSubStage();
    }});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    ASSERT_FALSE(Stages().IsTrial());
    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    flow.WinAndCollect();
    ASSERT_TRUE(flow.RunUntilState(MetaState::MainMenu, 120));
    // Chapters count from 0. Winning the last sub-stage does not open the next chapter by itself;
    // the trial stands in between.
    EXPECT_EQ(Stages().GetCurrentStage(), 0);
    EXPECT_TRUE(Stages().IsTrial()) << "the chapter's trial is next";

    flow.Bus().Notify(ObserverEvent::UI::OnTrialPressed);
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Game().GetState() == GameState::Started; }, 120));
    EXPECT_TRUE(flow.Game().GetSubStageSettings()->IsTrial());
    flow.WinAndCollect();
    // Winning the trial moves on to the next chapter, whose sub-stages begin at 1 because 0 is the
    // trial.
    EXPECT_EQ(Stages().GetCurrentStage(), 1);
    EXPECT_EQ(Stages().GetCurrentSubStage(), 1);
    EXPECT_FALSE(Stages().IsTrial());
}

TEST(MetaManagerFlow, EnergyGoesDownPerPlayAndRefillsWithTimeWhileTheMenuIsShown) {
    // A fixed time that the test moves by hand. It is shared with the clock function, so changing
    // it here changes what the game reads, and it stays alive for as long as that function is
    // kept.
    auto now = std::make_shared<Utilities::DateTime>(
        Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 6 / 1}} +
        std::chrono::hours{12});
    // The clock is replaced before the first frame and before the save is loaded, so the energy
    // record starts out on the test's time and not on the real one.
    Flow flow(
        {.started = [now] { ServerTime::SetClock([now] { return *now; }); }, .prepare = CompleteFirstLesson});
    ASSERT_EQ(flow.State(), MetaState::MainMenu);
    const double full = Economy().GetBalance(Energy);
    const int perPlay = EnergyRecord().GetEnergyPerPlay();
    flow.Bus().Notify(ObserverEvent::UI::OnPlayPressed);
    flow.GiveUpAndCollect();
    ASSERT_EQ(Economy().GetBalance(Energy), full - perPlay);

    // Time passes during the fade: the energy comes back only once the menu is shown.
    const auto step = std::chrono::seconds(360);
    *now += 2 * step;
    // Five frames are far short of the 60 that the fade takes, so the menu has not been reached
    // yet.
    flow.RunFrames(5);
    ASSERT_EQ(flow.State(), MetaState::FadingInToMainMenu);
    EXPECT_EQ(Economy().GetBalance(Energy), full - perPlay);
    ASSERT_TRUE(flow.RunUntilState(MetaState::MainMenu, 120));
    flow.RunFrames(1);
    // The time spent in the fade is not lost: both steps are credited once the menu is shown.
    EXPECT_EQ(Economy().GetBalance(Energy), full - perPlay + 2);
    *now += 10 * step;
    flow.RunFrames(1);
    // Ten more steps are meant to be more than what is still missing, so the balance stops at the
    // cap.
    EXPECT_EQ(Economy().GetBalance(Energy), full) << "up to the cap";
}

TEST(MetaManagerFlow, TheRunsAnalyticsEndEventCarriesTheStageThatWasPlayed) {
    Flow flow;
    flow.WinAndCollect();
    // Progress has moved from 1 to 2 by now. An end event that read the current progress at this
    // point would name 0_2 instead of the stage that was played.
    EXPECT_EQ(Stages().GetCurrentSubStage(), 2) << "the claim moved the progress on";
    const std::string events = Testing::ReadText(flow.Folder() / "analytics_events.jsonl");
    // The progression is chapter and sub-stage joined by an underscore, so a fresh save's first
    // run is 0_1. Start and end must name the same one.
    EXPECT_NE(events.find(R"("status":"start","progression":"0_1")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("status":"complete","progression":"0_1")"), std::string::npos) << events;
    EXPECT_EQ(events.find(R"("progression":"0_2")"), std::string::npos) << events;
}

TEST(MetaManagerFlow, ALostRunPaysItsPartialRewardsAndAFailedTrialPaysNothing) {
    Flow flow({.prepare = CompleteFirstLesson});
    const double gold = Economy().GetBalance("CURRENCY_GOLD");
    // Calls the payout directly, without playing a run. The first argument marks a trial, and the
    // second is the progress, where 1 is a win.
    MetaManager::ClaimRunRewards(true, 0.5f, false);
    EXPECT_EQ(Economy().GetBalance("CURRENCY_GOLD"), gold) << "a failed trial has no rewards";
    EXPECT_EQ(Stages().GetCurrentSubStage(), 1);
    MetaManager::ClaimRunRewards(false, 0.5f, false);
    EXPECT_GT(Economy().GetBalance("CURRENCY_GOLD"), gold);
    EXPECT_EQ(Stages().GetCurrentSubStage(), 1) << "a loss does not move on";
    // Full progress would normally move the save on to sub-stage 2. The last argument switches
    // that off.
    MetaManager::ClaimRunRewards(false, 1.0f, false, false);
    EXPECT_EQ(Stages().GetCurrentSubStage(), 1) << "a development run of a chosen stage does not move on";
}

TEST(MetaManagerFlow, WithoutANetworkStartUpGoesOnAtOnceWithTheShippedSettings) {
    // Something that could still arrive would be waited for: offline, nothing is.
    Flow flow(
        {.offline = true,
         .started = [] { PlatformServices::Get().remoteConfig = std::make_shared<SilentRemoteConfig>(); },
         .remoteConfig = R"({"StatSettings": {"basePower": 77}})"});
    EXPECT_EQ(flow.State(), MetaState::Gameplay);
    const auto preload = flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::Preload);
    const auto loading = flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::LoadingMainScene);
    ASSERT_EQ(preload.size(), 1u);
    ASSERT_EQ(loading.size(), 1u);
    // With this same silent source a launch that is online waits until the time limit, so a gap of
    // at most one frame shows that the wait was skipped altogether.
    EXPECT_LE(loading[0].frame - preload[0].frame, 1) << "nothing to wait for";
    auto online =
        std::dynamic_pointer_cast<Engine::LocalOnlineServices>(PlatformServices::Get().onlineServices);
    ASSERT_NE(online, nullptr);
    // Offline, the online services are not even asked to start, which is more than surviving a
    // failed start.
    EXPECT_EQ(online->GetInitializeCount(), 0);
    EXPECT_NE(
        ResourceManager::Load<RemoteSettings::StatSettings>("RemoteConfigSettings/StatSettings")->basePower,
        77);
}

TEST(MetaManagerFlow, RemoteSettingsThatNeverArriveHoldStartUpOnlyUntilTheTimeLimit) {
    Flow flow(
        {.started = [] { PlatformServices::Get().remoteConfig = std::make_shared<SilentRemoteConfig>(); }});
    EXPECT_EQ(flow.State(), MetaState::Gameplay);
    const int preload = flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::Preload)[0].frame;
    const int loading = flow.log.EntriesOf(ObserverEvent::OnMetaStateBegin::LoadingMainScene)[0].frame;
    // The limit is in seconds and the log counts frames, hence the factor of 60. Two frames of
    // margin cover the change of state.
    EXPECT_NEAR(loading - preload, RemoteConfigManager::ReadyTimeout * 60, 2);
    ASSERT_NE(flow.Meta().GetRemoteConfigManager(), nullptr);
    // Running out of time also counts as initialised. Otherwise start-up would have no end without
    // an answer from the source.
    EXPECT_TRUE(flow.Meta().GetRemoteConfigManager()->IsInitialized());
}

TEST(MetaManagerFlow, AFailureInTheServicesStartUpIsLoggedAndTheGameStartsOffline) {
    struct Case {
        const char* name;
        // Applied through `booted`, which runs before the loading scene wakes. The later `started`
        // hook would come after the wake-up in which the services are started.
        std::function<void()> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"a failed sign-in",
         [] {
             // Sets the failure on the services already in place, so this sign-in fails in the
             // ordinary way. The other case swaps in services that throw instead.
             std::dynamic_pointer_cast<Engine::LocalOnlineServices>(PlatformServices::Get().onlineServices)
                 ->failure = "no account";
         },
         "no account"},
        {"a throwing platform",
         [] { PlatformServices::Get().onlineServices = std::make_shared<ThrowingOnlineServices>(); },
         "the platform is broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the game, so it catches errors from the whole launch and is still there
        // while the game shuts down.
        Engine::LogCapture capture;
        // Declared outside the assertion so that the game survives that statement. At the end of
        // each round it is destroyed, which frees the folder that the next round uses again.
        std::unique_ptr<Flow> flow;
        // The throwing platform throws from inside the loading scene's wake-up; it must not escape.
        ASSERT_NO_THROW(flow = std::make_unique<Flow>(FlowSetup{
                            .booted = c.breakIt, .remoteConfig = R"({"StatSettings": {"basePower": 77}})"}));
        EXPECT_EQ(flow->State(), MetaState::Gameplay);
        EXPECT_GE(capture.CountErrors(c.logged), 1);
        // Remote settings holding 77 were in the data folder, so any other value shows that the
        // failure led to the offline path.
        EXPECT_NE(ResourceManager::Load<RemoteSettings::StatSettings>("RemoteConfigSettings/StatSettings")
                      ->basePower,
                  77)
            << "offline: the shipped settings";
    }
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
