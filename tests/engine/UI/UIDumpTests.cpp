/*
 * Checks the JSON description of the interface, first as a value from DescribeInterface and then
 * as a file written by UIDumpFile. The fixture builds one element for each state of interest: a
 * pressable box, a label with markup, a faded element and an inactive one. The screen is smaller
 * than the canvas, so rectangles in pixels differ from those in canvas units. The file test mixes
 * a capture that waits for the next frame with one taken at once, and reads the result back after
 * the writer is gone.
 */
#include "UIFixture.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UIDump.h"

#include <filesystem>
#include <fstream>

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

class UIDumpTest : public UITest {
protected:
    UIDumpTest() {
        RenderSystem::Get().SetScreenSize(1280, 720);  // 2/3 pixel per canvas unit
        RectTransform& bar = Box(Root(), "TopBar", {0.5f, 1}, {1920, 120});
        AddImage(bar);
        Target(bar, "Gold", {0, 0.5f}, {300, 90}, {0, 0});
        AddLabel(Box(bar, "Title", {0.5f, 0.5f}, {300, 90}), "<color=red>Shop</color> 2");
        RectTransform& faded = Box(Root(), "Faded", {0.5f, 0.5f}, {100, 100});
        faded.GetSceneObject()->AddComponent<OpacityGroup>().SetAlpha(0);
        RectTransform& hidden = Box(Root(), "Hidden", {0.5f, 0.5f}, {100, 100});
        hidden.GetSceneObject()->SetActive(false);
    }
    // Returns a pointer into `dump`, which must outlive it, or null when no element has that path.
    // The list is searched in order because elements are stored as an array and not keyed by path.
    static const nlohmann::ordered_json* Find(const nlohmann::ordered_json& dump, const std::string& path) {
        for (const auto& element : dump["elements"])
            if (element["path"] == path) return &element;
        return nullptr;
    }
};

TEST_F(UIDumpTest, TheDumpListsShownElementsWithPixelsTextAndState) {
    const nlohmann::ordered_json dump = DescribeInterface(Ui());
    EXPECT_EQ(dump["screen"], nlohmann::ordered_json::array({1280, 720}));
    EXPECT_EQ(dump["inputBlocked"], false);
    const auto* gold = Find(dump, "Canvas/TopBar/Gold");
    ASSERT_NE(gold, nullptr);
    // At the bar's left edge, 975 units up: in pixels at 2/3 per unit.
    EXPECT_EQ((*gold)["rect"], nlohmann::ordered_json::array({0, 650, 200, 60}));
    EXPECT_EQ((*gold)["visible"], true);
    EXPECT_EQ((*gold)["interactable"], true);
    // The key is left out for an element without text, not written as an empty string.
    EXPECT_FALSE(gold->contains("text"));
    const auto* title = Find(dump, "Canvas/TopBar/Title");
    ASSERT_NE(title, nullptr);
    // The text is what a player reads, without the colour tags.
    EXPECT_EQ((*title)["text"], "Shop 2");
    EXPECT_EQ((*title)["interactable"], false);
    // Opacity 0 keeps the element in the list but marks it as not visible, unlike the inactive one
    // below.
    EXPECT_EQ((*Find(dump, "Canvas/Faded"))["visible"], false);
    EXPECT_EQ(Find(dump, "Canvas/Hidden"), nullptr) << "inactive elements are not shown";
    EXPECT_EQ(dump["elements"][0]["path"], "Canvas") << "in drawing order, the canvas first";
}

TEST_F(UIDumpTest, TheFileKeepsOneSnapshotPerCaptureAndStaysValidJson) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "ui_dump_test";
    std::filesystem::create_directories(folder);
    const auto path = folder / "ui.json";
    {
        // The inner block destroys the writer before the file is parsed, so the test reads what
        // remains after its end.
        UIDumpFile file(path);
        file.CaptureAtNextFrame("screenshot", "menu.png");
        // The request alone writes nothing; the file appears only once a capture is made.
        EXPECT_FALSE(std::filesystem::exists(path));
        // Set after the request and before the frame. The first snapshot must say the input is
        // blocked, which proves that it shows the state of the frame and not of the request.
        Ui().ToggleInputBlock(true);
        engine.RunFrames(1);  // taken at the render stage
        EXPECT_TRUE(file.CaptureNow("exit"));
        EXPECT_EQ(file.GetSnapshotCount(), 2u);
    }
    std::ifstream in(path);
    const nlohmann::json document = nlohmann::json::parse(in);
    ASSERT_EQ(document["snapshots"].size(), 2u);
    EXPECT_EQ(document["snapshots"][0]["reason"], "screenshot");
    EXPECT_EQ(document["snapshots"][0]["screenshot"], "menu.png");
    EXPECT_EQ(document["snapshots"][0]["inputBlocked"], true);
    EXPECT_EQ(document["snapshots"][1]["reason"], "exit");
    // The file name belongs to the first capture only and must not carry over to the next.
    EXPECT_FALSE(document["snapshots"][1].contains("screenshot"));
    std::filesystem::remove_all(folder);
}

}  // namespace
