/*
 * Sends presses, drags and releases at screen points and checks which element hears them.
 * Recording targets write each event to a shared log in order, so one comparison covers both who
 * was called and when. Tap plays a whole press, while tests that look between the press and the
 * release call PointerDown, PointerMove and PointerUp themselves. Some tests go through the input
 * system or let frames run, for what happens only with time.
 */
#include "UIFixture.h"
#include "engine/UI/Controls.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

using Log = std::vector<std::string>;
using PointerRoutingTest = UITest;

TEST_F(PointerRoutingTest, APressGoesToTheFrontMostElementUnderThePointer) {
    Target(Root(), "Back", {0.5f, 0.5f}, {400, 400});
    // Added later, so it lies in front of its sibling.
    Target(Root(), "Front", {0.5f, 0.5f}, {100, 100});
    Tap({960, 540});
    // Front covers 910 to 1010 and Back 760 to 1160, so this point meets Back alone.
    Tap({800, 540});
    EXPECT_EQ(log, (Log{"Front down", "Front up", "Front click", "Back down", "Back up", "Back click"}));
}

TEST_F(PointerRoutingTest, APressOnAChildGoesUpToTheNearestHandler) {
    PointerRecorder& button = Target(Root(), "Button", {0.5f, 0.5f}, {300, 100});
    AddLabel(Box(*button.GetRect(), "Label", {0.5f, 0.5f}, {200, 50}), "Play");
    Tap({960, 540});
    EXPECT_EQ(log, (Log{"Button down", "Button up", "Button click"}));
    // The press target is the element that handled the press, not the label that was hit.
    EXPECT_EQ(Ui().GetPressTargetThisFrame(), button.GetRect());
}

TEST_F(PointerRoutingTest, OpacityGroupsLetThePointerThroughOrTurnABranchOff) {
    Target(Root(), "Back", {0.5f, 0.5f}, {400, 400});
    PointerRecorder& front = Target(Root(), "Front", {0.5f, 0.5f}, {100, 100});
    auto& group = front.GetSceneObject()->AddComponent<OpacityGroup>();

    group.SetBlocksPointer(false);  // a passing overlay
    Tap({960, 540});
    EXPECT_EQ(log, (Log{"Back down", "Back up", "Back click"}));

    log.clear();
    group.SetBlocksPointer(true);
    group.SetInteractable(false);  // still in the way, but takes nothing
    Tap({960, 540});
    // Back must stay silent too: a group that is turned off still stops the pointer.
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRoutingTest, TheInputBlockCountsItsHoldersAndSparesThoseThatIgnoreIt) {
    Target(Root(), "Normal", {0.25f, 0.5f}, {100, 100});
    PointerRecorder& always = Target(Root(), "Always", {0.75f, 0.5f}, {100, 100});
    // The one target that keeps hearing the pointer during a block.
    always.ignoreBlock = true;
    const Vector2 normal = Center(*Ui().Raycast({480, 540}));

    Ui().ToggleInputBlock(true);
    Ui().ToggleInputBlock(true);
    // Two holds and one release leave a count of 1, so the input is still blocked.
    Ui().ToggleInputBlock(false);
    Tap(normal);
    Tap({1440, 540});
    EXPECT_EQ(log, (Log{"Always down", "Always up", "Always click"}));

    log.clear();
    Ui().ToggleInputBlock(false);
    // If the count fell to -1, the next single hold would bring it only to 0 and block nothing.
    Ui().ToggleInputBlock(false);  // at zero: stays at zero
    EXPECT_EQ(Ui().GetInputBlockCount(), 0);
    Tap(normal);
    EXPECT_EQ(log, (Log{"Normal down", "Normal up", "Normal click"}));
}

TEST_F(PointerRoutingTest, AReleaseAwayFromThePressedElementIsNoClick) {
    Target(Root(), "Button", {0.5f, 0.5f}, {100, 100});
    Ui().Refresh();
    Ui().PointerDown({960, 540});
    Ui().PointerUp({100, 100});
    // The pressed element still hears the release, wherever it happens, so that it can end its
    // pressed state.
    EXPECT_EQ(log, (Log{"Button down", "Button up"}));
}

TEST_F(PointerRoutingTest, DraggingPastTheThresholdScrollsAndCancelsTheClick) {
    RectTransform& view = Box(Root(), "View", {0.5f, 0.5f}, {400, 400});
    AddImage(view);
    view.GetSceneObject()->AddComponent<Mask>();
    auto& scroll = view.GetSceneObject()->AddComponent<ScrollView>();
    RectTransform& content = Box(view, "Content", {0.5f, 1}, {400, 1200});
    scroll.SetContent(&content);
    // The content hangs from the view's top edge at 740, which puts this row between 490 and 590.
    Target(content, "Row", {0.5f, 1}, {400, 100}, {0, -150});
    Ui().SetDragThreshold(10);
    Ui().Refresh();
    const Vector2 row{960, 540 + 200 - 200};  // centre of the row: 150..250 below the top

    // Below the threshold it is still a click.
    Ui().PointerDown(row);
    // 6 is under the threshold of 10, so the press stays a click.
    Ui().PointerMove(row + Vector2{0, 6});
    Ui().PointerUp(row + Vector2{0, 6});
    EXPECT_EQ(log, (Log{"Row down", "Row up", "Row click"}));

    log.clear();
    Ui().PointerDown(row);
    // 30 is past the threshold and starts the drag. From here on the row can no longer be clicked.
    Ui().PointerMove(row + Vector2{0, 30});
    EXPECT_TRUE(Ui().IsDragging());
    Ui().PointerMove(row + Vector2{0, 80});
    Ui().PointerUp(row + Vector2{0, 80});
    EXPECT_EQ(log, (Log{"Row down", "Row up(drag)"}));
    // The content followed the pointer from where the drag began.
    EXPECT_NEAR(content.GetAnchoredPosition().y, 50, 1e-3f);
}

TEST_F(PointerRoutingTest, TapsFromTheInputReachTheInterfaceAtTheInputStage) {
    Target(Root(), "Button", {0.5f, 0.5f}, {100, 100});
    InputSystem::Get().InjectTap({960, 540});
    engine.RunFrames(1);
    EXPECT_TRUE(Ui().WasPressedThisFrame());
    ASSERT_NE(Ui().GetPressTargetThisFrame(), nullptr);
    EXPECT_EQ(Ui().GetPressTargetThisFrame()->GetPath(), "Canvas/Button");
    // After one frame only the press has arrived.
    EXPECT_EQ(log, (Log{"Button down"}));
    engine.RunFrames(1);  // the injected tap releases a frame later
    EXPECT_EQ(log, (Log{"Button down", "Button up", "Button click"}));
    // The flag tells of a press in this frame only, and the second frame brought just the release.
    EXPECT_FALSE(Ui().WasPressedThisFrame());
}

TEST_F(PointerRoutingTest, AnElementHiddenDuringItsPressHearsNoMore) {
    PointerRecorder& button = Target(Root(), "Button", {0.5f, 0.5f}, {100, 100});
    Ui().Refresh();
    Ui().PointerDown({960, 540});
    button.GetSceneObject()->SetActive(false);
    Ui().Refresh();
    Ui().PointerUp({960, 540});
    // Neither the release nor a click may reach an element that is no longer active.
    EXPECT_EQ(log, (Log{"Button down"}));
}

TEST_F(PointerRoutingTest, ADestroyedElementIsNeverHitAgainEvenBeforeTheNextRefresh) {
    PointerRecorder& button = Target(Root(), "Button", {0.5f, 0.5f}, {100, 100});
    EXPECT_EQ(Ui().Raycast({960, 540}), button.GetRect());
    // The object lives on until the frame ends, so a frame has to run before the checks.
    Destroy(button.GetSceneObject());
    engine.RunFrames(1);  // deleted at the frame's end
    // Without a refresh the hit test works from what it gathered earlier, and must still notice
    // that the element is gone.
    EXPECT_EQ(Ui().RaycastNoRefresh({960, 540}), nullptr);
    EXPECT_EQ(Ui().Raycast({960, 540}), nullptr);
    // The focus search must pass over it as well, which leaves nothing to focus.
    EXPECT_FALSE(Ui().MoveFocus({0, 1}));
}

TEST_F(PointerRoutingTest, AButtonShrinksWhilePressedAndRunsItsCallbacksOnClick) {
    RectTransform& rect = Box(Root(), "Play", {0.5f, 0.5f}, {200, 80});
    AddImage(rect);
    auto& button = rect.GetSceneObject()->AddComponent<Button>();
    int clicks = 0;
    button.AddOnClick([&] { ++clicks; });
    Ui().Refresh();
    Ui().PointerDown({960, 540});
    EXPECT_TRUE(button.IsPressed());
    // 12 frames of 1/60 s give the shrinking time to settle at 0.95.
    engine.RunFrames(12);  // 0.2 s of unscaled time
    EXPECT_NEAR(rect.GetTransform().GetLocalScale().x, 0.95f, 1e-3f);
    Ui().Refresh();
    Ui().PointerUp({960, 540});
    engine.RunFrames(12);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(rect.GetTransform().GetLocalScale().x, 1.0f, 1e-3f);
    button.SetInteractable(false);
    Tap({960, 540});
    // The tap on the button that was turned off must not run the callback, so the count is still
    // 1.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
