/*
 * Checks the simulation of two kinds of red-green colour blindness: red and green draw together,
 * while greys, blue and alpha keep their values.
 */
#include "engine/Render/ColourVision.h"

#include <gtest/gtest.h>

#include <cmath>

using Mirefold::Engine::Color;
using Mirefold::Engine::ColourVision;

TEST(ColourVision, RedAndGreenGrowAlikeWhileGreysAndBlueStay) {
    for (const auto kind : {ColourVision::Kind::Deuteranopia, ColourVision::Kind::Protanopia}) {
        // Before the simulation, red minus green is 0.7 for the first colour and -0.5 for the
        // second, 1.2 apart; the bound below asks for less than 0.35.
        const Color red = ColourVision::Simulate(Color{0.8f, 0.1f, 0.1f, 1.0f}, kind);
        const Color green = ColourVision::Simulate(Color{0.1f, 0.6f, 0.1f, 1.0f}, kind);
        // Seen by a dichromat, the two differ far less in hue: mostly in lightness.
        EXPECT_LT(std::fabs((red.r - red.g) - (green.r - green.g)), 0.35f);
        const Color grey = ColourVision::Simulate(Color{0.5f, 0.5f, 0.5f, 0.25f}, kind);
        EXPECT_NEAR(grey.r, 0.5f, 0.01f);
        EXPECT_NEAR(grey.g, 0.5f, 0.01f);
        EXPECT_NEAR(grey.b, 0.5f, 0.01f);
        EXPECT_EQ(grey.a, 0.25f);
        const Color blue = ColourVision::Simulate(Color{0.0f, 0.0f, 1.0f, 1.0f}, kind);
        EXPECT_GT(blue.b, 0.9f);
    }
}
