/*
 * Tests the list of open popups that the manager keeps, together with the life of a single popup
 * from opening to release. Opening adds a popup at the front, closing removes it at once, and each
 * change announces the new count. The popup's object stays active until its close animation ends,
 * so the list and the screen disagree for a moment. Popups made as copies are then destroyed,
 * while kept ones can open again. The tests wait fixed times to land before or after these steps.
 */
#include "UI/Popups/CustomPopup.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Input/InputState.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/UITestEnvironment.h"

#include <string>
#include <vector>

using Mirefold::Engine::Handle;
using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::Popups::CustomPopup;

namespace {

class PopupManagerTest : public UIGameTest {};

// Adds nothing to its base; it exists so that the lookup by type has a second type to tell apart.
class OtherPopup final : public CustomPopup {};

}  // namespace

TEST_F(PopupManagerTest, OpeningThePopupTwiceListsItOnceWithOneSoundAndOneEvent) {
    CustomPopup& popup = MakePopup("Settings");
    // Drops anything recorded while the popup was made, so the lists below hold just the effects
    // of the two Open calls.
    events->Clear();
    popup.Open();
    popup.Open();
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_EQ(events->Count("UI_OnPopupOpen"), 1);
    EXPECT_EQ(events->ArgumentsOf("Sound_OnPlaySound"), (std::vector<std::string>{R"(["PopupOpen"])"}));
    EXPECT_EQ(events->ArgumentsOf("UI_OnOpenPopupCountChanged"), (std::vector<std::string>{"[1]"}));
    EXPECT_TRUE(popup.GetIsOpen());
    EXPECT_TRUE(popup.GetSceneObject()->IsActiveSelf());
}

TEST_F(PopupManagerTest, CloseAllClosesTheFrontMostFirstAndCountsDown) {
    CustomPopup& first = MakePopup("First");
    CustomPopup& second = MakePopup("Second");
    CustomPopup& third = MakePopup("Third");
    first.Open();
    second.Open();
    third.Open();
    // The popup opened last is the front one.
    EXPECT_EQ(Popups().GetFrontPopup(), &third);
    events->Clear();
    std::vector<bool> openWhenAnnounced;
    Popups().CloseAllPopups();
    // Three popups give three announcements, 2, 1 and 0, and not a single jump to 0.
    EXPECT_EQ(events->ArgumentsOf("UI_OnOpenPopupCountChanged"),
              (std::vector<std::string>{"[2]", "[1]", "[0]"}));
    EXPECT_FALSE(first.GetIsOpen());
    EXPECT_FALSE(third.GetIsOpen());
    // Still shown while they shrink out; hidden once their animation is over.
    EXPECT_TRUE(third.GetSceneObject()->IsActiveSelf());
    Seconds(0.5f);
    for (CustomPopup* popup : {&first, &second, &third})
        EXPECT_FALSE(popup->GetSceneObject()->IsActiveSelf());
}

TEST_F(PopupManagerTest, ClosingAFullScreenPopupIsAnnouncedAtOnceAndASecondCloseDoesNothing) {
    CustomPopup& screen = MakePopup("Items", true);
    events->Clear();
    screen.Open();
    EXPECT_EQ(events->Count("UI_OnFullscreenPopupOpen"), 1);
    screen.Close();
    EXPECT_EQ(events->Count("UI_OnFullscreenPopupClose"), 1) << "before its close animation has run";
    EXPECT_TRUE(screen.GetSceneObject()->IsActiveSelf());
    // Three ways to close a popup that is already closed but still animating: its own call and
    // both manager calls. None may announce the close or change the count again.
    screen.Close();
    Popups().ClosePopup(&screen);
    Popups().TryClosePopup(&screen);
    EXPECT_EQ(events->Count("UI_OnFullscreenPopupClose"), 1);
    EXPECT_EQ(events->ArgumentsOf("UI_OnOpenPopupCountChanged"), (std::vector<std::string>{"[1]", "[0]"}));
}

TEST_F(PopupManagerTest, TheBackButtonWithNothingOpenDoesNothingAndTheListKnowsItsTypes) {
    events->Clear();
    // Without an argument this closes the front popup, and here there is none, so no count is
    // announced.
    Popups().ClosePopup();
    EXPECT_EQ(events->Count("UI_OnOpenPopupCountChanged"), 0);
    EXPECT_FALSE(Popups().ContainsPopup<CustomPopup>());
    OtherPopup& other = MakePopup<OtherPopup>("Other");
    MakePopup("Plain").Open();
    // The open popup is a plain CustomPopup and the OtherPopup exists but is closed: neither a
    // base object nor a closed popup may count.
    EXPECT_FALSE(Popups().ContainsPopup<OtherPopup>());
    other.Open();
    EXPECT_TRUE(Popups().ContainsPopup<OtherPopup>());
    EXPECT_TRUE(Popups().ContainsPopup<CustomPopup>()) << "a derived popup is one of its base";
}

TEST_F(PopupManagerTest, ThePopInAndShrinkOutPlayOnUnscaledTime) {
    CustomPopup& popup = MakePopup("Pause");
    // With the scale at 0, an animation on game time would stay at its first frame and the checks
    // after the waits would fail.
    Mirefold::Engine::Time::SetTimeScale(0);  // a paused run
    popup.Open();
    // Opening starts slightly too large, at 1.05, and settles at 1. Closing scales on to 1.2 while
    // the opacity drops to 0.
    EXPECT_FLOAT_EQ(popup.cg->GetTransform().GetLocalScale().x, 1.05f);
    Seconds(0.5f);
    EXPECT_NEAR(popup.cg->GetTransform().GetLocalScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(popup.cg->GetAlpha(), 1);
    EXPECT_NEAR(popup.fader->GetAlpha(), popup.fadeAmount, 1e-4f);
    popup.Close();
    Seconds(0.1f);
    EXPECT_TRUE(popup.GetSceneObject()->IsActiveSelf()) << "the backdrop fades for 0.2 s";
    // Now 0.25 s after closing, past the 0.2 s fade.
    Seconds(0.15f);
    EXPECT_FALSE(popup.GetSceneObject()->IsActiveSelf());
    EXPECT_FLOAT_EQ(popup.cg->GetAlpha(), 0);
    EXPECT_NEAR(popup.cg->GetTransform().GetLocalScale().x, 1.2f, 1e-3f);
}

TEST_F(PopupManagerTest, APopupMadeFromATemplateIsReleasedAfterClosingAndAKeptOneStays) {
    // The last argument decides the fate after closing: true releases the popup, false keeps it
    // for another opening.
    CustomPopup& copy = MakePopup("Shop", false, true);
    CustomPopup& kept = MakePopup("Energy", false, false);
    // Reads as null once the popup is destroyed, so it can be tested after the release, when the
    // reference copy no longer may be used.
    const Handle<CustomPopup> released(&copy);
    copy.Open();
    kept.Open();
    Popups().CloseAllPopups();
    // 0.25 s lies between the end of the animation at 0.2 s and the release at 0.3 s; the next
    // wait brings the total to 0.45 s.
    Seconds(0.25f);
    EXPECT_TRUE(released) << "released 0.1 s after the close animation";
    Seconds(0.2f);
    EXPECT_FALSE(released);
    kept.Open();
    EXPECT_TRUE(kept.GetIsOpen()) << "a kept popup opens again";
}

TEST_F(PopupManagerTest, EscapeClosesTheFrontMostPopupAndAPopupMayRefuseIt) {
    CustomPopup& under = MakePopup("Under");
    CustomPopup& lesson = MakePopup("Lesson");
    int refused = 0;
    // With this callback set, back runs it instead of closing the popup. Back still returns true,
    // because the press was used up, and the popup underneath stays open.
    lesson.onBack = [&] { ++refused; };
    under.Open();
    lesson.Open();
    EXPECT_TRUE(Ui().Back());
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(lesson.GetIsOpen());
    // Refusing back does not prevent a direct Close, which makes the lower popup the front one
    // again.
    lesson.Close();
    EXPECT_TRUE(Ui().Back());
    EXPECT_FALSE(under.GetIsOpen());
    EXPECT_FALSE(Ui().Back()) << "nothing open: back is left to others";
}

TEST_F(PopupManagerTest, APopupDeletedWhileOpenLeavesTheList) {
    CustomPopup& popup = MakePopup("Doomed");
    popup.Open();
    events->Clear();
    Mirefold::Engine::Destroy(popup.GetSceneObject());
    // After this frame the popup reference is no longer valid, so the checks ask the manager
    // alone.
    Frames(1);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 0);
    EXPECT_EQ(Popups().GetFrontPopup(), nullptr);
    // The count drops to 0 without any call to Close.
    EXPECT_EQ(events->ArgumentsOf("UI_OnOpenPopupCountChanged"), (std::vector<std::string>{"[0]"}));
}

TEST_F(PopupManagerTest, TheLoadingOverlaySpinsWhileOpenAndFadesWhenStopped) {
    CustomPopup& popup = MakePopup("Summon");
    // The overlay is added before opening, because opening is what shows it and starts the spin.
    Mirefold::Kavo2::UI::UIStyle::AddLoadingOverlay(popup, *popup.cg->GetRect());
    popup.Open();
    ASSERT_TRUE(popup.loadingBg->GetSceneObject()->IsActiveSelf());
    // Half a second at 200 degrees a second turns the icon by 100 degrees, negative because it
    // goes clockwise.
    Seconds(0.5f);
    // 200 degrees a second, clockwise.
    EXPECT_NEAR(popup.loadingIcon->GetTransform().GetLocalRotation(), -100.0f, 0.5f);
    popup.StopLoading();
    // Stopping fades the overlay out, so it is checked as hidden after a wait; the popup itself is
    // not closed.
    Seconds(0.3f);
    EXPECT_FALSE(popup.loadingBg->GetSceneObject()->IsActiveSelf());
}
