/*
 * Follows the journey panel through an objective: progress, claim, the next objective and the end
 * of the chain. Progress is fed through ObjectiveReport, as the game would report it, and the
 * panel is expected to redraw without being asked. The same panel is tested in three settings:
 * alone, framed by the menu's popup, and as the copy shown during a run, which offers no buttons.
 * Rewards are checked in the economy data and navigation through the recorded events.
 */
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Popups/CustomPopup.h"
#include "UI/Popups/JourneyUI.h"
#include "UI/RewardItem.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/UI/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::JourneyData;
using Mirefold::Kavo2::UI::Menu::Journey::JourneyUI;

/// The shipped journey on a new save: first defeat 20 enemies for 50 gems, then reach sub-stage 2.
class JourneyUITest : public Mirefold::Kavo2::Testing::UIGameTest {
protected:
    // Returns a reference, so it has to use EXPECT: the ASSERT macros work only in functions
    // returning void. Two frames run before the panel is handed over, giving it time to start and
    // fill its labels.
    JourneyUI& MakePanel(std::string_view path) {
        JourneyUI* panel = Mirefold::Engine::Templates::InstantiateAs<JourneyUI>(
                               std::string(path), Manager().popupLayer->GetSceneObject())
                               .Get();
        EXPECT_NE(panel, nullptr);
        Frames(2);
        return *panel;
    }
    // A null object counts as not shown, so a missing element fails the checks that expect it to
    // be visible.
    static bool Shown(const Mirefold::Engine::SceneObject* object) {
        return object && object->IsActiveSelf();
    }
    // Reports one death at a time, so 5 calls move the objective by 5.
    static void DefeatEnemies(int count) {
        for (int i = 0; i < count; ++i) ObjectiveReport::ReportEnemyDeath(false, false, false);
    }
};

TEST_F(JourneyUITest, TheCurrentObjectiveShowsItsProgressRewardAndTheGoNowButton) {
    JourneyUI& panel = MakePanel(JourneyUI::TemplatePath);
    EXPECT_EQ(panel.mainTitleTmp->GetText(), "Mission 0/45");
    EXPECT_EQ(panel.titleTmp->GetText(), "Defeat 20 enemies");
    EXPECT_EQ(panel.progressTmp->GetText(), "0/20");
    EXPECT_EQ(panel.fillImage->GetFillAmount(), 0.0f);
    EXPECT_EQ(panel.fillImage->GetColor(), panel.fillDefaultColor);
    EXPECT_TRUE(Shown(panel.goNowButtonGo));
    EXPECT_FALSE(Shown(panel.claimButtonGo));
    EXPECT_TRUE(Shown(panel.uncompletedGo));
    EXPECT_FALSE(Shown(panel.completedGo));
    ASSERT_EQ(panel.rewardItem->GetRewards().size(), 1u);
    EXPECT_EQ(panel.rewardItem->GetRewards()[0].id, "CURRENCY_GEM");

    DefeatEnemies(5);
    // No frame is run after the reports, so the panel must update within the report itself. 5 of
    // 20 fills the bar to 0.25.
    EXPECT_EQ(panel.progressTmp->GetText(), "5/20");
    EXPECT_EQ(panel.fillImage->GetFillAmount(), 0.25f);
}

TEST_F(JourneyUITest, TheMenusPopupFramesTheSamePanel) {
    auto* popup = Mirefold::Engine::Templates::InstantiateAs<Mirefold::Kavo2::UI::Popups::CustomPopup>(
                      std::string(JourneyUI::PopupTemplatePath), Manager().popupLayer->GetSceneObject())
                      .Get();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    // The popup is only a frame; the panel is a component somewhere below it and has to be looked
    // up among its children.
    auto* panel = popup->GetSceneObject()->GetComponentInChildren<JourneyUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isInGame);
    EXPECT_EQ(panel->titleTmp->GetText(), "Defeat 20 enemies");
    EXPECT_TRUE(Shown(panel->goNowButtonGo));
}

TEST_F(JourneyUITest, AMetObjectiveIsClaimedThroughItsButtonAndTheNextOneFollows) {
    JourneyUI& panel = MakePanel(JourneyUI::TemplatePath);
    // Five more than needed: the text must stop at 20/20 and not run on to 25/20.
    DefeatEnemies(25);
    EXPECT_EQ(panel.progressTmp->GetText(), "20/20");
    EXPECT_EQ(panel.fillImage->GetColor(), panel.fillClaimableColor);
    EXPECT_TRUE(Shown(panel.claimButtonGo));
    EXPECT_FALSE(Shown(panel.goNowButtonGo));

    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    // Taken before the claim, so the reward is checked as a difference of 50 and does not depend
    // on the starting balance.
    const double gems = economy->GetBalance("CURRENCY_GEM");
    // The claim button has just been switched on, so two frames pass before it is clicked.
    Frames(2);
    ASSERT_EQ(Mirefold::Engine::UI::ClickByPath(panel.GetRect()->GetPath() + "/Objective/Claim"), "");
    Frames(3);
    EXPECT_EQ(economy->GetBalance("CURRENCY_GEM"), gems + 50);
    // The title counts claimed objectives, so it moves from 0/45 to 1/45 with the claim and not
    // when the target was met.
    EXPECT_EQ(panel.mainTitleTmp->GetText(), "Mission 1/45");
    EXPECT_EQ(panel.titleTmp->GetText(), "Reach stage 1-2");
    EXPECT_EQ(panel.progressTmp->GetText(), "0/1");
    EXPECT_TRUE(Shown(panel.goNowButtonGo));
}

TEST_F(JourneyUITest, GoNowLeadsToThePlayButtonForAFightObjective) {
    JourneyUI& panel = MakePanel(JourneyUI::TemplatePath);
    // Leaves only what the button itself causes in the record.
    events->Clear();
    ASSERT_EQ(Mirefold::Engine::UI::ClickByPath(panel.GetRect()->GetPath() + "/Objective/GoNow"), "");
    Frames(3);
    EXPECT_EQ(events->Count("UI_OnCloseAllPopups"), 1);
    EXPECT_EQ(events->Count("UI_OnAnimatePlayButton"), 1);
}

TEST_F(JourneyUITest, TheRunsCopyShowsProgressAndRewardButNoButtons) {
    JourneyUI& panel = MakePanel(JourneyUI::InGameTemplatePath);
    EXPECT_TRUE(panel.isInGame);
    // Meets the objective in full, the one state in which the menu's panel would offer a claim.
    DefeatEnemies(20);
    EXPECT_EQ(panel.progressTmp->GetText(), "20/20");
    EXPECT_EQ(panel.rewardItem->GetRewards().size(), 1u);
    EXPECT_FALSE(Shown(panel.claimButtonGo));
    EXPECT_FALSE(Shown(panel.goNowButtonGo));
    // Goes beyond the two flags above: looking up the button's path must find no element either.
    EXPECT_FALSE(
        Mirefold::Engine::UI::FindElement(Ui(), panel.GetRect()->GetPath() + "/Objective/Claim").element);
}

TEST_F(JourneyUITest, TheLastClaimSwitchesToTheCompletedFace) {
    JourneyUI& panel = MakePanel(JourneyUI::TemplatePath);
    // The loop below stops at 200 rounds, well above the 45 missions in the title, so a claim that
    // fails to move the chain on ends in a failed assertion instead of hanging the test.
    auto* journey = SaveLoadManager::GetSavable<JourneyData>();
    // Meet and claim every objective of the chain, whatever it asks for.
    for (int guard = 0; !journey->IsCompleted() && guard < 200; ++guard) {
        const auto* objective = journey->GetCurrentObjective();
        ASSERT_NE(objective, nullptr);
        // Reports the whole target in one go and in the objective's own type, which meets it
        // however much progress it already had.
        ObjectiveReport::GainProgress(objective->GetObjectiveType(), objective->GetCurrentTarget());
        // Claims directly rather than by a click, so no frames are needed between objectives.
        panel.TryClaim();
    }
    ASSERT_TRUE(journey->IsCompleted());
    EXPECT_TRUE(Shown(panel.completedGo));
    EXPECT_FALSE(Shown(panel.uncompletedGo));
    panel.TryClaim();  // nothing left to claim
    EXPECT_TRUE(Shown(panel.completedGo));
}

}  // namespace
