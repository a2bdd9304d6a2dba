/*
 * Checks that drawing in design units comes out as SVG text with the right pixel geometry. A
 * sketch is built from a picture size, the pixel of the design origin and a scale in pixels per
 * unit; shapes are added in drawing order and GetDocument returns the whole text. The tests search
 * that text for exact elements, so they also pin down attribute order and number format.
 */
#include "engine/Art/SvgSketch.h"

#include <gtest/gtest.h>

#include <string>

using namespace Mirefold::Engine;

namespace {

// Moves on by one character after each match, so overlapping matches would count too.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(SvgSketch, DesignPointsLandOnTheSamePixelsAsInThePaintedSketch) {
    Image image(100, 100);
    const Sketch painted(image, {50, 40}, 10);
    const SvgSketch drawn(100, {50, 40}, 10);
    // Design y points up and pixel y down: (4.5, -1.25) lands on x = 50 + 45 = 95 and y = 40 +
    // 12.5 = 52.5.
    for (Vector2 p : {Vector2{0, 0}, Vector2{-3, 2}, Vector2{4.5f, -1.25f}}) {
        EXPECT_EQ(drawn.ToPixel(p), painted.ToPixel(p)) << p.x << ", " << p.y;
    }
}

TEST(SvgSketch, ShapesBecomeElementsInPixelsWithTheirOutlineUnderThem) {
    SvgSketch s(100, {50, 50}, 10);
    s.Circle({1, 2}, 1.5f, Fill(Color::FromBytes(255, 0, 0)));
    // Applies only to shapes drawn after it, which is why the circle above stays a single ellipse.
    s.SetOutline(2, Color::Black());
    s.RoundRect({-1, -1}, {1, 1}, 0.5f, Fill(Color::FromBytes(0, 0, 255, 128)));
    s.Capsule({0, 0}, {2, 0}, 0.5f, Fill(Color::White()));
    const std::string svg = s.GetDocument();

    EXPECT_NE(svg.find(R"(<ellipse cx="60" cy="30" rx="15" ry="15" fill="#ff0000"/>)"), std::string::npos)
        << svg;
    // With an outline: the same geometry stroked twice its width in the outline's colour, first.
    const auto outline = svg.find(
        R"(<rect x="40" y="40" width="20" height="20" rx="5" fill="#000000" stroke="#000000" stroke-width="4")");
    const auto rect =
        svg.find(R"(<rect x="40" y="40" width="20" height="20" rx="5" fill="#0000ff" fill-opacity="0.5"/>)");
    // Asserted, not just expected: the order of two positions means something only when both were
    // found.
    ASSERT_NE(outline, std::string::npos) << svg;
    ASSERT_NE(rect, std::string::npos) << svg;
    EXPECT_LT(outline, rect);
    // A capsule is a round-capped stroke as wide as the capsule; its outline a wider one.
    EXPECT_NE(
        svg.find(R"(<line x1="50" y1="50" x2="70" y2="50" fill="none" stroke="#000000" stroke-width="14")"),
        std::string::npos)
        << svg;
    // Radius 0.5 at scale 10 gives a stroke 10 wide; an outline of 2 on both sides makes the 14
    // above.
    EXPECT_NE(svg.find(R"(stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>)"), std::string::npos)
        << svg;
    EXPECT_EQ(Count(svg, "<ellipse"), 1) << "no outline before it was set";
}

TEST(SvgSketch, GradientsAreDefinedWhereTheyAreUsedAndNumbersIgnoreTheLocale) {
    SvgSketch s(64, {32, 32}, 6.4f);
    const Fill gradient = Fill::Linear(Color::White(), Color::Black(), {0, 5}, {0, -5});
    s.Polygon({{-1, -1}, {1, -1}, {0, 1.333f}}, gradient);
    s.Glow({0, 0}, 2, Color::White());
    s.Ring({0, 0}, 3, 0.25f, gradient);
    const std::string svg = s.GetDocument();

    int uses = 0;
    // Takes the id between "url(#" and the closing bracket, then looks for the element that
    // carries it. Each of the three shapes must contribute one use.
    for (auto use = svg.find("url(#"); use != std::string::npos; use = svg.find("url(#", use + 1), ++uses) {
        const std::string id = svg.substr(use + 5, svg.find(')', use) - use - 5);
        const auto definition = svg.find("id=\"" + id + "\"");
        ASSERT_NE(definition, std::string::npos) << id;
        EXPECT_LT(definition, use) << id << " is defined before its use";
    }
    EXPECT_EQ(uses, 3);
    // The tip is at 32 - 1.333 * 6.4 = 23.4688, written with two decimals and a point.
    EXPECT_NE(svg.find(R"(points="25.6,38.4 38.4,38.4 32,23.47")"), std::string::npos) << svg;
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}
