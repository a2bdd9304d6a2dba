/*
 * Places children with columns, rows and grids and checks their rectangles against sums done by
 * hand. Each test sets up a group, adds children, and refreshes the canvas before reading any
 * position, because sizes and places are worked out there. Fitters turn this round and let the
 * content size the box. Changing a setting, a text or a child's active state needs another refresh
 * before it shows.
 */
#include "UIFixture.h"
#include "engine/UI/Layout.h"

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

class LayoutTest : public UITest {
protected:
    /// A 400 × 300 box at the canvas's bottom-left corner (screen = its own space).
    RectTransform& Group(const char* name = "Group") { return Box(Root(), name, {0, 0}, {400, 300}); }
    // The centre anchors are only a start: inside a layout group the group decides where the child
    // goes, so a result off the centre shows that it did.
    RectTransform& Child(RectTransform& parent, const std::string& name, Vector2 size) {
        return Box(parent, name, {0.5f, 0.5f}, size);
    }
};

TEST_F(LayoutTest, AColumnStacksChildrenFromTheTopWithPaddingAndSpacing) {
    RectTransform& group = Group();
    auto& column = group.GetSceneObject()->AddComponent<VerticalLayout>();
    // The first value is the left side and the third the top. A's top is at 300 - 20 = 280, so it
    // starts at 240; B starts at 240 - 5 - 60 = 175.
    column.SetPadding({10, 10, 20, 0});
    column.SetSpacing(5);
    RectTransform& a = Child(group, "A", {100, 40});
    RectTransform& b = Child(group, "B", {50, 60});
    canvas.Refresh();
    ExpectRect(a.GetScreenRect(), {10, 240, 100, 40});
    ExpectRect(b.GetScreenRect(), {10, 175, 50, 60});
}

TEST_F(LayoutTest, AlignmentPlacesTheRowInsideTheBox) {
    // The row is 70 + 10 + 70 = 150 wide, which leaves 250 of the 400 free: none, half or all of
    // it goes before the first child. In height 260 of the 300 are left in the same way.
    const struct {
        Alignment alignment;
        float firstX, y;
    } cases[] = {
        {Alignment::UpperLeft, 0, 260},
        {Alignment::MiddleCenter, 125, 130},
        {Alignment::LowerRight, 250, 0},
    };
    for (const auto& c : cases) {
        // Groups of earlier cases stay on the canvas in the same spot, so each gets its own name
        // and the check reads this round's child.
        RectTransform& group = Group(("Row" + std::to_string(static_cast<int>(c.alignment))).c_str());
        auto& row = group.GetSceneObject()->AddComponent<HorizontalLayout>();
        row.SetChildAlignment(c.alignment);
        row.SetSpacing(10);
        RectTransform& a = Child(group, "A", {70, 40});
        Child(group, "B", {70, 40});
        canvas.Refresh();
        ExpectRect(a.GetScreenRect(), {c.firstX, c.y, 70, 40});
    }
}

TEST_F(LayoutTest, ControlledChildrenShareTheRoomByTheirSizesAndWeights) {
    RectTransform& group = Group();
    auto& row = group.GetSceneObject()->AddComponent<HorizontalLayout>();
    row.SetControlChildSize(true, true);
    RectTransform& fixed = Child(group, "Fixed", {0, 0});
    auto& fixedSize = fixed.GetSceneObject()->AddComponent<LayoutElement>();
    // Only the width is given; -1 leaves the height unset, and with no flexible height either the
    // child ends up 0 high at the top edge.
    fixedSize.SetPreferredSize({100, -1});
    RectTransform& one = Child(group, "One", {0, 0});
    one.GetSceneObject()->AddComponent<LayoutElement>().SetFlexibleSize({1, 1});
    RectTransform& three = Child(group, "Three", {0, 0});
    three.GetSceneObject()->AddComponent<LayoutElement>().SetFlexibleSize({3, 1});
    canvas.Refresh();
    ExpectRect(fixed.GetScreenRect(), {0, 300, 100, 0});
    // The fixed child takes 100 of the 400, and the other 300 are split 1 to 3 into 75 and 225.
    ExpectRect(one.GetScreenRect(), {100, 0, 75, 300});
    ExpectRect(three.GetScreenRect(), {175, 0, 225, 300});
}

TEST_F(LayoutTest, AGridFillsRowsFromTheTopLeft) {
    RectTransform& group = Group();
    auto& grid = group.GetSceneObject()->AddComponent<GridLayout>();
    grid.SetCellSize({100, 50});
    grid.SetCellSpacing({10, 10});
    grid.SetConstraint(GridLayout::Constraint::FixedColumnCount, 3);
    std::vector<RectTransform*> cells;
    // The tiny size is replaced by the grid's cell size.
    for (int i = 0; i < 5; ++i) cells.push_back(&Child(group, "Cell", {1, 1}));
    canvas.Refresh();
    ExpectRect(cells[0]->GetScreenRect(), {0, 250, 100, 50});
    // A step is 110 across and 60 down: cell 2 is at 2 × 110 = 220, and cell 4, in the second row
    // and column, at 110 and 250 - 60 = 190.
    ExpectRect(cells[2]->GetScreenRect(), {220, 250, 100, 50});
    ExpectRect(cells[4]->GetScreenRect(), {110, 190, 100, 50});
    // A flexible grid fits as many columns as the width takes.
    grid.SetConstraint(GridLayout::Constraint::Flexible);
    // Four columns need 4 × 100 + 3 × 10 = 430, too much for the old 400 but not for 450, so cell
    // 3 moves up to the first row and cell 4 starts the second.
    group.SetSizeDelta({450, 300});
    canvas.Refresh();
    ExpectRect(cells[3]->GetScreenRect(), {330, 250, 100, 50});
    ExpectRect(cells[4]->GetScreenRect(), {0, 190, 100, 50});
}

TEST_F(LayoutTest, AFittedColumnGrowsWithItsContentAndShrinksWhenAChildHides) {
    RectTransform& list = Box(Root(), "List", {0.5f, 1}, {300, 0});
    auto& column = list.GetSceneObject()->AddComponent<VerticalLayout>();
    column.SetPadding(Padding::All(10));
    column.SetSpacing(4);
    list.GetSceneObject()->AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::Fit::PreferredSize);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&Child(list, "Row", {280, 50}));
    canvas.Refresh();
    // Padding, three rows and two gaps make 178.
    EXPECT_FLOAT_EQ(list.GetSize().y, 20 + 3 * 50 + 2 * 4);
    // Pivot at the top: the list hangs from the top edge of the screen.
    EXPECT_FLOAT_EQ(list.GetScreenRect().YMax(), 1080);
    rows[1]->GetSceneObject()->SetActive(false);
    canvas.Refresh();
    // A hidden row gives up its height and one gap as well, leaving 124.
    EXPECT_FLOAT_EQ(list.GetSize().y, 20 + 2 * 50 + 4);
    // The list is centred on 960, so its left edge is at 810 and the row starts 10 further in.
    ExpectRect(rows[2]->GetScreenRect(), {820, 1080 - 10 - 50 - 4 - 50, 280, 50});
}

TEST_F(LayoutTest, ALabelReportsItsTextsSizeAndWrapsToItsWidth) {
    RectTransform& badge = Box(Root(), "Badge", {0.5f, 0.5f}, {0, 0});
    Label& text = AddLabel(badge, "12345", 40);
    auto& fit = badge.GetSceneObject()->AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
    canvas.Refresh();
    const Vector2 short5 = badge.GetSize();
    EXPECT_GT(short5.x, 60);
    EXPECT_GT(short5.y, 30);
    text.SetText("1234567890");
    canvas.Refresh();
    // Twice the digits come close to twice the width; 1.8 leaves some room.
    EXPECT_GT(badge.GetSize().x, short5.x * 1.8f);

    // Wrapped at a fixed width, the height grows instead.
    RectTransform& note = Box(Root(), "Note", {0.5f, 0.5f}, {200, 0});
    Label& words = AddLabel(note, "a few words that cannot fit on one line of this box", 30);
    words.SetWrap(true);
    note.GetSceneObject()->AddComponent<ContentSizeFitter>();  // vertical: preferred
    canvas.Refresh();
    EXPECT_FLOAT_EQ(note.GetSize().x, 200);
    EXPECT_GT(note.GetSize().y, 3 * short5.y);
}

TEST_F(LayoutTest, AnElementThatIgnoresLayoutKeepsItsAnchors) {
    RectTransform& group = Group();
    group.GetSceneObject()->AddComponent<VerticalLayout>();
    RectTransform& a = Child(group, "A", {100, 40});
    // Added between A and B on purpose: if it took a place in the column, B would start 20 lower
    // than 220.
    RectTransform& badge = Box(group, "Badge", {1, 1}, {20, 20});
    badge.GetSceneObject()->AddComponent<LayoutElement>().SetIgnoreLayout(true);
    RectTransform& b = Child(group, "B", {100, 40});
    canvas.Refresh();
    ExpectRect(badge.GetScreenRect(), {380, 280, 20, 20});
    ExpectRect(a.GetScreenRect(), {0, 260, 100, 40});
    ExpectRect(b.GetScreenRect(), {0, 220, 100, 40});
}

}  // namespace
