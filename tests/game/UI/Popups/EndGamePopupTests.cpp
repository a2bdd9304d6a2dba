/*
 * Opens the end-of-run popup for lost, won and trial runs and checks its title, its buttons, the
 * rewards paid and the stage progress. InitializeAndOpen takes whether the run was a trial, the
 * share of it that was completed and a delay before the rewards appear. Expected balances are
 * worked out before the claim, from the same reward call and a copy of the balances. One popup
 * object serves several runs within a test, so each run has to undo what the one before had
 * hidden.
 */
#include "UI/Popups/EndGamePopup.h"
#include "UI/RewardItem.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/Gameplay/HudWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Mirefold::Kavo2::Structs::RewardPtr;
using Mirefold::Kavo2::Testing::HudTest;
using Mirefold::Kavo2::UI::Gameplay::EndGamePopup;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::Utilities::Language;

namespace {

constexpr const char* Details = "Popups/EndGamePopup/Content/Details/";

class EndGamePopupTest : public HudTest {
protected:
    EndGamePopupTest() {
        // Replaces the way back to the main menu with a counter, so the test world stays alive and
        // leftRuns tells how often the popup left the run.
        Popup().goToMainMenu = [this] { ++leftRuns; };
    }
    EndGamePopup& Popup() { return *Hud().endGamePopup; }
    std::map<std::string, double> Balances() { return Economy().GetBalances(); }
    /// What `rewards` add to `before`, by id.
    static std::map<std::string, double> Plus(std::map<std::string, double> before,
                                              const std::vector<RewardPtr>& rewards, double times = 1) {
        // The map is taken by value, so the caller's copy stays as it was. An id not yet in it
        // starts at 0, which covers rewards the player has never owned.
        for (const RewardPtr& reward : rewards) before[reward->id] += reward->amount * times;
        return before;
    }
    bool IsShown(const std::string& path) { return Shown(path) != nullptr; }
    int ShownRewardSlots() {
        int shown = 0;
        for (auto* slot : Popup().rewardItems) shown += slot->GetSceneObject()->IsActiveSelf() ? 1 : 0;
        return shown;
    }

    int leftRuns = 0;
};

TEST_F(EndGamePopupTest, ALostStageShowsTheLoseRibbonAndItsShareAndTheClaimPaysWithoutAdvancing) {
    const int stage = Stages().GetCurrentStage();
    const int subStage = Stages().GetCurrentSubStage();
    const auto rewards = Stages().GetRewards(false, 0.4f, false, false);
    ASSERT_FALSE(rewards.empty());
    // Computed before the popup opens, with the same trial flag and share that InitializeAndOpen
    // gets below, so the claim has to match it exactly.
    const auto expected = Plus(Balances(), rewards);

    Popup().InitializeAndOpen(false, 0.4f, 0);
    world.RunFrames(1);
    EXPECT_EQ(Popup().title->GetText(), Language::GetString("EndGame/Lose"));
    EXPECT_EQ(Popup().ribbon->GetColor(), Popup().ribbonLoseColor);
    EXPECT_EQ(world.recorder->ArgumentsOf("Sound_OnPlayGameplaySound").back(), R"(["GameplayLose"])");
    EXPECT_EQ(ShownRewardSlots(), static_cast<int>(rewards.size()));
    // An empty answer means that the button can be tapped; any other text is the reason it cannot.
    EXPECT_EQ(WhyNotClickable(std::string(Details) + "Claim"), "");
    EXPECT_EQ(WhyNotClickable(std::string(Details) + "DoubleReward"), "");
    EXPECT_FALSE(IsShown(std::string(Details) + "Continue"));

    Click(std::string(Details) + "Claim");
    EXPECT_EQ(Balances(), expected);
    EXPECT_EQ(Stages().GetCurrentStage(), stage);
    EXPECT_EQ(Stages().GetCurrentSubStage(), subStage);
    EXPECT_EQ(leftRuns, 1);
    EXPECT_FALSE(Popup().GetIsOpen());
}

TEST_F(EndGamePopupTest, AWonRunMovesTheProgressOnByItsKind) {
    const int stage = Stages().GetCurrentStage();
    const int subStage = Stages().GetCurrentSubStage();
    Popup().InitializeAndOpen(false, 1.0f, 0);
    // The stage index counts from 0 and is shown from 1, hence stage + 1, while the sub-stage is
    // shown as it is stored.
    EXPECT_EQ(Popup().title->GetText(),
              Language::Format(Language::GetString("EndGame/StageCleared"), stage + 1, subStage));
    EXPECT_EQ(Popup().ribbon->GetColor(), Popup().ribbonWinColor);
    EXPECT_EQ(world.recorder->ArgumentsOf("Sound_OnPlayGameplaySound").back(), R"(["GameplayWin"])");
    Popup().OnClaim();
    EXPECT_EQ(Stages().GetCurrentStage(), stage);
    EXPECT_EQ(Stages().GetCurrentSubStage(), subStage + 1);
    // Lets the popup finish closing before the same object is opened for the next run.
    world.RunSeconds(0.5f);

    Popup().InitializeAndOpen(true, 1.0f, 0);
    EXPECT_EQ(Popup().title->GetText(), Language::GetString("EndGame/TrialPassed"));
    Popup().OnClaim();
    // Winning a normal run moved the sub-stage on by one and left the stage alone; only the won
    // trial moves the stage.
    EXPECT_EQ(Stages().GetCurrentStage(), stage + 1);
    EXPECT_EQ(leftRuns, 2);
}

TEST_F(EndGamePopupTest, AFailedTrialOffersOnlyToContinueAndPaysNothing) {
    const auto before = Balances();
    const int stage = Stages().GetCurrentStage();
    // For a trial, any share below 1 is a failure. A normal run would still pay for 0.7 of the
    // stage, but here the rewards are hidden and only Continue is left.
    Popup().InitializeAndOpen(true, 0.7f, 0);
    world.RunFrames(1);
    EXPECT_FALSE(IsShown(std::string(Details) + "Claim"));
    EXPECT_FALSE(IsShown(std::string(Details) + "DoubleReward"));
    EXPECT_FALSE(IsShown(std::string(Details) + "Rewards"));
    Click(std::string(Details) + "Continue");
    EXPECT_EQ(Balances(), before);
    EXPECT_EQ(Stages().GetCurrentStage(), stage);
    EXPECT_EQ(leftRuns, 1);

    // The next run's popup shows the claim again.
    world.RunSeconds(0.5f);
    Popup().InitializeAndOpen(false, 0.5f, 0);
    world.RunFrames(1);
    EXPECT_TRUE(IsShown(std::string(Details) + "Claim"));
    EXPECT_FALSE(IsShown(std::string(Details) + "Continue"));
}

TEST_F(EndGamePopupTest, TheDoubleAppliesOnceAndTheClaimPaysEachBaseAmountTwiceOnlyOnce) {
    const auto base = Stages().GetRewards(false, 1.0f, false, false);
    // The doubled claim is worth two times each base amount, so a second doubling or a second
    // payment would both show up in the balances.
    const auto expected = Plus(Balances(), base, 2);
    Popup().InitializeAndOpen(false, 1.0f, 0);
    // The event of a finished advert is sent directly, so no advert has to run. Sending it twice
    // shows that the second is ignored.
    const std::string success = ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("DoubleReward");
    Bus().Notify(success);
    Bus().Notify(success);
    world.RunFrames(1);
    EXPECT_TRUE(Popup().IsDoubled());
    EXPECT_EQ(ShownRewardSlots(), static_cast<int>(2 * base.size())) << "each base entry and its bonus copy";
    EXPECT_FALSE(IsShown(std::string(Details) + "DoubleReward"));
    // With the double button gone, the claim button moves to the middle.
    EXPECT_FLOAT_EQ(Popup().claimButtonRt->GetAnchoredPosition().x, 0.0f);

    // Tapped twice, claimed once.
    const std::string claim = "GameplayCanvas/" + std::string(Details) + "Claim";
    ASSERT_EQ(Mirefold::Engine::UI::ClickByPath(claim), "");
    world.RunFrames(2);
    // The result is left unchecked, because after the first claim the button may refuse the tap.
    // The direct OnClaim after it skips the button altogether, so it is the popup itself that must
    // refuse to pay twice.
    Mirefold::Engine::UI::ClickByPath(claim);
    world.RunFrames(2);
    Popup().OnClaim();
    EXPECT_EQ(Balances(), expected);
    EXPECT_EQ(leftRuns, 1);
}

TEST_F(EndGamePopupTest, AGiveUpIsTappableAtOnceAndADeathOnlyOnceItsRewardsHaveFadedIn) {
    Popup().InitializeAndOpen(false, 0.3f, 0);
    world.RunFrames(1);
    EXPECT_EQ(WhyNotClickable(std::string(Details) + "Claim"), "");
    Popup().Close();
    world.RunSeconds(0.5f);

    Popup().InitializeAndOpen(false, 0.3f, 2.2f);
    world.RunSeconds(1.0f);
    // One second into a delay of 2.2 the ribbon already has its full size, while the contents are
    // still transparent and cannot be tapped.
    EXPECT_NE(WhyNotClickable(std::string(Details) + "Claim"), "") << "the ribbon lands first";
    EXPECT_FLOAT_EQ(Popup().contentCg->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Popup().ribbon->GetTransform().GetLocalScale().x, 1.0f);
    // 1.0 and 1.7 make 2.7 seconds in all, which leaves half a second after the 2.2 delay for the
    // contents to fade in.
    world.RunSeconds(1.7f);
    EXPECT_EQ(WhyNotClickable(std::string(Details) + "Claim"), "");
}

}  // namespace
