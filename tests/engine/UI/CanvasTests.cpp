/*
 * Checks how a canvas turns the screen size into a scale factor and element rectangles, and when
 * it lays elements out. Most tests change the screen, the match factor or an element, call
 * Refresh, and compare the resulting rectangles in pixels, measured from the bottom left. Changes
 * take effect at that refresh, so reading a rectangle earlier would give the old layout. The last
 * test sends a tap through two overlapping canvases instead.
 */
#include "UIFixture.h"
#include "engine/Core/Transform.h"

#include <cmath>

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

using CanvasTest = UITest;

TEST(CanvasScale, TheMatchFactorBlendsFittingTheWidthAndTheHeight) {
    const struct {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1920, 1080}, 0, 1},
        {{1920, 1080}, 1, 1},
        {{1280, 720}, 0, 2.0f / 3},
        {{1280, 720}, 0.5f, 2.0f / 3},
        {{1280, 720}, 1, 2.0f / 3},
        {{2340, 1080}, 0, 2340.0f / 1920},
        {{2340, 1080}, 1, 1},
        {{2340, 1080}, 0.5f, std::sqrt(2340.0f / 1920)},  // the geometric mean of the two fits
        {{1080, 1920}, 0, 0.5625f},
        {{1080, 1920}, 1, 1920.0f / 1080},
        {{1080, 1920}, 0.5f, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1920, 1080}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(CanvasTest, TheCanvasCoversTheScreenInCanvasUnits) {
    // The canvas size is the screen size divided by the scale. Fitting 2340 by 1080 to the width
    // gives a scale of 1.21875 and a canvas of 1920 by about 886.
    const struct {
        int width, height;
        float match;
        Vector2 size;
    } cases[] = {
        {2340, 1080, 1, {2340, 1080}},
        {2340, 1080, 0, {1920, 1080 * 1920 / 2340.0f}},
        {1280, 720, 0.5f, {1920, 1080}},
    };
    for (const auto& c : cases) {
        RenderSystem::Get().SetScreenSize(c.width, c.height);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.Refresh();
        EXPECT_NEAR(canvas.GetSize().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas.GetSize().y, c.size.y, 0.01f);
        // In pixels the root fills the screen whatever the scale.
        ExpectRect(Root().GetScreenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(CanvasTest, AResizeLaysTheInterfaceOutAgainAtOnce) {
    RectTransform& corner = Box(Root(), "Corner", {1, 1}, {100, 50});
    RectTransform& bar = CreateElement(Root(), "Bar");
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    // The size is added to the span between the anchors, so 0 in x means the full width of the
    // parent.
    bar.SetSizeDelta({0, 80});
    canvas.Refresh();
    // The box sits with its own top right corner in the screen's: 1920 - 100 = 1820 and 1080 - 50
    // = 1030.
    ExpectRect(corner.GetScreenRect(), {1820, 1030, 100, 50});

    RenderSystem::Get().SetScreenSize(2340, 1080);  // match 0: 1.21875 px per unit
    canvas.Refresh();
    const float s = 2340.0f / 1920;
    ExpectRect(corner.GetScreenRect(), {2340 - 100 * s, 1080 - 50 * s, 100 * s, 50 * s}, 0.05f);
    ExpectRect(bar.GetScreenRect(), {0, 0, 2340, 80 * s}, 0.05f);
}

TEST_F(CanvasTest, TheResizeHookSetsTheMatchBeforeTheNewLayout) {
    std::vector<std::pair<int, int>> seen;
    canvas.onScreenResized = [&](int w, int h) {
        seen.emplace_back(w, h);
        // 1920 by 1080 has a ratio of about 1.78, which clamps to match 0, and 2340 by 1080 about
        // 2.17, which clamps to 1.
        canvas.SetMatchWidthOrHeight(std::clamp((static_cast<float>(w) / h - 1.8f) * 10, 0.0f, 1.0f));
    };
    canvas.Refresh();
    RenderSystem::Get().SetScreenSize(2340, 1080);
    canvas.Refresh();
    canvas.Refresh();  // no new size, no call
    // The first refresh also reports its size, so there is one call for it and one for the resize.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], std::make_pair(2340, 1080));
    EXPECT_FLOAT_EQ(canvas.GetMatchWidthOrHeight(), 1.0f);
    // Fitting the height gives 1080 / 1080 = 1. A match applied only after the scale was computed
    // would leave 1.21875 here.
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 1.0f);
}

TEST_F(CanvasTest, LayoutRunsOnlyWhenSomethingThatSizesElementsChanged) {
    RectTransform& panel = Box(Root(), "Panel", {0.5f, 0.5f}, {400, 300});
    AddLabel(Box(panel, "Title", {0.5f, 1}, {300, 60}), "Title");
    canvas.Refresh();
    // Taken after a first refresh, so the passes that building the panel needs are not counted.
    const auto passes = canvas.GetLayoutPassCount();
    canvas.Refresh();
    panel.SetAnchoredPosition({50, 20});                  // moves only
    panel.GetTransform().SetLocalScale({1.2f, 1.2f, 1});  // animation scale
    panel.GetTransform().SetLocalRotation(10);
    canvas.Refresh();
    EXPECT_EQ(canvas.GetLayoutPassCount(), passes);
    panel.SetSizeDelta({500, 300});
    canvas.Refresh();
    EXPECT_EQ(canvas.GetLayoutPassCount(), passes + 1);
    EXPECT_FLOAT_EQ(panel.GetSize().x, 500);
}

TEST_F(CanvasTest, AnElementMovedOrReorderedBehindTheToolkitsBackIsLaidOutAtTheNextRefresh) {
    RectTransform& a = Box(Root(), "A", {0, 0}, {100, 100});
    RectTransform& b = Box(Root(), "B", {1, 1}, {200, 200});
    RectTransform& child = Box(a, "Child", {1, 1}, {10, 10});
    canvas.Refresh();
    ExpectRect(child.GetScreenRect(), {90, 90, 10, 10});
    // Passing false keeps the local placement, so the child stays in its parent's top right
    // corner, now that of B: 1920 - 10 = 1910.
    child.GetTransform().SetParent(&b.GetTransform(), false);  // tells no one
    canvas.Refresh();
    ExpectRect(child.GetScreenRect(), {1910, 1070, 10, 10});
}

TEST_F(CanvasTest, HigherSortingOrdersDrawAboveAndTakeThePointerFirst) {
    Canvas& front = CreateCanvas("Front", 5);
    Target(Root(), "Back", {0.5f, 0.5f}, {200, 200});
    Target(front.GetRect(), "Top", {0.5f, 0.5f}, {200, 200});
    Tap({960, 540});
    // Both targets lie under the tapped point, so the absence of "Back" shows that the upper
    // canvas keeps the pointer to itself.
    EXPECT_EQ(log, (std::vector<std::string>{"Top down", "Top up", "Top click"}));
    const auto& canvases = Ui().GetCanvases();
    ASSERT_EQ(canvases.size(), 2u);
    // The list is ordered from back to front.
    EXPECT_EQ(canvases.back(), &front);
}

}  // namespace
