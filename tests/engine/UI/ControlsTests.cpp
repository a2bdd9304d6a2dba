/*
 * Drives toggles, tabs and interface tweens through the whole engine, with taps at screen
 * positions and simulated frames instead of direct calls to handlers. A tap reaches a toggle,
 * which changes its state, shows or hides what is attached to it and reports through a callback.
 * The last test mixes tweens on game time and on unscaled time, and then destroys the element they
 * act on.
 */
#include "UIFixture.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Controls.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

class ControlsTest : public UITest {
protected:
    Toggle& MakeToggle(const std::string& name, Vector2 point) {
        RectTransform& rect = Box(Root(), name, point, {100, 60});
        AddImage(rect);
        return rect.GetSceneObject()->AddComponent<Toggle>();
    }
};

TEST_F(ControlsTest, AToggleFlipsOnClickAndShowsItsCheckOnlyWhileOn) {
    Toggle& sound = MakeToggle("Sound", {0.5f, 0.5f});
    SceneObject& check = *CreateElement(*sound.GetRect(), "Check").GetSceneObject();
    sound.SetCheck(&check);
    std::vector<bool> heard;
    sound.onValueChanged = [&](bool on) { heard.push_back(on); };
    // Attaching the check already hides it, since the toggle starts off.
    EXPECT_FALSE(check.IsActiveSelf());
    Tap({960, 540});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_TRUE(check.IsActiveSelf());
    Tap({960, 540});
    EXPECT_FALSE(sound.IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The false suppresses the callback but not the change.
    sound.SetIsOn(true, false);
    EXPECT_EQ(heard.size(), 2u) << "a quiet change tells no one";
}

TEST_F(ControlsTest, TabsShowOnePageAtATimeAndTellWhichWasChosen) {
    RectTransform& bar = Box(Root(), "Tabs", {0.5f, 1}, {600, 80});
    auto& tabs = bar.GetSceneObject()->AddComponent<TabView>();
    std::vector<SceneObject*> pages;
    for (int i = 0; i < 3; ++i) {
        // The centres lie at one sixth, one half and five sixths of the bar: 100, 300 and 500
        // units of 600. Tabs 180 wide therefore leave gaps of 20 and never overlap.
        RectTransform& tab = Box(bar, "Tab" + std::to_string(i), {(i + 0.5f) / 3, 0.5f}, {180, 70});
        AddImage(tab);
        pages.push_back(Box(Root(), "Page" + std::to_string(i), {0.5f, 0.5f}, {600, 600}).GetSceneObject());
        tabs.AddTab(tab.GetSceneObject()->AddComponent<Toggle>(), pages.back());
    }
    std::vector<int> chosen;
    // Set after the tabs are added, so the initial choice of the first tab is not recorded.
    tabs.onTabChanged = [&](int index) { chosen.push_back(index); };
    EXPECT_EQ(tabs.GetSelected(), 0);
    EXPECT_TRUE(pages[0]->IsActiveSelf());
    EXPECT_FALSE(pages[2]->IsActiveSelf());
    // Center reads laid-out rectangles, so the new tabs need a layout before they can be tapped.
    Ui().Refresh();
    Tap(Center(*RectTransform::Of(bar.GetSceneObject()->GetChild(2))));
    Tap(Center(*RectTransform::Of(bar.GetSceneObject()->GetChild(2))));  // the chosen one again
    EXPECT_EQ(tabs.GetSelected(), 2);
    // The second tap on the same tab neither reports again nor switches it off.
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_FALSE(pages[0]->IsActiveSelf());
    EXPECT_TRUE(pages[2]->IsActiveSelf());
}

TEST_F(ControlsTest, InterfaceTweensRunOnUnscaledTimeWhenAskedAndDieWithTheirElement) {
    RectTransform& popup = Box(Root(), "Popup", {0.5f, 0.5f}, {400, 300});
    auto& group = popup.GetSceneObject()->AddComponent<OpacityGroup>();
    group.SetAlpha(0);
    UI::Image& fill = AddImage(Box(popup, "Fill", {0.5f, 0.5f}, {200, 20}));
    fill.SetFill(UI::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    Time::SetTimeScale(0);  // a paused game
    UITween::FadeTo(group, 1, 0.25f).SetUpdate(true);
    UITween::MoveTo(popup, {0, 100}, 0.25f).SetUpdate(true);
    UITween::FillTo(fill, 0.5f, 0.25f);  // on game time: waits for the game
    UITween::WidthTo(popup, 500, 0.25f).SetUpdate(true);
    // Enough frames for the 0.25 s tweens to finish, so a fill still at 0 means that it was held
    // by the time scale.
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(group.GetAlpha(), 1);
    EXPECT_EQ(popup.GetAnchoredPosition(), (Vector2{0, 100}));
    EXPECT_FLOAT_EQ(popup.GetSize().x, 500) << "the size tween lays the element out again";
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0);
    // The scale is global state: restoring it lets the fill run and leaves normal time for
    // whatever runs next.
    Time::SetTimeScale(1);
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.5f);

    // One second is far longer than the three frames below, so the fade can only be gone because
    // its element is.
    UITween::FadeTo(group, 0, 1).SetUpdate(true);
    Destroy(popup.GetSceneObject());
    engine.RunFrames(3);  // the tween dies with the popup instead of touching it
    // The count covers the whole system, and the earlier tweens have finished, so 0 shows that the
    // fade was removed.
    EXPECT_EQ(TweenSystem::Current().GetActiveCount(), 0);
}

}  // namespace
