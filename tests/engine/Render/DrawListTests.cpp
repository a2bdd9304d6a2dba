/*
 * Checks the geometry and the order that a draw list produces. Each Add call appends an item along
 * with its vertices, and sorting works on indices, so the items stay in the order they were
 * submitted. World sprites are measured in units of 100 pixels, screen ones directly in pixels.
 */
#include "engine/Render/DrawList.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

Sprite WhiteSprite(int w = 100, int h = 100) {
    return Sprite::FromTexture(Texture::FromImage(Image(w, h, Color::White())));
}

// The draw order holds indices into the items; this turns them into submission numbers, which the
// test can compare.
std::vector<std::uint32_t> Sequences(const DrawList& list) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i : list.GetDrawOrder()) out.push_back(list.GetItems()[i].sequence);
    return out;
}

}  // namespace

TEST(DrawList, ItemsSortByLayerThenOrderThenFarthestThenSubmission) {
    DrawList list;
    const Sprite s = WhiteSprite();
    list.AddSprite(DrawKey::World(1, 0), s, Transform2D::Translation({0, 0, 0}));  // 0
    list.AddSprite(DrawKey::World(0, 5), s, Transform2D::Translation({0, 0, 0}));  // 1
    list.AddSprite(DrawKey::World(0, 2), s, Transform2D::Translation({0, 0, 0}));  // 2
    list.AddSprite(DrawKey::World(0, 2), s, Transform2D::Translation({0, 0, 5}));  // 3: farther, first
    list.AddScreenRect(DrawKey::Screen(-10, 0), {0, 0, 10, 10}, Color::White());   // 4: screen after world
    list.AddSprite(DrawKey::World(0, 2), s, Transform2D::Translation({0, 0, 0}));  // 5
    // Items 3, 2 and 5 share layer 0 and order 2: 3 is farthest, and 2 and 5 tie and keep their
    // submission order. Then come order 5 and layer 1. The screen item is last despite its layer
    // of -10.
    EXPECT_EQ(Sequences(list), (std::vector<std::uint32_t>{3, 2, 5, 1, 0, 4}));
}

TEST(DrawList, ASpriteHangsFromItsPivotAtOneHundredPixelsPerUnit) {
    DrawList list;
    Sprite s = WhiteSprite(200, 100);
    s.pivot = {0, 0};
    list.AddSprite(DrawKey::World(), s, Transform2D::Translation({1, 2, 0}));
    const auto& v = list.GetVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, Vector3(1, 2, 0));
    // 200x100 pixels make 2x1 units, so the corner opposite the pivot lies at (1 + 2, 2 + 1).
    EXPECT_EQ(v[2].position, Vector3(3, 3, 0));
}

TEST(DrawList, ABorderedSpriteStretchedIsNineSlicedWithFixedCorners) {
    DrawList list;
    Sprite s = WhiteSprite(90, 90);
    s.border = {30, 30, 30, 30};
    list.AddScreenSprite(DrawKey::Screen(), s, {0, 0, 300, 150});
    // Nine cells with four vertices each, none shared. The middle column takes 240 of the 300
    // pixels and the middle row 90 of the 150.
    EXPECT_EQ(list.GetVertices().size(), 9u * 4u);
    // The first cell is the bottom-left corner: 30 × 30 pixels, whatever the stretch.
    EXPECT_EQ(list.GetVertices()[2].position, Vector3(30, 30, 0));
}

TEST(DrawList, FillAmountCutsTheSpriteAndItsTextureTogether) {
    DrawList list;
    SpriteStyle style;
    style.fillAmount = 0.25f;
    list.AddScreenSprite(DrawKey::Screen(), WhiteSprite(), {0, 0, 200, 50}, style);
    const auto& v = list.GetVertices();
    ASSERT_EQ(v.size(), 4u);
    // A quarter of 200 pixels. The texture coordinate stops at the same quarter, so the picture is
    // cut and not squeezed.
    EXPECT_FLOAT_EQ(v[1].position.x, 50.0f);
    EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f);
}

TEST(DrawList, ClearingKeepsNothing) {
    DrawList list;
    list.AddEllipse(DrawKey::World(), {0, 0}, {1, 1}, {}, Color::White());
    list.Clear();
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_TRUE(list.GetVertices().empty());
}

TEST(DrawList, ALineIsABandTintedAlongItsLength) {
    DrawList list;
    const Vector3 points[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    list.AddLine(DrawKey::World(), points, 0.5f, ColorGradient(Color(1, 0, 0), Color(0, 0, 1)));
    const auto& v = list.GetVertices();
    // Two vertices for each of three points, shared between neighbouring segments; two segments of
    // two triangles need 12 indices. The width of 0.5 puts the edges 0.25 to either side.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(list.GetIndices().size(), 12u);
    EXPECT_FLOAT_EQ(v[0].position.y, 0.25f);
    EXPECT_FLOAT_EQ(v[1].position.y, -0.25f);
    EXPECT_EQ(v[0].color, Color(1, 0, 0));
    EXPECT_EQ(v[2].color, Color(0.5f, 0, 0.5f));
    EXPECT_EQ(v[5].color, Color(0, 0, 1));
}
