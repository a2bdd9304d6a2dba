/*
 * Checks that rendered labels are cached by their text, dropped when unused, and placed and
 * outlined correctly in a draw list. Draw and Get share the same cached blocks, so a label drawn
 * earlier can be looked up without rendering it again. Trim ages the entries and is called once
 * per frame.
 */
#include "engine/Core/Log.h"
#include "engine/Text/TextCache.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::OpenDefault(20);
        ASSERT_NE(font, nullptr) << "the DejaVu faces of fonts-dejavu-core are needed";
    }
    std::unique_ptr<Font> font;
    TextCache cache;
};

TEST_F(TextCacheTest, AnUnchangedLabelReusesItsTexture) {
    DrawList list;
    for (int frame = 0; frame < 3; ++frame) {
        list.Clear();
        cache.Draw(list, DrawKey::Screen(), *font, "Gold 1.2K", {10, 10});
        cache.Trim();
    }
    EXPECT_EQ(cache.GetRenderCount(), 1u);
    const Texture first = list.GetItems()[0].texture;
    // Get finds the block that Draw made; only the changed text on the next line costs a second
    // rendering.
    EXPECT_EQ(cache.Get(*font, "Gold 1.2K").glyphs, first);
    cache.Get(*font, "Gold 1.3K");
    EXPECT_EQ(cache.GetRenderCount(), 2u);
}

TEST_F(TextCacheTest, LabelsUnusedForLongAreDropped) {
    cache.Get(*font, "old");
    // Five trims without a use pass the limit of three clearly, whichever way the boundary itself
    // is counted.
    for (int i = 0; i < 5; ++i) cache.Trim(3);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
}

TEST_F(TextCacheTest, AlignmentPlacesTheLabelAroundItsAnchor) {
    DrawList list;
    TextStyle style;
    style.align = TextAlign::Right;
    style.verticalAlign = TextVerticalAlign::Bottom;
    cache.Draw(list, DrawKey::Screen(), *font, "Héros ✓", {300, 50}, style);  // UTF-8 too
    const TextBlock& block = cache.Get(*font, "Héros ✓");
    // A block of zero width would have its right edge at the anchor under any alignment, so the
    // check below would prove nothing.
    ASSERT_GT(block.width, 0);
    const auto& v = list.GetVertices();
    EXPECT_FLOAT_EQ(v[1].position.x, 300.0f);  // right edge at the anchor
    EXPECT_FLOAT_EQ(v[0].position.y, 50.0f);   // bottom edge at the anchor
}

TEST_F(TextCacheTest, AnOutlineIsDrawnBehindTheGlyphs) {
    DrawList list;
    TextStyle style;
    style.outlineColor = Color(0, 0, 0);
    cache.Draw(list, DrawKey::Screen(), *font, "Hi", {0, 100}, style, 0, 2);
    ASSERT_EQ(list.GetItems().size(), 2u);
    const auto order = list.GetDrawOrder();
    // The order holds indices into the items, first drawn first. The outline's texture is the
    // wider one, so it must come before the glyphs that cover it.
    EXPECT_GT(list.GetItems()[order[0]].texture.GetWidth(), list.GetItems()[order[1]].texture.GetWidth());
}

// This stands outside the fixture and so runs even where the default font is not installed. The
// message must name the package that supplies it.
TEST(Font, AMissingFontFileIsAClearError) {
    LogCapture log;
    EXPECT_EQ(Font::Open("/nonexistent/Face.ttf", 12), nullptr);
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("fonts-dejavu-core"), std::string::npos);
}
