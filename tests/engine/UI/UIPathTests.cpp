/*
 * Checks finding and clicking elements by path, and the messages given when that fails.
 * FindElement returns an element or an error text, while ClickByPath returns an empty string when
 * the click is accepted. An accepted click goes through the input and reaches its target in the
 * frames that follow, so tests run frames before they read the recorder's log. The last test plays
 * clicks from an input script, where a refused click ends the script.
 */
#include "UIFixture.h"
#include "engine/Input/InputScript.h"
#include "engine/UI/Controls.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UIPath.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

class UIPathTest : public UITest {
protected:
    UIPathTest() {
        RectTransform& bar = Box(Root(), "TopBar", {0.5f, 1}, {1920, 120});
        AddImage(bar);
        // Recorded presses go to the fixture's log under the name "Gold".
        gold = &Target(bar, "Gold", {0.2f, 0.5f}, {200, 80});
        AddLabel(Box(*gold->GetRect(), "Amount", {0.5f, 0.5f}, {150, 60}), "<color=#FFD700>1.2K</color>");
        // A bare box with no graphic or handler, used below as an element that exists but cannot
        // be pressed.
        Box(bar, "Title", {0.5f, 0.5f}, {300, 80});
        Ui().Refresh();
    }
    PointerRecorder* gold = nullptr;
};

TEST_F(UIPathTest, AnElementIsFoundByItsNamesFromTheCanvasDown) {
    const ElementLookup found = FindElement(Ui(), "Canvas/TopBar/Gold/Amount");
    ASSERT_NE(found.element, nullptr) << found.error;
    EXPECT_EQ(found.element->GetPath(), "Canvas/TopBar/Gold/Amount");
}

TEST_F(UIPathTest, AMissingElementIsReportedWithWhatIsThereInstead) {
    // An error names the deepest element that was found and lists what it holds. In "Canvas//Gold"
    // the empty name between the slashes is looked up like any other, so the search stops at
    // 'Canvas'.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"Menu/TopBar", "no canvas is named 'Menu' (canvases: Canvas)"},
        {"Canvas/TopBar/Gems", "'Canvas/TopBar' has no element 'Gems' (its elements: Gold, Title)"},
        {"Canvas//Gold", "'Canvas' has no element '' (its elements: TopBar)"},
        {"", "an empty element path"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindElement(Ui(), c.path).error, c.error) << c.path;
}

TEST_F(UIPathTest, ClickingByPathTapsTheElementThroughTheInput) {
    EXPECT_EQ(ClickByPath("Canvas/TopBar/Gold"), "");
    // ClickByPath only hands the tap over; press, release and click reach Gold while these frames
    // run.
    engine.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Gold down", "Gold up", "Gold click"}));
    // A label inside a button clicks the button.
    log.clear();
    EXPECT_EQ(ClickByPath("Canvas/TopBar/Gold/Amount"), "");
    engine.RunFrames(2);
    // Amount has no recorder, so the entry can only come from its parent, Gold.
    EXPECT_EQ(log.back(), "Gold click");
}

TEST_F(UIPathTest, AClickThatCannotHappenSaysWhy) {
    // Under comes before Popup among the siblings and lies at the same centre, so the later and
    // larger Popup is drawn over it.
    Target(Root(), "Under", {0.5f, 0.5f}, {100, 100});
    RectTransform& popup = Box(Root(), "Popup", {0.5f, 0.5f}, {800, 600});
    AddImage(popup);
    Target(popup, "Close", {1, 1}, {80, 80});
    RectTransform& hidden = Box(Root(), "Hidden", {0, 0}, {100, 100});
    // Inside is active itself; only its parent is switched off, and the message has to name that
    // parent.
    Target(hidden, "Inside", {0.5f, 0.5f}, {50, 50});
    hidden.GetSceneObject()->SetActive(false);
    // 2000 units right of the centre is x = 2960, beyond the 1920 wide screen.
    Target(Root(), "Off", {0.5f, 0.5f}, {100, 100}, {2000, 0});
    auto& fade = popup.GetSceneObject()->AddComponent<OpacityGroup>();

    // Each row prepares one obstacle through setUp and gives the reason expected for it. Close
    // appears twice, since the same opacity group can stop a click by refusing input or by fading
    // it out.
    const struct {
        const char* path;
        std::function<void()> setUp;
        const char* error;
    } cases[] = {
        {"Canvas/TopBar/Title", [] {},
         "'Canvas/TopBar/Title' is not interactable: nothing on it answers presses"},
        {"Canvas/Hidden/Inside", [] {}, "'Canvas/Hidden/Inside' is hidden ('Canvas/Hidden' is inactive)"},
        {"Canvas/Off", [] {}, "'Canvas/Off' is outside the screen"},
        {"Canvas/Under", [] {}, "'Canvas/Under' is covered by 'Canvas/Popup'"},
        {"Canvas/Popup/Close", [&] { fade.SetInteractable(false); },
         "'Canvas/Popup/Close' is not interactable (the opacity group of 'Canvas/Popup' turns it off)"},
        {"Canvas/Popup/Close", [&] { fade.SetAlpha(0); },
         "'Canvas/Popup/Close' is hidden (faded out to opacity 0)"},
        {"Canvas/TopBar/Gold", [&] { Ui().ToggleInputBlock(true); },
         "'Canvas/TopBar/Gold' is not interactable: the interface's input is blocked"},
        {"Canvas/TopBar/Silver", [] {},
         "'Canvas/TopBar' has no element 'Silver' (its elements: Gold, Title)"},
    };
    for (const auto& c : cases) {
        // The group and the input block are shared by the rows, so they are restored first;
        // otherwise an earlier obstacle would answer for a later row.
        fade.SetInteractable(true);
        fade.SetAlpha(1);
        Ui().ResetInputBlock();
        c.setUp();
        EXPECT_EQ(ClickByPath(c.path), std::string("cannot click '") + c.path + "': " + c.error);
    }
    // Gives a tap that was queued by mistake the time to show up in the log. Input is open again
    // here, because the last row reset the block and did not set it anew.
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty()) << "a refused click taps nothing";
}

TEST_F(UIPathTest, ARowScrolledOutOfItsViewCannotBeClicked) {
    RectTransform& view = Box(Root(), "View", {0.5f, 0.5f}, {300, 200});
    AddImage(view);
    view.GetSceneObject()->AddComponent<Mask>();
    RectTransform& content = Box(view, "Content", {0.5f, 1}, {300, 500});
    view.GetSceneObject()->AddComponent<ScrollView>().SetContent(&content);
    // The view covers y 440 to 640 and the 500 high content hangs from its top down to y = 140.
    // Row9 fills y 140 to 240: on the screen, but below the mask, so the reason must be the
    // scrolling and not the screen's edge.
    Target(content, "Row9", {0.5f, 0}, {300, 100});
    EXPECT_EQ(ClickByPath("Canvas/View/Content/Row9"),
              "cannot click 'Canvas/View/Content/Row9': 'Canvas/View/Content/Row9' is scrolled out of view");
}

TEST_F(UIPathTest, AScriptsClickThatFailsStopsTheScriptNamingTheAction) {
    std::string error;
    auto script = InputScript::Parse(R"([{"at": 0, "click": "Canvas/TopBar/Gold"},
                                         {"frame": 3, "click": "Canvas/TopBar/Nothing"},
                                         {"frame": 4, "quit": true}])",
                                     error);
    // Without a parsed script there is nothing to dereference below, so the test ends here with
    // the parser's message.
    ASSERT_TRUE(script) << error;
    bool quit = false;
    // The click callback passes on the error text of ClickByPath; a text that is not empty makes
    // the player fail. The script takes no screenshot, so that callback can stay empty.
    InputScriptPlayer player(*script, {.click = [](const std::string& path) { return ClickByPath(path); },
                                       .screenshot = {},
                                       .quit = [&] { quit = true; },
                                       .failed = {}});
    for (int frame = 1; frame <= 5 && !player.HasFailed(); ++frame) {
        // The order within a frame matters: the input starts a new frame, the player writes its
        // actions into that state, and the engine then steps and delivers them.
        InputSystem::Get().BeginFrame();
        player.Apply(frame, frame / 60.0, {1920, 1080}, InputSystem::Get().GetState());
        engine.Step(1.0f / 60);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Gold down", "Gold up", "Gold click"}));
    // Actions are counted from 1 in the message, and the reason from ClickByPath follows
    // unchanged.
    EXPECT_EQ(player.GetFailure(),
              "action 2 (frame 3): cannot click 'Canvas/TopBar/Nothing': 'Canvas/TopBar' has no element "
              "'Nothing' (its elements: Gold, Title)");
    EXPECT_FALSE(quit) << "nothing after the failure is played";
}

}  // namespace
