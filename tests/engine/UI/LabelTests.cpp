/*
 * Follows text from its markup to the pixels on the screen. The first tests call the parser and
 * the line breaker directly; the rest put labels on a canvas and look at the textured items of the
 * frame. The count of painted text pictures shows when a label paints again and when it reuses
 * what it has. Other tests cover shrinking to the box, the canvas's text scale and coloured spans,
 * and the last compares a label's picture with rendered pixels.
 */
#include "UIFixture.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Layout.h"
#include "engine/UI/TextLayout.h"

#include <cmath>

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;
using namespace Mirefold::Engine::UI::Testing;

namespace {

TEST(RichText, TagsSplitTheTextIntoStyledSpans) {
    const std::vector<TextSpan> spans = ParseRichText("Gold <color=#FFD700>1.2K</color>!", FontFace::Regular);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "Gold ");
    // A span without its own colour is left to take the label's.
    EXPECT_FALSE(spans[0].hasColor);
    EXPECT_EQ(spans[1].text, "1.2K");
    EXPECT_TRUE(spans[1].hasColor);
    EXPECT_EQ(spans[1].color, Color::FromBytes(255, 215, 0));
    EXPECT_EQ(spans[2].text, "!");

    // Closing the inner colour brings the outer red back, so c is bold and red, while d, after the
    // last closing tag, has no colour. The two extra hex digits are the alpha: 80 is 128.
    const std::vector<TextSpan> nested =
        ParseRichText("<color=red>a<color=#00FF0080>b</color><b>c</b></color>d", FontFace::Regular);
    ASSERT_EQ(nested.size(), 4u);
    EXPECT_EQ(nested[1].color, Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(nested[2].text, "c");
    EXPECT_EQ(nested[2].face, FontFace::Bold);
    EXPECT_EQ(nested[2].color, Color(1, 0, 0));
    EXPECT_FALSE(nested[3].hasColor);
}

TEST(RichText, WhatIsNotAWellFormedTagStaysText) {
    // Unknown names, a wrong number of digits, a closing tag with no opening one and tags the
    // parser does not know stay as written. A good tag that is never closed still counts as a tag
    // and disappears.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"a < b > c", "a < b > c"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"</color>alone", "</color>alone"},
        {"<color=#12>bad</color>", "<color=#12>bad</color>"},
        {"open <color=#FFF>ends", "open ends"},
        {"<b>bold</b> <i>x</i>", "bold <i>x</i>"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
    // With the last argument false the tags are not read at all.
    EXPECT_EQ(ParseRichText("<b>x</b>", FontFace::Regular, false)[0].text, "<b>x</b>");
}

TEST(TextLayout, LinesBreakBetweenWordsAtTheWrapWidth) {
    FontLibrary fonts;
    const auto spans = ParseRichText("one two three four five six", FontFace::Regular);
    // A wrap width of 0 means no wrapping, which gives the natural width to halve below.
    const TextLayout line = LayOutText(fonts, spans, FontFace::Regular, 20, 0);
    ASSERT_EQ(line.GetLineCount(), 1u);
    const TextLayout wrapped = LayOutText(fonts, spans, FontFace::Regular, 20, line.width / 2);
    EXPECT_GE(wrapped.GetLineCount(), 2u);
    for (int width : wrapped.lineWidths) EXPECT_LE(width, line.width / 2);
    // Each line but the last adds an advance and the last adds its own height, so two lines take
    // one advance plus one line height.
    EXPECT_EQ(wrapped.height,
              static_cast<int>(wrapped.GetLineCount() - 1) * wrapped.lineAdvance + wrapped.lineHeight);
    // A word alone wider than the line breaks inside.
    const TextLayout narrow =
        LayOutText(fonts, ParseRichText("abcdefghij", FontFace::Regular), FontFace::Regular, 20, 30);
    EXPECT_GE(narrow.GetLineCount(), 3u);
    // Explicit breaks always break.
    EXPECT_EQ(LayOutText(fonts, ParseRichText("a\nb\n\nc", FontFace::Regular), FontFace::Regular, 20, 0)
                  .GetLineCount(),
              4u);
}

class LabelTest : public UITest {
protected:
    // 1280 pixels for the canvas's 1920 units make 2/3 of a pixel per unit, so sizes in units and
    // in pixels differ and cannot be mixed up unnoticed.
    LabelTest() { RenderSystem::Get().SetScreenSize(1280, 720); }
    const DrawList& Frame() { return RenderSystem::Get().BuildFrame(); }
    // The count is shared by all labels, so tests compare it with an earlier reading and not with
    // a fixed number.
    std::uint64_t Builds() const { return Label::GetTextBuildCount(); }
    /// The drawn items of the frame that carry a texture (text pictures).
    std::vector<const DrawItem*> TextItems(const DrawList& list) {
        // The pointers lead into the given list and hold only as long as its items stay put, so
        // callers finish with them before building another frame.
        std::vector<const DrawItem*> items;
        // Plain coloured boxes have no texture and drop out here.
        for (const DrawItem& item : list.GetItems())
            if (item.texture.IsValid()) items.push_back(&item);
        return items;
    }
};

TEST_F(LabelTest, TextIsPaintedAtTheSizeItIsDrawnAtOnWholePixels) {
    // The offset of a fraction of a unit would put the text between pixels if nothing rounded it.
    RectTransform& box = Box(Root(), "Title", {0.5f, 0.5f}, {600, 100}, {0.3f, 0.2f});
    Label& title = AddLabel(box, "Sharp", 48);
    const DrawList& list = Frame();
    const auto items = TextItems(list);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(title.GetRenderedFontSize(), 48, 0.75f);  // 32 pixels at 2/3 pixel per unit
    const DrawItem& item = *items[0];
    // Kept as a number, because the next frame is built before it is compared.
    const int height = item.texture.GetHeight();
    const DrawVertex& corner = list.GetVertices()[item.firstVertex];  // bottom-left
    const DrawVertex& opposite = list.GetVertices()[item.firstVertex + 2];
    EXPECT_FLOAT_EQ(corner.position.x, std::round(corner.position.x));
    EXPECT_FLOAT_EQ(opposite.position.y, std::round(opposite.position.y));
    // A quad exactly as big as its texture shows each painted pixel once, without blurring.
    EXPECT_NEAR(opposite.position.x - corner.position.x, item.texture.GetWidth(), 1e-3f);
    EXPECT_NEAR(opposite.position.y - corner.position.y, item.texture.GetHeight(), 1e-3f);

    RenderSystem::Get().SetScreenSize(2340, 1080);  // 1.22 pixels per unit: painted again, bigger
    const DrawList& wide = Frame();
    // The scale follows the width here: 2340 / 1280 is about 1.83 times the first height.
    EXPECT_NEAR(TextItems(wide)[0]->texture.GetHeight(), height * 2340.0 / 1280, 3);
}

TEST_F(LabelTest, TextIsPaintedAgainOnlyWhenItsTextOrSizeChanges) {
    RectTransform& box = Box(Root(), "Gold", {0.5f, 0.5f}, {400, 80});
    Label& gold = AddLabel(box, "1.2K", 40);
    Frame();
    const auto before = Builds();
    // Moving, fading and a scale that changes on every frame, from 1.05 down to about 1.002, must
    // all reuse the same picture.
    for (int i = 0; i < 30; ++i) {
        box.SetAnchoredPosition({i * 3.0f, 0});
        gold.SetColor(Color(1, 1, 1, 0.5f + i / 60.0f));
        box.GetTransform().SetLocalScale(Vector3::One() * (1.05f - i * 0.05f / 30));  // a pop-in
        Frame();
    }
    EXPECT_EQ(Builds(), before);
    // Setting the text it already has must not count as a change.
    gold.SetText("1.2K");
    Frame();
    EXPECT_EQ(Builds(), before);
    gold.SetText("1.3K");
    Frame();
    EXPECT_EQ(Builds(), before + 1);
    gold.SetFontSize(50);
    Frame();
    EXPECT_EQ(Builds(), before + 2);
}

TEST_F(LabelTest, ALastingScaleIsPaintedAtOnceSettled) {
    RectTransform& box = Box(Root(), "Grid", {0.5f, 0.5f}, {400, 80});
    AddLabel(box, "Reward", 40);
    Frame();
    const auto before = Builds();
    // This extra frame comes after the count was read, so it too must not paint.
    const int height = TextItems(Frame())[0]->texture.GetHeight();
    box.GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_EQ(Builds(), before) << "not on the first frame of a new scale";
    for (int i = 0; i < 4; ++i) Frame();
    // Once the scale has held still for some frames the text is painted for it, and just once.
    EXPECT_EQ(Builds(), before + 1);
    EXPECT_NEAR(TextItems(Frame())[0]->texture.GetHeight(), 2 * height, 2);
}

TEST_F(LabelTest, ShrinkToFitMakesTheTextSmallerUntilItFits) {
    RectTransform& box = Box(Root(), "Name", {0.5f, 0.5f}, {200, 60});
    Label& name = AddLabel(box, "A very long item name", 40);
    Frame();
    EXPECT_GT(name.GetTextSize().x, 200);
    name.SetShrinkToFit(true, 10);
    Frame();
    EXPECT_LE(name.GetTextSize().x, 200.5f);
    EXPECT_LT(name.GetRenderedFontSize(), 40);
    // The minimum is 10, so a size above 14 shows that the text shrinks only as far as it must and
    // does not drop to the limit.
    EXPECT_GT(name.GetRenderedFontSize(), 14);
    name.SetText("Short");
    Frame();
    // A shorter text gets the full size back; the earlier shrinking leaves no trace.
    EXPECT_NEAR(name.GetRenderedFontSize(), 40, 0.75f);
}

TEST_F(LabelTest, TheCanvasTextSizeGrowsTextThatGivesWayToItsBoxButNeverBelowItsOwnSize) {
    RectTransform& roomy = Box(Root(), "Roomy", {0.5f, 0.5f}, {900, 200});
    Label& free = AddLabel(roomy, "Play", 40);
    RectTransform& tight = Box(Root(), "Tight", {0.5f, 0.2f}, {0, 0});
    Label& snug = AddLabel(tight, "Settings", 40);
    Frame();
    const Vector2 natural = snug.GetTextSize();
    // Two units of slack let the text fit at its own size but not at 1.5 times that.
    tight.SetSize(natural + Vector2{2, 2});
    RectTransform& small = Box(Root(), "Small", {0.5f, 0.8f}, {60, 30});
    // This one is too long for its box even at its own size, which tells the lower limit apart
    // from fitting.
    Label& crammed = AddLabel(small, "Much too long for it", 40);
    Frame();
    const float crammedWidth = crammed.GetTextSize().x;

    canvas.SetTextScale(1.5f);
    Frame();  // laid out again at once
    // The roomy box has space for the whole 40 × 1.5 = 60.
    EXPECT_NEAR(free.GetRenderedFontSize(), 60, 1.0f);
    EXPECT_LE(snug.GetTextSize().x, natural.x + 2.5f) << "gave way to its box";
    EXPECT_GE(snug.GetRenderedFontSize(), 39.0f);
    EXPECT_NEAR(crammed.GetRenderedFontSize(), 40, 1.0f) << "not below its own size";
    EXPECT_NEAR(crammed.GetTextSize().x, crammedWidth, 1.0f);

    canvas.SetTextScale(1.0f);
    Frame();
    EXPECT_NEAR(free.GetRenderedFontSize(), 40, 0.75f);
}

TEST_F(LabelTest, ALabelSizedByItsTextGrowsWithTheTextSize) {
    RectTransform& badge = Box(Root(), "Badge", {0.5f, 0.5f}, {0, 0});
    // Here the box follows the text, so there is no fixed width for the grown text to give way to.
    auto& fit = badge.GetSceneObject()->AddComponent<ContentSizeFitter>();
    fit.SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
    fit.SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    Label& text = AddLabel(badge, "New", 40);
    Frame();
    const float width = badge.GetSize().x;
    canvas.SetTextScale(1.25f);
    Frame();
    EXPECT_NEAR(badge.GetSize().x, width * 1.25f, 3.0f);
    // 40 × 1.25 = 50: the box must widen before the label is fitted to it, or the text would be
    // held at its old size.
    EXPECT_NEAR(text.GetRenderedFontSize(), 50, 1.0f);
    EXPECT_LE(text.GetTextSize().x, badge.GetSize().x + 0.5f);
}

TEST_F(LabelTest, ColouredSpansDrawInTheirColourAndFadeWithTheLabel) {
    RectTransform& box = Box(Root(), "Amount", {0.5f, 0.5f}, {600, 80});
    Label& amount = AddLabel(box, "Gold <color=#FFD700>123</color>", 40);
    amount.SetColor(Color(1, 1, 1, 0.5f));
    const DrawList& list = Frame();
    const auto items = TextItems(list);
    // Each run of one colour is an item of its own.
    ASSERT_EQ(items.size(), 2u);
    const Color first = list.GetVertices()[items[0]->firstVertex].color;
    const Color second = list.GetVertices()[items[1]->firstVertex].color;
    EXPECT_EQ(first, Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(second.r, 1, 1e-5f);
    EXPECT_NEAR(second.g, 215 / 255.0f, 1e-5f);
    // The tag sets only the colour; its full alpha is multiplied by the label's 0.5, so both runs
    // fade together.
    EXPECT_NEAR(second.a, 0.5f, 1e-5f);
    // The second run starts where the first ends.
    const float firstRight = list.GetVertices()[items[0]->firstVertex + 1].position.x;
    EXPECT_NEAR(list.GetVertices()[items[1]->firstVertex].position.x, firstRight, 1.0f);
}

TEST_F(LabelTest, TheRenderedGlyphsAreThePaintedPixelsOneToOne) {
    RenderSystem::Get().SetScreenSize(320, 180);
    auto renderer = Renderer::CreateOffscreen(320, 180);
    ASSERT_NE(renderer, nullptr);
    // Over black, white text leaves its coverage in the red channel, which can then be compared
    // with the alpha of the painted picture.
    AddImage(Box(Root(), "Black", {0.5f, 0.5f}, {4000, 4000}), {}, Color::Black());
    AddLabel(Box(Root(), "Text", {0.5f, 0.5f}, {1200, 200}, {0.37f, 0.41f}), "Kavo 42", 90);
    RenderSystem::Get().RenderTo(*renderer);
    const Mirefold::Engine::Image screen = renderer->ReadPixels();
    const DrawList& list = RenderSystem::Get().GetDrawList();
    const auto items = TextItems(list);
    ASSERT_EQ(items.size(), 1u);
    const Mirefold::Engine::Image& glyphs = items[0]->texture.GetImage();
    const Vector3 topLeft = list.GetVertices()[items[0]->firstVertex + 3].position;
    // Positions count up from the bottom and image rows down from the top, so a top edge at 100 is
    // row 80. The casts lose nothing as long as the corners are on whole pixels.
    const int left = static_cast<int>(topLeft.x), top = 180 - static_cast<int>(topLeft.y);
    int compared = 0, off = 0;
    for (int y = 0; y < glyphs.GetHeight(); ++y)
        for (int x = 0; x < glyphs.GetWidth(); ++x) {
            const float expected = glyphs.GetPixel(x, y).a;
            const float actual = screen.GetPixel(left + x, top + y).r;
            ++compared;
            // Up to three steps of 255 are allowed for rounding in the blending.
            if (std::abs(expected - actual) > 3 / 255.0f) ++off;
        }
    // A tiny or empty picture would have no pixels off and pass for nothing.
    EXPECT_GT(compared, 500);
    EXPECT_EQ(off, 0) << "of " << compared << " pixels";
}

}  // namespace
