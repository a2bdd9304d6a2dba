/*
 * Checks how anchors, pivot, size delta, position, scale and rotation become a box on the screen,
 * measured from the bottom left with y upwards. Each layout test builds elements under the
 * fixture's canvas, changes them, refreshes the canvas and only then reads rectangles or points,
 * so the numbers come from the finished layout. On the fixture's screen one canvas unit is one
 * pixel, which lets the expected values be worked out by hand; one test picks a smaller screen to
 * bring a scale in. Paths depend on names and parents alone, so their test needs no refresh.
 */
#include "UIFixture.h"
#include "engine/Core/Transform.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

using RectTransformTest = UITest;

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheBoxInItsParent) {
    RectTransform& parent = Box(Root(), "Parent", {0, 0}, {400, 200}, {100, 100});
    // The parent covers x 100 to 500 and y 100 to 300. A child is as big as the span between its
    // anchors plus sizeDelta, and its pivot lies at the same fraction of that span, moved by
    // position. In "offset stretch" the span is 200 × 100 from (200, 100), so the size is 210 ×
    // 100 and the corner lands on (205, 105).
    const struct {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;  // on screen
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {275, 190, 50, 20}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 20}, {-10, -10}, {440, 270, 50, 20}},
        {"stretched less insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 120, 380, 160}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {100, 270, 400, 30}},
        {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {0, 0}, {300, 200, 50, 20}},
        {"offset stretch", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {10, 0}, {5, 5}, {205, 105, 210, 100}},
    };
    for (const auto& c : cases) {
        RectTransform& child = CreateElement(parent, c.name);
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.position);
        canvas.Refresh();
        // ExpectRect reports failures at its own lines, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.name);
        ExpectRect(child.GetScreenRect(), c.expected);
    }
}

TEST_F(RectTransformTest, StretchAndSetSizeWorkInTheParentsCurrentBox) {
    RectTransform& parent = Box(Root(), "Parent", {0, 0}, {400, 200});
    RectTransform& child = CreateElement(parent, "Child");
    child.Stretch({10, 20, 30, 40});  // left, right, top, bottom
    canvas.Refresh();
    // The width is 400 - 10 - 20 = 370, the height 200 - 30 - 40 = 130, and the bottom inset alone
    // sets y.
    ExpectRect(child.GetScreenRect(), {10, 40, 370, 130});
    // SetSize takes the final size, not the delta: where anchors span the whole 400 × 200 parent,
    // 100 × 50 means a delta of -300 × -150.
    child.SetSize({100, 50});
    canvas.Refresh();
    EXPECT_FLOAT_EQ(child.GetSize().x, 100);
    EXPECT_FLOAT_EQ(child.GetSize().y, 50);
}

TEST_F(RectTransformTest, ScaleAndRotationTurnTheBoxAboutItsPivot) {
    RectTransform& box = Box(Root(), "Box", {0.5f, 0.5f}, {100, 50});
    box.GetTransform().SetLocalScale({2, 2, 1});
    canvas.Refresh();
    // Doubled about its centre (960, 540), the box reaches 100 units to each side and 50 up and
    // down.
    ExpectRect(box.GetScreenRect(), {860, 490, 200, 100});

    box.GetTransform().SetLocalScale({1, 1, 1});
    // The anchored position is still zero, so the new pivot, now the bottom-left corner, moves
    // onto the anchor at the screen's centre.
    box.SetPivot({0, 0});
    box.GetTransform().SetLocalRotation(90);
    canvas.Refresh();
    // The pivot stays at the centre of the screen; the box's bottom edge now points up.
    const Vector2 pivot = box.GetScreenPosition();
    EXPECT_NEAR(pivot.x, 960, 1e-3f);
    EXPECT_NEAR(pivot.y, 540, 1e-3f);
    const Vector2 end = box.GetScreenMatrix().Apply({100, 0});
    EXPECT_NEAR(end.x, 960, 1e-3f);
    EXPECT_NEAR(end.y, 640, 1e-3f);
    // After the quarter turn the box covers x 910 to 960 and y 540 to 640. This point is inside
    // only when the rotation is counted; unrotated, the box would start at x = 960.
    EXPECT_TRUE(box.ContainsScreenPoint({950, 600}));
    EXPECT_FALSE(box.ContainsScreenPoint({1000, 530}));
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsBoxAndTransform) {
    RectTransform& parent = Box(Root(), "Parent", {0.5f, 0.5f}, {200, 200});
    RectTransform& child = Box(parent, "Child", {1, 1}, {20, 20});
    parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    parent.SetAnchoredPosition({100, 0});
    canvas.Refresh();
    // Parent: 100 × 100 on screen around (1060, 540); the child sits on its top-right corner.
    ExpectRect(child.GetScreenRect(), {1100, 580, 10, 10});
}

TEST_F(RectTransformTest, TheTransformsOffsetAddsToTheAnchoredPositionForShakes) {
    RectTransform& box = Box(Root(), "Box", {0, 0}, {10, 10}, {100, 100});
    // Only x and y shift the box, 100 + 7 and 100 - 3; the depth of 99 must leave the rectangle
    // alone.
    box.GetTransform().SetLocalPosition({7, -3, 99});
    canvas.Refresh();
    ExpectRect(box.GetScreenRect(), {107, 97, 10, 10});
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotOnTheScreenPoint) {
    // At this size a canvas unit is 2/3 pixel, so mixing up pixels and units would show.
    RenderSystem::Get().SetScreenSize(1280, 720);
    RectTransform& parent = Box(Root(), "Parent", {0.5f, 0.5f}, {400, 400}, {-200, 0});
    RectTransform& marker = Box(parent, "Marker", {0, 1}, {30, 30});
    canvas.Refresh();
    // The marker's anchor, the parent's top-left corner, is at about (373.3, 493.3) pixels.
    // Reaching (1000, 100) therefore takes an anchored position of (940, -590) units. The refresh
    // before this call makes the parent's place current, the one after it applies the new
    // position.
    marker.SetScreenPosition({1000, 100});
    canvas.Refresh();
    const Vector2 p = marker.GetScreenPosition();
    EXPECT_NEAR(p.x, 1000, 1e-2f);
    EXPECT_NEAR(p.y, 100, 1e-2f);
}

TEST_F(RectTransformTest, PathsAreNamesFromTheCanvasDownAndUniqueAmongSiblings) {
    RectTransform& bar = CreateElement(Root(), "TopBar");
    RectTransform& gold = CreateElement(bar, "Gold");
    RectTransform& again = CreateElement(bar, "Gold");
    RectTransform& third = CreateElement(bar, "Gold");
    RectTransform& slash = CreateElement(bar, "a/b");
    EXPECT_EQ(gold.GetPath(), "Canvas/TopBar/Gold");
    // The first of equal siblings keeps its plain name and later ones count from 2, which keeps
    // each path unique.
    EXPECT_EQ(again.GetPath(), "Canvas/TopBar/Gold#2");
    EXPECT_EQ(third.GetPath(), "Canvas/TopBar/Gold#3");
    // A slash separates the names in a path, so one inside a name is replaced.
    EXPECT_EQ(slash.GetPath(), "Canvas/TopBar/a_b");
    // Same names under different parents are fine.
    EXPECT_EQ(CreateElement(gold, "Icon").GetPath(), "Canvas/TopBar/Gold/Icon");
    EXPECT_EQ(CreateElement(again, "Icon").GetPath(), "Canvas/TopBar/Gold#2/Icon");
}

}  // namespace
