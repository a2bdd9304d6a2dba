/*
 * Drives a ScrollView with simulated drags and checks how its content moves, coasts, springs back
 * and stops. The fixture hangs tall content from the top of a masked view; Drag feeds pointer
 * moves to the UISystem and steps the view by hand, so time advances in exact frames. Results are
 * read from the content's anchored y, which is 0 at the top end and grows as the content moves up.
 * The pause test lets the engine run the frames instead.
 */
#include "UIFixture.h"
#include "engine/Core/Time.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

class ScrollViewTest : public UITest {
protected:
    ScrollViewTest() {
        view = &Box(Root(), "View", {0.5f, 0.5f}, {400, 400});
        // The image lets the view take the presses that start a drag; the content has no graphic
        // of its own.
        AddImage(*view);
        view->GetSceneObject()->AddComponent<Mask>();
        scroll = &view->GetSceneObject()->AddComponent<ScrollView>();
        content = &Box(*view, "Content", {0.5f, 1}, {400, 1400});  // 1000 units can scroll
        scroll->SetContent(content);
        // Every first move in these tests is at least 30 units, well past this threshold, so it
        // counts as a drag and not as a press.
        Ui().SetDragThreshold(5);
        // Lays the boxes out before the first press has to find the view.
        Ui().Refresh();
    }
    /// Drags from the view's centre by `dy` in `steps` moves, one frame (1/60 s) apart.
    void Drag(float dy, int steps) {
        const Vector2 start{960, 540};
        Ui().PointerDown(start);
        for (int i = 1; i <= steps; ++i) {
            // Moves are measured from the start, not added up, so the last one lands exactly on
            // start + dy and the release adds no further movement.
            Ui().PointerMove(start + Vector2{0, dy * i / steps});
            scroll->Step(1.0f / 60);
        }
        Ui().PointerUp(start + Vector2{0, dy});
    }
    float Y() const { return content->GetAnchoredPosition().y; }

    RectTransform* view = nullptr;
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, PulledPastItsEndTheContentResistsAndSpringsBack) {
    Drag(-300, 10);  // down, past the top end
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -300) << "the pull past the end gives less than the pointer moved";
    EXPECT_LT(scroll->GetOverscroll().y, 0);
    // One second of frames for the spring to settle.
    for (int i = 0; i < 60; ++i) scroll->Step(1.0f / 60);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->GetVelocity().y, 0);
}

TEST_F(ScrollViewTest, AFlungListCoastsSlowsDownAndStopsWithinItsEnds) {
    // 50 units per frame, about 3000 units per second.
    Drag(200, 4);  // a quick flick up
    const float released = Y();
    const float speed = scroll->GetVelocity().y;
    EXPECT_GT(speed, 1000);
    scroll->Step(1.0f / 60);
    // The distance of one frame just after the release, compared below with one frame half a
    // second later.
    const float first = Y() - released;
    for (int i = 0; i < 30; ++i) scroll->Step(1.0f / 60);
    const float later = Y();
    scroll->Step(1.0f / 60);
    EXPECT_GT(first, Y() - later) << "it slows down";
    EXPECT_LT(scroll->GetVelocity().y, speed);
    // Ten more seconds, enough for the speed to become exactly zero and not just small.
    for (int i = 0; i < 600; ++i) scroll->Step(1.0f / 60);
    EXPECT_EQ(scroll->GetVelocity().y, 0);
    EXPECT_GE(Y(), released);
    EXPECT_LE(Y(), 1000.5f) << "and ends within the content";
}

TEST_F(ScrollViewTest, ClampedContentNeverLeavesItsEnds) {
    scroll->SetMovement(ScrollView::Movement::Clamped);
    Drag(-300, 10);
    EXPECT_FLOAT_EQ(Y(), 0);
    // Far more than the 1000 units there are, so the result is the bottom end itself.
    Drag(5000, 10);
    EXPECT_FLOAT_EQ(Y(), 1000);
}

TEST_F(ScrollViewTest, TheNormalizedPositionRunsFromTheBottomToTheTop) {
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1, 1e-4f);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(Y(), 1000, 1e-3f);
    // 1 is the top and 0 the bottom, so y = (1 - 0.25) × 1000 = 750.
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(Y(), 750, 1e-3f);
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewStaysPut) {
    content->SetSizeDelta({400, 100});
    Ui().Refresh();
    Drag(150, 5);
    // Nothing can scroll here, so whatever the drag moved has to be undone within these two
    // seconds.
    for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollViewTest, ItKeepsScrollingWhileTheGameIsPaused) {
    Drag(200, 4);
    const float released = Y();
    Time::SetTimeScale(0);
    engine.RunFrames(10);
    EXPECT_GT(Y(), released);
    // The time scale is global and would otherwise stay at 0 for the tests that follow.
    Time::SetTimeScale(1);
}

}  // namespace
