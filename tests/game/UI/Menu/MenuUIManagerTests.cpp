/*
 * Drives the main menu through its state events and taps, then checks what it shows, announces and
 * opens. Most tests follow one order: set the saved progress, call `FadeIn` so the menu refreshes
 * from it, then act and read elements by path. Screens that a test needs are registered as bare
 * popup templates before the event that opens them. Two further tests cover which community links
 * may be opened, one on the bare rule and one through the menu with the loaded settings.
 */
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CommunitySettings.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/Log.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/CameraComponent.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <string>

using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Menu::MenuUIManager;
using Mirefold::Kavo2::UI::Popups::CustomPopup;

namespace {

class MenuUIManagerTest : public MenuGameTest {
protected:
    std::string Path(const std::string& rest) { return std::string(MenuScene) + "/" + rest; }

    /// A closed popup template registered under `name`, as another screen's template would be.
    void RegisterScreen(const std::string& name, bool fullScreen = false) {
        // The builder can run long after this function has returned, so `fullScreen` is captured
        // by value.
        Mirefold::Engine::Templates::Register(name, [fullScreen](Mirefold::Engine::SceneObject& root) {
            root.AddComponent<Mirefold::Engine::UI::RectTransform>();
            auto& popup = root.AddComponent<CustomPopup>();
            popup.isFullScreen = fullScreen;
            popup.closeOnAwake = true;
            Mirefold::Kavo2::UI::UIStyle::LayoutPopup(popup, {});
        });
    }
    // Sub-stages count from 1, so the loop ends one past the last: with a count of 10 it stops at
    // 11. That position is what makes a chapter with a trial offer it.
    void ClearSubStages() {
        while (Stages().GetCurrentSubStage() <= Stages().GetCurrentSubStageCount())
            Stages().IncreaseSubStage();
    }
};

}  // namespace

// The same event is sent twice and only the saved tutorial differs, so the lesson alone decides
// whether the menu appears.
TEST_F(MenuUIManagerTest, BeforeTheFirstLessonIsDoneTheMenuStaysHidden) {
    FadeIn();
    EXPECT_FALSE(Shown("MainMenu/Menu"));
    EXPECT_FALSE(Menu().IsMenuShown());
    CompleteFirstLesson();
    FadeIn();
    EXPECT_TRUE(Shown("MainMenu/Menu"));
    EXPECT_TRUE(Shown(Bar));
}

TEST_F(MenuUIManagerTest, TheChapterAndSubStageShowTheSavedPositionWithThePlayButtonAndItsCost) {
    CompleteFirstLesson();
    // A new save stands on sub-stage 1, so one step gives the "2/" expected below. It is taken
    // before the fade-in, when the menu reads the position.
    Stages().IncreaseSubStage();
    FadeIn();
    EXPECT_EQ(Text(Path("Chapter/Ribbon/Title")), "Chapter 1");
    EXPECT_EQ(Text(Path("Chapter/SubStage")), "2/" + std::to_string(Stages().GetCurrentSubStageCount()));
    EXPECT_TRUE(Shown(Path("Play")));
    EXPECT_FALSE(Shown(Path("TrialButton")));
    EXPECT_FALSE(Shown(Path("Chapter/Unlock")));
    EXPECT_EQ(Text(Path("Play/Cost/Amount")), "x5");
    auto* label =
        Find(Path("Chapter/SubStage"))->GetSceneObject()->GetComponent<Mirefold::Engine::UI::Label>();
    EXPECT_FLOAT_EQ(label->GetColor().a, MenuUIManager::LabelOpacity) << "the labels fade to 0.8";
}

TEST_F(MenuUIManagerTest, OnATrialTheTrialButtonAndTheChapterItUnlocksShowAndPlayIsHidden) {
    CompleteFirstLesson();
    ClearSubStages();
    // Stops the test if the saved position is not a trial, because the checks below would then
    // describe an ordinary chapter.
    ASSERT_TRUE(Stages().IsTrial());
    FadeIn();
    EXPECT_TRUE(Shown(Path("TrialButton")));
    EXPECT_FALSE(Shown(Path("Play")));
    EXPECT_FALSE(Shown(Path("Chapter/Ribbon/Title")));
    EXPECT_TRUE(Shown(Path("Chapter/Ribbon/Trial")));
    EXPECT_EQ(Text(Path("Chapter/Unlock")), "Win to unlock chapter 2");
    // Drops the events recorded during setup, so the counts below cover the tap alone.
    events->Clear();
    Click(Path("TrialButton"));
    EXPECT_EQ(events->Count("UI_OnTrialPressed"), 1);
    EXPECT_EQ(events->Count("UI_OnPlayPressed"), 0);
}

TEST_F(MenuUIManagerTest, PastTheLastSubStageOfTheLastChapterTheLabelShowsCountOverCount) {
    CompleteFirstLesson();
    // Walks to the end of the game: each round clears a chapter and, if that leads to a trial,
    // moves on to the next. The last chapter gives no trial, so its sub-stage stays past the count
    // and the condition ends the loop. `guard` bounds the walk if that state is never reached.
    for (int guard = 0; guard < 1000 && !Stages().IsTrial() &&
                        Stages().GetCurrentSubStage() <= Stages().GetCurrentSubStageCount();
         ++guard) {
        ClearSubStages();
        if (Stages().IsTrial()) Stages().IncreaseStage();
    }
    ASSERT_FALSE(Stages().IsTrial()) << "the last chapter has no trial";
    ASSERT_GT(Stages().GetCurrentSubStage(), Stages().GetCurrentSubStageCount());
    FadeIn();
    const std::string count = std::to_string(Stages().GetCurrentSubStageCount());
    // The saved sub-stage is one past the count here, so printing it directly would give something
    // like "11/10"; the label has to stop at "10/10".
    EXPECT_EQ(Text(Path("Chapter/SubStage")), count + "/" + count);
}

TEST_F(MenuUIManagerTest, PlayOnlyAnnouncesItselfAndARunHidesTheMenuUntilItFadesInAgain) {
    CompleteFirstLesson();
    FadeIn();
    // Read before the tap, so the comparison holds whatever energy a new save starts with.
    const double energy = Economy().GetBalance("CURRENCY_ENERGY");
    events->Clear();
    Click(Path("Play"));
    EXPECT_EQ(events->Count("UI_OnPlayPressed"), 1);
    EXPECT_DOUBLE_EQ(Economy().GetBalance("CURRENCY_ENERGY"), energy)
        << "the state machine spends, not the menu";
    Notify("OnMetaStateBegin_Gameplay");
    // Only one frame has passed, so this reads the menu's own state at the start of the fade;
    // whether the objects are gone is checked after the 0.6 s wait.
    EXPECT_FALSE(Menu().IsMenuShown()) << "no taps reach the fading menu";
    Seconds(0.6f);
    EXPECT_FALSE(Shown("MainMenu/Menu"));
    EXPECT_FALSE(Shown(Bar));
    FadeIn();
    EXPECT_TRUE(Menu().IsMenuShown());
}

TEST_F(MenuUIManagerTest, NotEnoughEnergyOpensTheEnergyScreenByItsNameAndReusesIt) {
    RegisterScreen("EnergyPopup");
    CompleteFirstLesson();
    FadeIn();
    // The event name is the currency id followed directly by the economy event, so one currency's
    // shortage can be listened for on its own.
    Notify("CURRENCY_ENERGYOnEconomy_BalanceNotEnough");
    ASSERT_EQ(Popups().GetOpenPopupCount(), 1);
    // The pointer is kept because a count can't tell the cases apart: a second copy would also be
    // one open popup.
    CustomPopup* first = Popups().GetFrontPopup();
    Popups().CloseAllPopups();
    Seconds(0.5f);
    Notify("CURRENCY_ENERGYOnEconomy_BalanceNotEnough");
    EXPECT_EQ(Popups().GetFrontPopup(), first) << "kept and opened again";
}

TEST_F(MenuUIManagerTest, AFeatureScreenOpensOnceWhileItIsOpenAndAFullScreenOneHidesTheStreet) {
    // Registered before the menu's event asks for it, and full screen so that opening it also
    // hides the scene behind.
    RegisterScreen("UI/ItemPopup", true);  // in place of the items screen, whatever it is
    CompleteFirstLesson();
    FadeIn();
    Notify("UI_OnOpenItemPopup");
    // The repeated event must not stack a second copy, so the count below stays at 1.
    Notify("UI_OnOpenItemPopup");
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_FALSE(Shown(MenuScene));
    Popups().ClosePopup();
    // Read right after the close with no frame run, so the scene returns at once and not when the
    // popup has finished closing.
    EXPECT_TRUE(Shown(MenuScene));
    Seconds(0.5f);
    Notify("UI_OnOpenItemPopup");
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1) << "a new copy once the last has closed";
}

TEST_F(MenuUIManagerTest, TheJourneyButtonOpensTheJourneyPanelInAPopup) {
    // Created before the menu opens anything, so errors logged while the panel is built are
    // counted.
    Mirefold::Engine::LogCapture capture;
    CompleteFirstLesson();
    FadeIn();
    Click(Path("Right/Journey"));
    Frames(2);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_EQ(capture.CountErrors("JourneyPopup"), 0);
}

TEST_F(MenuUIManagerTest, ThePlayButtonGlowsOnRequestAndTheGlowIsResetWhenTheMenuFadesIn) {
    CompleteFirstLesson();
    FadeIn();
    Notify("UI_OnAnimatePlayButton");
    Frames(5);
    EXPECT_TRUE(Shown(Path("PlayGlow")));
    // Fades in again without a run in between, while the glow is still playing. Both the glow
    // object and the button's scale must be reset, or the button would keep the size of an
    // interrupted animation.
    FadeIn();
    EXPECT_FALSE(Shown(Path("PlayGlow")));
    EXPECT_FLOAT_EQ(Find(Path("Play"))->GetSceneObject()->GetTransform().GetLocalScale().x, 1.0f);
}

// The accepted cases show that the scheme may be in any letter case and that a query and a
// fragment are allowed. The rejected ones cover another scheme, a missing host, a user name and
// password before the host, spaces, a line break, a quote, a leading space and an empty text.
TEST(MenuLinkTest, OnlyPlainHttpsLinksMayBeOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    for (const Case& c : {Case{"https://discord.gg/kavo2", true}, Case{"HTTPS://example.org/a?b=c#d", true},
                          Case{"http://discord.gg/kavo2", false}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"https://", false},
                          Case{"https://user:pw@evil.example/", false}, Case{"https://a.b/ x", false},
                          Case{"https://a.b/\n--arg", false}, Case{"https://a.b/\"&calc", false},
                          Case{"", false}, Case{" https://a.b", false}})
        EXPECT_EQ(MenuUIManager::IsSafeLink(c.url), c.safe) << c.url;
}

TEST_F(MenuUIManagerTest, ACommunityLinkThatIsNotHttpsIsLoggedAndNeverOpened) {
    auto settings =
        Mirefold::Kavo2::Meta::ResourceManager::Load<Mirefold::Kavo2::RemoteSettings::CommunitySettings>(
            std::string(MenuUIManager::CommunitySettingsPath));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(MenuUIManager::IsSafeLink(settings->discordUrl)) << "the shipped link";
    const std::string shipped = settings->discordUrl;
    Mirefold::Engine::LogCapture capture;
    // Changes the loaded settings object in place; the menu reads the link from it when
    // `OpenDiscord` is called.
    settings->discordUrl = "file:///bin/sh";
    EXPECT_FALSE(Menu().OpenDiscord());
    EXPECT_EQ(capture.CountErrors("not a plain https link"), 1);
    // Puts the loaded link back, both for the second call and so that the changed one does not
    // stay in the settings.
    settings->discordUrl = shipped;
    EXPECT_FALSE(Menu().OpenDiscord()) << "no browser without a window";
    // The count is still 1, so the second refusal did not come from the link check: both calls
    // return false, and only the log tells them apart.
    EXPECT_EQ(capture.CountErrors("not a plain https link"), 1);
}
