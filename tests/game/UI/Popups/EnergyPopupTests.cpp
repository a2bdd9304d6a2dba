/*
 * Checks the popup that sells energy for gems or an advert, including its title, timer, price and
 * payout. The fixture creates the popup from its template and borrows the live economy and energy
 * data, so the tests set a balance first, then open the popup and compare balances before and
 * after an action. Recorded events show how often a reward or toast was announced. Opening comes
 * after the balance is set, because title and timer are read straight after it.
 */
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Popups/EnergyPopup.h"
#include "UI/RewardItem.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/UI/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::EconomyData;
using Mirefold::Kavo2::Meta::Savables::EnergyData;
using Mirefold::Kavo2::UI::Menu::Energy::EnergyPopup;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;

/// The shipped energy settings: 10 energy for 40 gems or an advert, a cap of 30, one point every
/// 6 minutes; a new save starts full.
class EnergyPopupTest : public Mirefold::Kavo2::Testing::UIGameTest {
protected:
    EnergyPopupTest() {
        popup = Mirefold::Engine::Templates::InstantiateAs<EnergyPopup>(
                    std::string(EnergyPopup::TemplatePath), Manager().popupLayer->GetSceneObject())
                    .Get();
        economy = SaveLoadManager::GetSavable<EconomyData>();
        energy = SaveLoadManager::GetSavable<EnergyData>();
    }

    // The null check sits here because the ASSERT macros need a function returning void and cannot
    // be used in a constructor. The half second lets the popup finish opening before its path is
    // stored for clicks.
    void OpenPopup() {
        ASSERT_NE(popup, nullptr);
        popup->Open();
        Seconds(0.5f);
        path = popup->GetRect()->GetPath();
    }
    double Energy() const { return economy->GetBalance("CURRENCY_ENERGY"); }
    double Gems() const { return economy->GetBalance("CURRENCY_GEM"); }

    // Borrowed pointers: the fixture never deletes what they point to.
    EnergyPopup* popup = nullptr;
    EconomyData* economy = nullptr;
    EnergyData* energy = nullptr;
    std::string path;
};

TEST_F(EnergyPopupTest, OpeningShowsTheEnergyOfferedAndTheGemPrice) {
    OpenPopup();
    ASSERT_EQ(popup->rewardItem->GetRewards().size(), 1u);
    EXPECT_EQ(popup->rewardItem->GetRewards()[0].id, "CURRENCY_ENERGY");
    EXPECT_EQ(popup->rewardItem->GetRewards()[0].amount, energy->GetAdEnergyAmount());
    EXPECT_EQ(popup->gemPriceTmp->GetText(), "40");
    EXPECT_EQ(popup->timerTmp->GetText(), "Energy is full");
    EXPECT_EQ(popup->titleTmp->GetText(), "ENERGY") << "opened from the top bar with energy to play";
}

TEST_F(EnergyPopupTest, ShortOfEnergyForARunTheTitleSaysSoAndTheTimerCountsDown) {
    // Spends down to exactly 4 points, whatever the save started with.
    economy->TrySpend("CURRENCY_ENERGY", Energy() - 4, false);
    OpenPopup();
    EXPECT_EQ(popup->titleTmp->GetText(), "OUT OF ENERGY");
    EXPECT_NE(popup->timerTmp->GetText().find("Next energy in"), std::string::npos)
        << popup->timerTmp->GetText();
}

TEST_F(EnergyPopupTest, BuyingWithGemsAddsTheAdvertsAmountWithOneRewardTileAndStaysOpen) {
    economy->Gain("CURRENCY_GEM", 100, false);
    OpenPopup();
    const double before = Energy();
    // Clearing here keeps the earlier gem gain and the opening out of the reward counts below.
    events->Clear();

    ASSERT_EQ(Mirefold::Engine::UI::ClickByPath(path + "/Content/Frame/Buttons/Gem"), "");
    Frames(3);
    // 100 gems gained minus the price of 40 leaves 60, which also relies on the new save holding
    // none.
    EXPECT_EQ(Gems(), 60.0);
    EXPECT_EQ(Energy(), before + energy->GetAdEnergyAmount());
    EXPECT_EQ(events->Count(ObserverEvent::OnEconomy::RewardsGained), 1);
    EXPECT_TRUE(popup->GetIsOpen());

    // The advert pays exactly as much.
    ObserverService::instance->Notify(ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("Energy"));
    // Read with no frame in between, so the popup has to pay inside the notification itself.
    EXPECT_EQ(Energy(), before + 2 * energy->GetAdEnergyAmount());
    EXPECT_EQ(events->Count(ObserverEvent::OnEconomy::RewardsGained), 2);
}

TEST_F(EnergyPopupTest, WithoutEnoughGemsTheEconomyToastsAndNothingIsBought) {
    // One gem short of the price of 40, the closest failing balance.
    economy->Gain("CURRENCY_GEM", 39, false);
    OpenPopup();
    const double before = Energy();
    events->Clear();
    popup->OnGem();
    EXPECT_EQ(Gems(), 39.0);
    EXPECT_EQ(Energy(), before);
    EXPECT_EQ(events->ArgumentsOf(ObserverEvent::UI::OnToast),
              std::vector<std::string>{"[\"Not enough Gems!\"]"});
}

TEST_F(EnergyPopupTest, BelowTheCapTheTimerCountsToTheNextPointAndAClosedPopupTakesNoAdvert) {
    ASSERT_TRUE(economy->TrySpend("CURRENCY_ENERGY", 5, false));
    OpenPopup();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(popup->timerTmp->GetText().rfind("Next energy in ", 0), 0u) << popup->timerTmp->GetText();

    popup->Close();
    Seconds(0.5f);
    // Read after the wait, so that a point regenerated while closing is not mistaken for an
    // advert's payout.
    const double before = Energy();
    ObserverService::instance->Notify(ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("Energy"));
    EXPECT_EQ(Energy(), before);
}

}  // namespace
