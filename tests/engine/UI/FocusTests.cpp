/*
 * Moves the interface focus over a grid of six buttons with direct calls, injected keys and
 * gamepad buttons, and checks who holds it after each step. The fixture's constructor builds the
 * grid and refreshes it, so every test starts with laid-out elements and no focus. Presses on the
 * focused element end up in the log that the recording targets share, and Back is tested through
 * hooks that note their own calls.
 */
#include "UIFixture.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

using Log = std::vector<std::string>;

class FocusTest : public UITest {
protected:
    FocusTest() {
        // A 3 × 2 grid of buttons: A B C on top, D E F below.
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        // Columns stand at 480, 960 and 1440 and rows at 756 and 324 on the 1920 × 1080 canvas.
        for (int i = 0; i < 6; ++i)
            Target(Root(), names[i], {0.25f + 0.25f * (i % 3), i < 3 ? 0.7f : 0.3f}, {200, 100});
        Ui().Refresh();
    }
    // An empty string stands for no focus, so comparisons need no null check.
    std::string Focused() {
        const RectTransform* focused = Ui().GetFocused();
        return focused ? focused->GetSceneObject()->GetName() : "";
    }
    // Two frames cover the press and its release: after one Enter the log already holds down, up
    // and click.
    void Press(Key key) {
        InputSystem::Get().InjectKeyPress(key);
        engine.RunFrames(2);
    }
};

TEST_F(FocusTest, ArrowsMoveTheFocusToTheNearestElementThatWay) {
    EXPECT_TRUE(Ui().MoveFocus({1, 0}));
    EXPECT_EQ(Focused(), "A") << "with nothing focused the top-left one is taken";
    // The focus carries over from step to step, starting at A. The second move right from C finds
    // nothing further and must leave the focus there instead of wrapping round.
    const struct {
        Vector2 direction;
        const char* to;
    } steps[] = {{{1, 0}, "B"}, {{1, 0}, "C"}, {{1, 0}, "C"}, {{0, -1}, "F"}, {{-1, 0}, "E"}, {{0, 1}, "B"}};
    for (const auto& step : steps) {
        Ui().MoveFocus(step.direction);
        EXPECT_EQ(Focused(), step.to);
    }
    EXPECT_TRUE(Ui().IsFocusVisible());
    Tap({10, 10});  // the pointer hides the ring
    EXPECT_FALSE(Ui().IsFocusVisible());
}

TEST_F(FocusTest, KeysAndTheGamepadDriveTheFocusThroughTheInput) {
    Press(Key::Down);
    EXPECT_EQ(Focused(), "A");
    Press(Key::Right);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "E");
    InputSystem::Get().InjectGamepadPress(GamepadButton::DPadLeft);
    engine.RunFrames(2);
    EXPECT_EQ(Focused(), "D");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "E");
    Press(Key::Enter);
    EXPECT_EQ(log, (Log{"E down", "E up", "E click"}));
    InputSystem::Get().InjectGamepadPress(GamepadButton::A);
    engine.RunFrames(2);
    EXPECT_EQ(log.back(), "E click");
    // Three entries from Enter and three from the gamepad button.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(FocusTest, TheFocusSkipsWhatIsCoveredOrTurnedOff) {
    // A modal panel over the top row: only its own button and the bottom row stay reachable.
    RectTransform& modal = Box(Root(), "Modal", {0.5f, 0.7f}, {1920, 300});
    AddImage(modal, {}, Color(0, 0, 0, 0.5f));
    Target(modal, "Ok", {0.9f, 0.5f}, {100, 60});
    Ui().Refresh();
    Ui().MoveFocus({0, 1});
    EXPECT_EQ(Focused(), "Ok");
    Ui().MoveFocus({1, 0});
    EXPECT_EQ(Focused(), "Ok") << "nothing lies right of it";
    Ui().MoveFocus({0, -1});
    // Ok sits at x 1728, so F at 1440 is the closest button below.
    EXPECT_EQ(Focused(), "F");
    Ui().MoveFocus({0, 1});
    EXPECT_EQ(Focused(), "Ok") << "C lies under the modal";

    modal.GetSceneObject()->AddComponent<OpacityGroup>().SetInteractable(false);
    Ui().ToggleInputBlock(true);
    Ui().Refresh();
    Ui().SetFocus(nullptr);
    EXPECT_FALSE(Ui().MoveFocus({0, 1})) << "nothing takes focus while the input is blocked";
}

TEST_F(FocusTest, FocusingARowOfAScrollViewScrollsItIntoView) {
    RectTransform& view = Box(Root(), "View", {0.5f, 0.5f}, {300, 200});
    AddImage(view);
    view.GetSceneObject()->AddComponent<Mask>();
    auto& scroll = view.GetSceneObject()->AddComponent<ScrollView>();
    RectTransform& content = Box(view, "Content", {0.5f, 1}, {300, 0});
    content.GetSceneObject()->AddComponent<VerticalLayout>();
    content.GetSceneObject()->AddComponent<ContentSizeFitter>();
    scroll.SetContent(&content);
    for (int i = 0; i < 10; ++i) Target(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {300, 50});
    Ui().Refresh();
    // The view spans 440 to 640 in height and rows are 50 high, so 620 falls in the first one.
    Ui().SetFocus(Ui().Raycast({960, 620}));  // Row0
    EXPECT_EQ(Focused(), "Row0");
    for (int i = 0; i < 6; ++i) {
        Ui().MoveFocus({0, -1});
        // Each move may scroll the content, so the rows are placed again before the next one.
        Ui().Refresh();
    }
    EXPECT_EQ(Focused(), "Row6");
    const RectTransform* row = Ui().GetFocused();
    EXPECT_GE(row->GetScreenRect().y, view.GetScreenRect().y - 0.01f);
    // Row6 ends 350 below the content's top and the view shows 200, so it takes about 150 of
    // scrolling to reveal it.
    EXPECT_GT(content.GetAnchoredPosition().y, 100);
}

TEST_F(FocusTest, BackAsksTheLatestHookFirstUntilOneHandlesIt) {
    Log calls;
    const int menu = Ui().AddBackHandler([&] {
        calls.push_back("menu");
        return true;
    });
    Ui().AddBackHandler([&] {
        calls.push_back("popup");
        return false;  // no popup open
    });
    Press(Key::Escape);
    EXPECT_EQ(calls, (Log{"popup", "menu"}));
    Ui().RemoveBackHandler(menu);
    InputSystem::Get().InjectGamepadPress(GamepadButton::B);
    engine.RunFrames(2);
    // With the menu hook gone, only the popup hook is asked again, and its false ends the search
    // unhandled.
    EXPECT_EQ(calls, (Log{"popup", "menu", "popup"}));
    Ui().ToggleInputBlock(true);
    EXPECT_FALSE(Ui().Back());
    // A blocked Back asks no hook at all, so the count stays at three.
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
