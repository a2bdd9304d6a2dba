/*
 * Checks the banner that announces a change of power: when it appears, what it says, its colour
 * and how long it stays. `Change` sends the previous and the current power as an event and runs
 * one frame, and the tests then read the notification that the menu holds.
 */
#include "UI/Menu/PowerChangeNotification.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <string>

using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Popups::PowerChangeNotification;

namespace {

constexpr const char* Banner = "PopupCanvas/PowerChange";

class PowerChangeNotificationTest : public MenuGameTest {
protected:
    void Change(double previous, double current) {
        ObserverSystem().Notify(Mirefold::ObserverSystem::ObserverEvent::OnPowerChangeNotification, previous,
                                current);
        Frames(1);
    }
    static Mirefold::ObserverSystem::ObserverService& ObserverSystem() {
        return *Mirefold::ObserverSystem::ObserverService::instance;
    }
    PowerChangeNotification& Notification() { return *Menu().powerChangeNotification; }
};

}  // namespace

TEST_F(PowerChangeNotificationTest,
       TheBannerShowsOnlyARealChangeWithItsSignColourAndAtLeastATenthOfAPercent) {
    struct Case {
        double previous, current;
        bool shown;
        std::string text;
        bool increase;
    };
    // The percentage is the change over the previous power: 200 to 150 is -50/200, or -25%. A
    // change of 0.05% still shows, raised to "+0.1%", while 0.0005% is too small to show. From 0
    // there is nothing to divide by, so no banner appears.
    for (const Case& c : {Case{100, 100.0005, false, "", false}, Case{0, 250, false, "", false},
                          Case{100, 150, true, "+50%", true}, Case{100, 100.05, true, "+0.1%", true},
                          Case{200, 150, true, "-25%", false}}) {
        SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.current));
        // Hidden before each case, or a banner left from the previous one would answer for this
        // one.
        Notification().GetSceneObject()->SetActive(false);
        Change(c.previous, c.current);
        ASSERT_EQ(Notification().IsShowing(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(Text(std::string(Banner) + "/Body/Text"), c.text);
        EXPECT_EQ(Notification().changeTmp->GetColor(),
                  c.increase ? Mirefold::Engine::Color(0, 1, 0) : Mirefold::Engine::Color(1, 0, 0));
        EXPECT_EQ(Shown(std::string(Banner) + "/Body/Increase"), c.increase);
        EXPECT_EQ(Shown(std::string(Banner) + "/Body/Decrease"), !c.increase);
    }
}

TEST_F(PowerChangeNotificationTest, TheBannerPlaysForAboutASecondAndATapEndsItAtOnce) {
    Change(100, 120);
    // The phases add up to 0.15 + 0.15 + 0.75 + 0.15 = 1.2 s. At 0.5 s the banner is in its held
    // part, so it is fully opaque; at 1.3 s it is over.
    Seconds(0.5f);
    EXPECT_TRUE(Notification().IsShowing());
    EXPECT_FLOAT_EQ(Notification().cg->GetAlpha(), 1.0f);
    Seconds(0.8f);
    EXPECT_FALSE(Notification().IsShowing()) << "0.15 in, 0.15 pop, 0.75 held, 0.15 out";

    Change(100, 120);
    Seconds(0.1f);
    // The tap comes 0.1 s in, during the fade-in. The banner must be gone 0.2 s later, long before
    // the 1.2 s it would take by itself.
    Notification().OnClick();
    Seconds(0.2f);
    EXPECT_FALSE(Notification().IsShowing());
}
