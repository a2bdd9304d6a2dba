/*
 * Drives the game's buttons with hand-made pointer events and checks their clicks, press
 * animation, disabled look and published events. MakeButton builds a button on the popup layer and
 * hooks its callbacks to two counters of the fixture. A test then presses and releases, lets time
 * pass where the scale is animated, and reads the counters, the scale or the recorded events.
 * Events are cleared just before the step under test, so that setup does not count.
 */
#include "Meta/Ads/RewardedAdData.h"
#include "Meta/Savables/AdData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Buttons/EventButton.h"
#include "UI/Buttons/TimedAttemptAdButton.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "game/UI/UITestEnvironment.h"

#include <string>
#include <vector>

using Mirefold::Engine::Color;
using Mirefold::Engine::UI::PointerEvent;
using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::UIStyle;
using Mirefold::Kavo2::UI::Buttons::CustomButton;

namespace {

class CustomButtonTest : public UIGameTest {
protected:
    // Every button made in a test adds to the same two counters, so with several buttons a count
    // is their sum.
    template <class T = CustomButton>
    T& MakeButton(const std::string& name) {
        T& button =
            UIStyle::Button<T>(*Manager().popupLayer, name, name, UIStyle::ButtonKind::Primary, {300, 100});
        button.onClick.push_back([this] { ++clicks; });
        button.onClickOut.push_back([this] { ++clicksOut; });
        return button;
    }
    static float Scale(const CustomButton& button) {
        return button.scaleGo->GetTransform().GetLocalScale().x;
    }

    int clicks = 0;
    int clicksOut = 0;
};

}  // namespace

TEST_F(CustomButtonTest, APressReleasedAfterADragDoesNotClickAndCountsAsATapOutside) {
    CustomButton& button = MakeButton("Row");
    button.hasClickOutEvent = true;
    button.OnPointerDown({});
    PointerEvent release;
    // The drag flag on the release decides the outcome; the press itself was an ordinary one.
    release.dragging = true;
    button.OnPointerUp(release);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicksOut, 1);
    EXPECT_FALSE(button.IsPointerDown());
    // A plain press afterwards must click, which shows that the drag left nothing behind.
    button.OnPointerDown({});
    button.OnPointerUp({});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CustomButtonTest, WhileTheInputIsBlockedOnlyAButtonThatIgnoresTheBlockShrinksAndClicks) {
    CustomButton& normal = MakeButton("Normal");
    CustomButton& ignoring = MakeButton("Ignoring");
    ignoring.ignoreInputBlock = true;
    Manager().ToggleInputBlock(true);
    events->Clear();
    for (CustomButton* button : {&normal, &ignoring}) button->OnPointerDown({});
    // Long enough for the shrink to 0.9 of the resting scale to finish.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(normal), 1.0f);
    EXPECT_NEAR(Scale(ignoring), 0.9f, 1e-3f);
    for (CustomButton* button : {&normal, &ignoring}) button->OnPointerUp({});
    // Both buttons share the counter, so 1 means that just one of them clicked, and a single press
    // sound agrees with that.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->ArgumentsOf("Sound_OnPlaySound"), (std::vector<std::string>{R"(["ButtonPress"])"}));
    // Lifts the block again so that it does not outlast the test.
    Manager().ToggleInputBlock(false);
}

TEST_F(CustomButtonTest, TheRestingScaleIsRecordedAtTheFirstPressOnly) {
    CustomButton& button = MakeButton("Upgrade");
    // A resting scale other than 1 shows that the shrink is relative: 2 * 0.9 gives the 1.8
    // expected below.
    button.scaleGo->GetTransform().SetLocalScale({2, 2, 1});
    button.OnPointerDown({});
    Seconds(0.1f);  // released half-way down
    button.OnPointerUp({});
    EXPECT_FLOAT_EQ(button.GetOriginalScale().x, 2.0f);
    // No time has passed since the release, so the button is still smaller than 2. Recording the
    // scale again here would make it shrink a little more with each quick press.
    button.OnPointerDown({});
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(button.GetOriginalScale().x, 2.0f);
    EXPECT_NEAR(Scale(button), 1.8f, 1e-3f);
    button.OnPointerUp({});
    Seconds(0.3f);
    EXPECT_NEAR(Scale(button), 2.0f, 1e-3f);
}

TEST_F(CustomButtonTest, TheDisabledLookStillClicksAndEnablingRestoresTheExactLook) {
    CustomButton& button = MakeButton("Locked");
    button.mainImage->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    const Mirefold::Engine::Texture picture = button.mainImage->GetSprite().texture;
    button.ToggleDisabled(true);
    const Color disabled = button.mainImage->GetColor();
    button.mainImage->SetColor(Color(0.9f, 0.1f, 0.1f, 1));  // a second disable would remember this
    // Disabling twice must not replace the remembered look with the current red, or Enable would
    // bring back the red instead of the first colour.
    button.ToggleDisabled(true);
    EXPECT_TRUE(button.IsDisabled());
    EXPECT_NE(disabled, Color(0.2f, 0.4f, 0.6f, 1));
    button.OnPointerDown({});
    button.OnPointerUp({});
    EXPECT_EQ(clicks, 1) << "a disabled button still runs its callback";
    button.Enable();
    EXPECT_EQ(button.mainImage->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_TRUE(button.mainImage->GetSprite().texture == picture);
    EXPECT_FALSE(picture == button.disabledSprite.texture) << "the flat picture was shown meanwhile";
    EXPECT_FALSE(button.IsDisabled());
}

TEST_F(CustomButtonTest, AnEventButtonNotifiesItsEventAfterTheClick) {
    auto& button = MakeButton<Mirefold::Kavo2::UI::Buttons::EventButton>("Event");
    button.eventId = "UI_OnCloseAllPopups";
    events->Clear();
    // Calls the click directly, without a pointer press, so both the callback and the event must
    // come from this one call.
    button.InvokeOnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->Count("UI_OnCloseAllPopups"), 1);
}

TEST_F(CustomButtonTest, AnAdvertButtonWithNoAttemptsLeftLooksDisabledAndStillAsksTheAdvertService) {
    using Mirefold::Kavo2::Meta::RewardedType;
    auto* adData =
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::AdData>();
    ASSERT_NE(adData, nullptr);
    // The attempts are used up before the button exists, so it meets an empty counter when it is
    // switched on.
    auto* attempts = adData->GetRewardedAdData(RewardedType::DoubleReward);
    ASSERT_NE(attempts, nullptr);
    while (attempts->IsAvailable()) attempts->TrySpendAttempt();
    auto& button = MakeButton<Mirefold::Kavo2::UI::Buttons::TimedAttemptAdButton>("Double");
    // The button is inactive while its type and text are filled in, so that switching it on finds
    // both set and can show the disabled look and the count at once.
    button.GetSceneObject()->SetActive(false);
    button.rewardedType = RewardedType::DoubleReward;
    button.attemptTmp = &UIStyle::AddText(*button.GetRect(), "", UIStyle::TextStyle::Light);
    button.GetSceneObject()->SetActive(true);
    EXPECT_TRUE(button.IsDisabled());
    // rfind with position 0 matches only at the start, so this asks whether the text begins with
    // 0.
    EXPECT_EQ(button.attemptTmp->GetText().rfind("0", 0), 0u) << button.attemptTmp->GetText();
    events->Clear();
    button.OnPointerDown({});
    button.OnPointerUp({});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->Count("Sound_OnPlaySound"), 1);
    // The click and its sound go through, but no reward is announced and the attempts stay at 0.
    EXPECT_EQ(events->Count("TimedAttempt_OnTimedAttemptAdSuccessDoubleReward"), 0);
    EXPECT_EQ(attempts->GetCurrentAttempts(), 0);
}
