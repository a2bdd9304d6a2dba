/*
 * Checks the geometry and colours that pictures, masks and opacity groups put into the frame's
 * draw list. Most tests build a few boxes, call Draw, and compare the shapes it measures from the
 * triangles with rectangles worked out by hand. Tests that need the vertices or the item order
 * read the list straight from BuildFrame. The last one goes on to real pixels through an offscreen
 * renderer.
 */
#include "UIFixture.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"

#include <cmath>

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

// The picture is plain white, so the colour seen in a test comes from the graphic's own tint.
Sprite Solid(int w, int h, SpriteBorder border = {}) {
    Sprite sprite = Sprite::FromTexture(Texture::FromImage(Mirefold::Engine::Image(w, h, Color::White())));
    sprite.border = border;
    return sprite;
}

/// The triangles of one draw item: their total area and bounding box (screen pixels).
struct Shape {
    float area = 0;
    Rect bounds;
    // Counts the cells of a sliced picture, at two triangles a cell.
    std::size_t triangles = 0;
    Color color;
};

// Walks the item's index range, whose entries count from the item's first vertex and not from the
// start of the list. Areas are added without sign, so the winding does not matter, but overlapping
// triangles would count twice. The colour is that of the first vertex alone, which is enough for
// evenly tinted graphics.
Shape ShapeOf(const DrawList& list, const DrawItem& item) {
    Shape shape;
    const auto& v = list.GetVertices();
    const auto& idx = list.GetIndices();
    // The box starts inside out so that the first point sets all four sides. An item without
    // triangles keeps it that way and reports a negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = 0; i + 2 < item.indexCount; i += 3) {
        const Vector3 a = v[item.firstVertex + idx[item.firstIndex + i]].position;
        const Vector3 b = v[item.firstVertex + idx[item.firstIndex + i + 1]].position;
        const Vector3 c = v[item.firstVertex + idx[item.firstIndex + i + 2]].position;
        // Half the cross product of two edges: (0,0), (4,0), (0,2) gives |4 × 2 - 0 × 0| × 0.5 =
        // 4.
        shape.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        ++shape.triangles;
        for (const Vector3& p : {a, b, c}) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    shape.bounds = {x0, y0, x1 - x0, y1 - y0};
    if (item.vertexCount > 0) shape.color = v[item.firstVertex].color;
    return shape;
}

class GraphicTest : public UITest {
protected:
    /// The shapes of every screen item of the frame, in drawing order.
    std::vector<Shape> Draw() {
        const DrawList& list = RenderSystem::Get().BuildFrame();
        std::vector<Shape> shapes;
        // The draw order holds indexes into the items, so the items themselves need not be sorted.
        for (std::uint32_t index : list.GetDrawOrder())
            shapes.push_back(ShapeOf(list, list.GetItems()[index]));
        return shapes;
    }
    // The lower-left corner lies at (100, 100), which is where the expected rectangles below
    // start.
    UI::Image& Picture(Vector2 size, Sprite sprite = Solid(8, 8)) {
        return AddImage(Box(Root(), "Picture", {0, 0}, size, {100, 100}), std::move(sprite));
    }
};

TEST_F(GraphicTest, ABarFillsFromItsOriginSide) {
    UI::Image& bar = Picture({400, 40});
    // The bar covers 100 to 500 across and 100 to 140 up. A quarter is 100 wide: origin 0 keeps
    // 100 to 200, origin 1 keeps 400 to 500. Without a fill method the amount of 0.1 has no
    // effect.
    const struct {
        UI::Image::FillMethod method;
        int origin;
        float amount;
        Rect expected;
    } cases[] = {
        {UI::Image::FillMethod::Horizontal, 0, 0.25f, {100, 100, 100, 40}},
        {UI::Image::FillMethod::Horizontal, 1, 0.25f, {400, 100, 100, 40}},
        {UI::Image::FillMethod::Vertical, 0, 0.5f, {100, 100, 400, 20}},
        {UI::Image::FillMethod::Vertical, 1, 0.5f, {100, 120, 400, 20}},
        {UI::Image::FillMethod::None, 0, 0.1f, {100, 100, 400, 40}},
    };
    for (const auto& c : cases) {
        bar.SetFill(c.method, c.origin);
        bar.SetFillAmount(c.amount);
        const std::vector<Shape> shapes = Draw();
        ASSERT_EQ(shapes.size(), 1u);
        ExpectRect(shapes[0].bounds, c.expected);
    }
    bar.SetFill(UI::Image::FillMethod::Horizontal);
    bar.SetFillAmount(0);
    // An empty bar must add no item at all, not one with zero area.
    EXPECT_TRUE(Draw().empty());
}

TEST_F(GraphicTest, ARadialFillSweepsItsShareOfTheBox) {
    UI::Image& clock = Picture({200, 100});
    clock.SetFill(UI::Image::FillMethod::Radial, 2);  // from the top, clockwise
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
        clock.SetFillAmount(amount);
        const std::vector<Shape> shapes = Draw();
        ASSERT_EQ(shapes.size(), 1u);
        // The sweep's share of the angle is not its share of a non-square box's area, except at
        // the halves and quarters that the box's symmetry cuts.
        if (amount == 0.25f || amount == 0.5f) {
            // The box's area is 200 × 100, so a quarter is 5000 and a half 10000.
            EXPECT_NEAR(shapes[0].area, 20000 * amount, 1.0f) << amount;
        }
        EXPECT_GT(shapes[0].area, 0);
    }
    clock.SetFillAmount(0.25f);
    // A quarter from the top, clockwise: the top-right quarter.
    ExpectRect(Draw()[0].bounds, {200, 150, 100, 50});
}

TEST_F(GraphicTest, NineSlicingKeepsTheBorderAtItsSize) {
    // Borders of 32 leave a middle of 32 in the 96 pixel sprite. In the 300 × 100 box that middle
    // stretches to 236 × 36 while the corners stay as they are.
    UI::Image& panel = Picture({300, 100}, Solid(96, 96, {32, 32, 32, 32}));
    const DrawList& list = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(list.GetItems().size(), 1u);
    EXPECT_EQ(ShapeOf(list, list.GetItems()[0]).triangles, 18u);  // nine cells
    // The first cell is the bottom-left corner, 32 × 32 whatever the box.
    const auto& v = list.GetVertices();
    // The corners of a cell run round it: vertex 1 lies to the right of vertex 0 and vertex 3
    // above it.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 32);
    EXPECT_FLOAT_EQ(v[3].position.y - v[0].position.y, 32);
    panel.SetBorderScale(0.5f);
    const DrawList& half = RenderSystem::Get().BuildFrame();
    EXPECT_FLOAT_EQ(half.GetVertices()[1].position.x - half.GetVertices()[0].position.x, 16);
}

TEST_F(GraphicTest, AMaskCutsItsChildrenToItsBox) {
    RectTransform& view = Box(Root(), "View", {0, 0}, {200, 200}, {100, 100});
    view.GetSceneObject()->AddComponent<Mask>();
    // The view covers 100 to 300 both ways. This child spans 250 to 350 across and 175 to 225 up,
    // so the cut at 300 leaves a 50 × 50 piece.
    AddImage(Box(view, "Half", {1, 0.5f}, {100, 50}, {50, 0}), Solid(8, 8));  // half of it sticks out
    AddImage(Box(view, "Out", {0.5f, 0.5f}, {50, 50}, {500, 0}));
    const std::vector<Shape> shapes = Draw();
    ASSERT_EQ(shapes.size(), 1u) << "the child outside draws nothing";
    ExpectRect(shapes[0].bounds, {250, 175, 50, 50});
}

TEST_F(GraphicTest, OpacityGroupsMultiplyTheAlphaDownTheTree) {
    RectTransform& panel = Box(Root(), "Panel", {0.5f, 0.5f}, {100, 100});
    panel.GetSceneObject()->AddComponent<OpacityGroup>().SetAlpha(0.5f);
    RectTransform& inner = Box(panel, "Inner", {0.5f, 0.5f}, {50, 50});
    inner.GetSceneObject()->AddComponent<OpacityGroup>().SetAlpha(0.5f);
    AddImage(inner, {}, Color(1, 0, 0, 0.8f));
    const std::vector<Shape> shapes = Draw();
    ASSERT_EQ(shapes.size(), 1u);
    // 0.5 × 0.5 from the two groups times the image's own 0.8 is 0.2; the other channels are left
    // alone.
    EXPECT_NEAR(shapes[0].color.a, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(shapes[0].color.r, 1);
}

TEST_F(GraphicTest, AnElementsGraphicsDrawInTheOrderTheyWereAddedAndItsTextSizesIt) {
    RectTransform& button = Box(Root(), "Button", {0.5f, 0.5f}, {0, 0});
    AddImage(button, Solid(8, 8), Color(0, 0, 1));
    AddLabel(button, "Play", 40);
    // The button starts with no size, so its width can only come from the label, and that within
    // the one frame built below.
    auto& fit = button.GetSceneObject()->AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
    const DrawList& list = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(list.GetItems().size(), 2u);
    EXPECT_EQ(list.GetVertices()[list.GetItems()[0].firstVertex].color, Color(0, 0, 1))
        << "the picture first";
    EXPECT_GT(button.GetSize().x, 60);
    EXPECT_EQ(button.GetGraphicCount(), 2);
    EXPECT_NE(button.GetGraphicOf<Label>(), nullptr);
}

TEST_F(GraphicTest, TheInterfaceDrawsAboveTheWorldOnTheSoftwareRenderer) {
    RenderSystem::Get().SetScreenSize(320, 180);
    auto renderer = Renderer::CreateOffscreen(320, 180);
    ASSERT_NE(renderer, nullptr);
    SceneObject& world = SceneObject::Create("World");
    // Large enough to lie behind both pixels read at the end.
    world.AddComponent<SpriteRenderer>(Solid(2000, 2000)).SetColor(Color(0, 0, 1));
    // Even a high sorting layer must not lift a world sprite over the interface.
    world.GetComponent<SpriteRenderer>()->sortingLayer = 50;
    RectTransform& box = Box(Root(), "Box", {0.5f, 0.5f}, {600, 300});
    AddImage(box, {}, Color(1, 0, 0));
    RenderSystem::Get().RenderTo(*renderer);
    const Mirefold::Engine::Image picture = renderer->ReadPixels();
    // At 320 pixels for 1920 units the box shrinks to 100 × 50 pixels round the centre, 110 to 210
    // across and 65 to 115 down. Pixel (10, 10) is far outside it.
    EXPECT_EQ(picture.GetPixel(160, 90), Color(1, 0, 0, 1)) << "the box, over the world";
    EXPECT_EQ(picture.GetPixel(10, 10), Color(0, 0, 1, 1)) << "the world around it";
}

}  // namespace
