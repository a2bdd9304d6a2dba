/*
 * Checks how the interface manager reacts to events from the observer bus: input blocking, toasts,
 * screen fades, reward popups, the power banner and keyboard navigation. Most tests send a
 * notification or call the manager directly, run frames where something is animated, then read the
 * state of the manager, its popups or the UI system. The fixture has already booted the game's
 * services and loaded a save, so the singletons used here exist before a test body starts.
 * Animated results need frames to pass, while the results of plain notifications are read straight
 * after sending.
 */
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "Structs/Enums/GameState.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Popups/InfoPopup.h"
#include "UI/Popups/MultiRewardInfoPopup.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/ScreenTransition.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "engine/UI/Label.h"
#include "game/UI/UITestEnvironment.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Mirefold::Kavo2::Enums::GameState;
using Mirefold::Kavo2::Structs::Reward;
using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::TransitionMaterial;
using Mirefold::Kavo2::UI::UIManager;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;
namespace Meta = Mirefold::Kavo2::Meta;

namespace {

// Adds two shorthands to the booted environment. GoogleTest builds a new fixture object for each
// test, so the boot and its temporary save folder are not carried from one test to the next.
class UIManagerTest : public UIGameTest {
protected:
    // Goes through the bus rather than calling the manager, so the subscription is tested along
    // with the counter. True takes a hold on the input and false gives one back.
    void Notify(bool block) { ObserverService::instance->Notify(ObserverEvent::ToggleInputBlock, block); }
    /// Saves after a change, so that there is something to write.
    static void SaveAChange() {
        // The gain of one gold alters the economy record, which gives the save below something to
        // write.
        Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>()->Gain("CURRENCY_GOLD", 1, false);
        Meta::SaveLoadManager::SaveAllDirty();
    }
};

}  // namespace

// The count runs 1, 2, 1, 0, then stays at 0 on the stray release, then 1. Had it dropped to -1,
// the last raise would only bring it back to 0 and the input would stay open.
TEST_F(UIManagerTest, TheInputBlockCountsItsHoldersAndNeverGoesBelowZero) {
    Notify(true);
    Notify(true);
    Notify(false);
    EXPECT_TRUE(UIManager::IsInputBlocked()) << "two raises need two releases";
    Notify(false);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    Notify(false);
    EXPECT_EQ(UIManager::GetInputBlockCount(), 0);
    Notify(true);
    EXPECT_EQ(UIManager::GetInputBlockCount(), 1) << "one raise after the stray release blocks again";
    EXPECT_TRUE(Ui().IsInputBlocked()) << "the interface's own counter is the one";
}

// The text travels as a std::string argument of the event, and the toast is showing without a
// frame having run.
TEST_F(UIManagerTest, AToastRequestShowsItsText) {
    ObserverService::instance->Notify(ObserverEvent::UI::OnToast, std::string("Not enough gems!"));
    ASSERT_NE(Manager().toast, nullptr);
    EXPECT_EQ(Manager().toast->tmp->GetText(), "Not enough gems!");
    EXPECT_TRUE(Manager().toast->IsShowing());
}

// The transition value is 1 when the screen is clear and 0 when it is covered. Fading out runs
// from 1 to 0 and fading in from 0 to 1, and the state machine learns of the end through the flags
// on MetaManager.
TEST_F(UIManagerTest, TheTransitionClearsTheStateMachinesFlagAndSetsItAfterOneSecond) {
    auto* meta = Meta::MetaManager::instance.Get();
    ASSERT_NE(meta, nullptr);
    // Set beforehand, so that the false read after the event proves that starting the fade cleared
    // it.
    meta->SetFadeOutComplete(true);
    ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::FadingOutFromLoadingScene);
    EXPECT_FALSE(meta->IsFadeOutCompleted());
    EXPECT_FLOAT_EQ(Manager().GetTransition(), 1);
    Seconds(0.5f);
    // After 30 of 60 frames an out-sine has covered sin(45°), about 0.71, so the value should be
    // near 0.29. The bounds are wide enough for a frame's difference but shut out a linear fade,
    // which would sit at 0.5.
    const float halfway = Manager().GetTransition();
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.5f) << "an out-sine cover is past its middle at half time";
    EXPECT_TRUE(Manager().transitionImage->GetSceneObject()->IsActiveSelf());
    // Together with the first half this makes 63 frames, a little over the one second of the fade,
    // so rounding cannot leave it a frame short.
    Seconds(0.55f);
    EXPECT_TRUE(meta->IsFadeOutCompleted());
    EXPECT_FLOAT_EQ(Manager().GetTransition(), 0);

    ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
    EXPECT_FALSE(meta->IsFadeInCompleted());
    // With the scale at 0 scaled time stands still, so the fade can finish only on unscaled time.
    // The fixture's destructor puts the scale back to 1.
    Mirefold::Engine::Time::SetTimeScale(0);  // a run that ended paused still fades in
    Seconds(1.05f);
    EXPECT_TRUE(meta->IsFadeInCompleted());
    EXPECT_FLOAT_EQ(Manager().GetTransition(), 1);
    EXPECT_FALSE(Manager().transitionImage->GetSceneObject()->IsActiveSelf()) << "clear: it takes no taps";
}

TEST_F(UIManagerTest, TheTransitionDrawsFromItsOwnCopyOfTheMaterial) {
    const auto& own = Manager().GetTransitionMaterial();
    EXPECT_EQ(Manager().transitionImage->GetMaterial(), own);
    Manager().StartScreenTransition(true);
    // Stops inside the one-second fade, so the values compared are in motion and not resting at an
    // end where they might agree by chance.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(own->GetFloat(TransitionMaterial::TransitionParameter), Manager().GetTransition());
    EXPECT_FLOAT_EQ(Manager().transitionImage->GetTransition(), Manager().GetTransition());
}

// The second reward arrives while the popup is already open and must join the first in the same
// list, not replace it.
TEST_F(UIManagerTest, EachRewardGainedGoesToTheRewardsPopup) {
    ObserverService::instance->Notify(ObserverEvent::OnEconomy::RewardsGained,
                                      std::make_shared<Reward>("CURRENCY_GOLD", 300, false));
    ObserverService::instance->Notify(ObserverEvent::OnEconomy::RewardsGained,
                                      std::make_shared<Reward>("CURRENCY_GEM", 20, false));
    ASSERT_NE(Manager().rewardsPopup, nullptr);
    EXPECT_TRUE(Manager().rewardsPopup->GetIsOpen());
    EXPECT_EQ(Manager().rewardsPopup->GetRewardItems().size(), 2u);
}

// An empty list opens nothing, one currency opens the plain info popup, one item opens the item
// popup, and several rewards share the multi-reward popup. The popups stack: the three opened here
// are all still open at the end.
TEST_F(UIManagerTest, RewardsAreExplainedByTheirKind) {
    Manager().ShowInfoPopup({});
    EXPECT_EQ(Popups().GetOpenPopupCount(), 0) << "no rewards: nothing";
    Manager().ShowInfoPopup({{"CURRENCY_GEM", 5, false}});
    EXPECT_EQ(Popups().GetFrontPopup(), Manager().infoPopup);
    Manager().ShowInfoPopup({{"item_weapon_epic_2", 1, false}});
    EXPECT_EQ(Popups().GetFrontPopup(), Manager().itemInfoPopup) << "an item id in any case is an item";
    ASSERT_NE(Manager().itemInfoPopup->GetItem(), nullptr);
    // The lower-case id in the reward finds the item whose own id is in capitals.
    EXPECT_EQ(Manager().itemInfoPopup->GetItem()->Id(), "ITEM_WEAPON_EPIC_2");
    Manager().ShowInfoPopup({{"CURRENCY_GEM", 5, false}, {"CURRENCY_GOLD", 5, false}});
    EXPECT_EQ(Popups().GetFrontPopup(), Manager().multiRewardInfoPopup);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 3);
}

TEST_F(UIManagerTest, ThePowerBannerIsOpenedThroughItsHookWhenTheMenuHasOne) {
    // With no hook set the event is dropped, not kept for later: `shown` ends up with one pair,
    // from the second event.
    ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, 100.0, 150.0);  // none yet
    std::vector<std::pair<double, double>> shown;
    // The hook holds a reference to the local `shown`, so it may be called only while this test
    // body runs.
    Manager().powerChangeNotification = [&](double previous, double current) {
        shown.emplace_back(previous, current);
    };
    ObserverService::instance->Notify(ObserverEvent::OnPowerChangeNotification, 100.0, 150.0);
    EXPECT_EQ(shown, (std::vector<std::pair<double, double>>{{100.0, 150.0}}));
}

TEST_F(UIManagerTest, AFailedSaveShowsTheToastOnceAndAnotherFailureShowsItAgain) {
    namespace fs = std::filesystem;
    // A folder where the save's temporary file must go: every write fails, as on a full disk.
    const fs::path blocker = Meta::SaveLoadManager::GetFilePath().string() + ".tmp";
    // The inner folder keeps the blocker from being empty, so a plain remove of the temporary path
    // cannot clear it out of the way.
    fs::create_directories(blocker / "inside");
    Mirefold::Kavo2::UI::Toast& toast = *Manager().toast;
    // Blanks the label, so the message found below must come from this failure.
    toast.tmp->SetText("");
    SaveAChange();
    Frames(1);
    EXPECT_EQ(toast.tmp->GetText(), "Progress is not being saved");
    // The toast has time to run out in 90 frames. If the failure were announced again on each
    // frame, it would still be showing.
    Seconds(1.5f);
    EXPECT_FALSE(toast.IsShowing()) << "once per failure, not every frame";
    SaveAChange();
    Frames(1);
    EXPECT_TRUE(toast.IsShowing());
    fs::remove_all(blocker);
    SaveAChange();
    // Lets the toast of the second failure run out before looking.
    Seconds(1.5f);
    Frames(1);
    EXPECT_FALSE(toast.IsShowing()) << "a save that writes is no news";
}

// Two conditions decide: the game state and whether a popup is open. Started turns key navigation
// off, an open popup turns it back on, and closing the popup restores what the state asks for.
TEST_F(UIManagerTest, TheKeysAreLeftToAStartedRunUnlessAPopupIsOpen) {
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::AutoPlay);
    EXPECT_TRUE(Ui().IsKeyboardNavigationEnabled()) << "the menu is driven by keys";
    bus.Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::Started);
    EXPECT_FALSE(Ui().IsKeyboardNavigationEnabled()) << "arrows strike, Enter is free";
    MakePopup("Pause").Open();
    EXPECT_TRUE(Ui().IsKeyboardNavigationEnabled());
    Popups().CloseAllPopups();
    EXPECT_FALSE(Ui().IsKeyboardNavigationEnabled());
    bus.Notify(ObserverEvent::Gameplay::OnGameStateChanged, GameState::GameOver);
    EXPECT_TRUE(Ui().IsKeyboardNavigationEnabled());
}

TEST_F(UIManagerTest, ThePopupCanvasOutlivesTheLoadingScene) {
    ASSERT_NE(Manager().popupLayer, nullptr);
    // A persistent object is kept when scenes are unloaded, which the popups need to remain usable
    // in the main scene.
    EXPECT_TRUE(Manager().GetSceneObject()->IsPersistent());
}
