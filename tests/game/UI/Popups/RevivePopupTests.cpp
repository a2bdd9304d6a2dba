/*
 * Raises the revive offer on the event bus, answers it with on-screen clicks, an advert event or
 * silence, and reads the outcome from the recorded "Gameplay_OnRevive" notifications. Their
 * argument is true for a paid revive and false when the player declines or time runs out. Gems,
 * open state and recorded decisions are checked together, because an offer must charge once and
 * decide once.
 */
#include "Meta/Economy/EconomyID.h"
#include "UI/Popups/RevivePopup.h"
#include "engine/UI/Label.h"
#include "game/UI/Gameplay/HudWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mirefold::Kavo2::Testing::HudTest;
using Mirefold::Kavo2::UI::Gameplay::RevivePopup;
using Mirefold::ObserverSystem::ObserverEvent;

namespace {

constexpr std::string_view Gem = Mirefold::Kavo2::Meta::EconomyID::Currency::Gem;

class RevivePopupTest : public HudTest {
protected:
    RevivePopup& Popup() { return *Hud().revivePopup; }
    void Offer() {
        Bus().Notify(ObserverEvent::Gameplay::OnRevivePopup);
        world.RunFrames(1);
    }
    // Gains the difference to the target, which is negative when the balance is already higher.
    void SetGems(double amount) { Economy().Gain(Gem, amount - Economy().GetBalance(Gem), false); }
    std::vector<std::string> Decisions() { return world.recorder->ArgumentsOf("Gameplay_OnRevive"); }
};

TEST_F(RevivePopupTest, WithTooFewGemsTheOfferStaysAndDecliningSaysNo) {
    SetGems(5);
    Offer();
    ASSERT_TRUE(Popup().GetIsOpen());
    EXPECT_EQ(Popup().gemTmp->GetText(), "30");
    Click("Popups/RevivePopup/Content/Body/Gem");
    EXPECT_TRUE(Popup().GetIsOpen());
    EXPECT_TRUE(Decisions().empty());
    EXPECT_EQ(world.Count("UI_OnToast"), 1u);
    EXPECT_DOUBLE_EQ(Economy().GetBalance(Gem), 5);

    Click("Popups/RevivePopup/Content/Body/Decline");
    EXPECT_EQ(Decisions(), (std::vector<std::string>{"[false]"}));
    EXPECT_FALSE(Popup().GetIsOpen());
}

TEST_F(RevivePopupTest, GemsOrAnAdvertPayForTheReviveAndEachOfferDecidesOnce) {
    SetGems(100);
    Offer();
    Offer();  // the hero asks again while it waits
    Click("Popups/RevivePopup/Content/Body/Gem");
    // 100 - 30 = 70: asking twice before the click still costs one price.
    EXPECT_DOUBLE_EQ(Economy().GetBalance(Gem), 70);
    EXPECT_EQ(Decisions(), (std::vector<std::string>{"[true]"}));
    Popup().Close();
    EXPECT_EQ(Decisions().size(), 1u) << "a closed offer decides nothing more";

    world.RunSeconds(0.5f);
    Offer();
    // Stands in for a finished advert: the same decision as with gems, but the balance stays at
    // 70.
    Bus().Notify(ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor("Revive"));
    EXPECT_EQ(Decisions(), (std::vector<std::string>{"[true]", "[true]"}));
    EXPECT_DOUBLE_EQ(Economy().GetBalance(Gem), 70);
}

TEST_F(RevivePopupTest, AnUnansweredOfferRunsOutOnRealTime) {
    Offer();
    Mirefold::Engine::Time::SetTimeScale(0);  // the run stands still meanwhile
    // Stops one second short, so the label must read "1"; the next 1.2 seconds cross the end.
    world.RunSeconds(Popup().timerSeconds - 1);
    EXPECT_TRUE(Popup().GetIsOpen());
    EXPECT_EQ(Popup().timerTmp->GetText(), "1");
    world.RunSeconds(1.2f);
    Mirefold::Engine::Time::SetTimeScale(1);
    EXPECT_EQ(Decisions(), (std::vector<std::string>{"[false]"}));
}

}  // namespace
