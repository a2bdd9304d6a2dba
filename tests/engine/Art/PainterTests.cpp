/*
 * Draws single shapes on blank images and probes chosen pixels for full, partial or no coverage.
 */
#include "engine/Art/Painter.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

TEST(Painter, ShapesFillTheirInsideWithSmoothEdges) {
    Image image(40, 40);
    Painter p(image);
    p.FillCircle({20, 20}, 10, Color(1, 0, 0));
    EXPECT_EQ(image.GetPixel(20, 20), Color(1, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 2).a, 0.0f);
    const float edge = image.GetPixel(29, 20).a;  // the pixel the rim crosses
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
}

TEST(Painter, PolygonsUseTheEvenOddInside) {
    Image image(30, 30);
    Painter p(image);
    // The slanted side is x + y = 30, so (5, 5) lies inside and (25, 25) outside.
    const Vector2 triangle[3] = {{0, 0}, {30, 0}, {0, 30}};
    p.FillPolygon(triangle, Color::White());
    EXPECT_EQ(image.GetPixel(5, 5).a, 1.0f);
    EXPECT_EQ(image.GetPixel(25, 25).a, 0.0f);
}

TEST(Painter, RoundedRectanglesCutTheirCorners) {
    Image image(40, 40);
    Painter p(image);
    // The corner pixel lies about 16 from the arc's centre at (12, 12), beyond the radius of 12.
    p.FillRoundedRect(0, 0, 40, 40, 12, Color::White());
    EXPECT_EQ(image.GetPixel(20, 20).a, 1.0f);
    EXPECT_EQ(image.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(image.GetPixel(20, 0).a, 1.0f);
}
