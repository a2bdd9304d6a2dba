#include "engine/Art/AppIconArt.h"

#include <gtest/gtest.h>

#include <string>

using namespace Mirefold::Engine;

TEST(AppIconArt, EverySizeIsARoundedTileClearAtItsCorners) {
    for (int size : {16, 24, 32, 64, 256}) {
        const Image icon = AppIconArt::Paint(size);
        ASSERT_EQ(icon.GetWidth(), size);
        ASSERT_EQ(icon.GetHeight(), size);
        // At 16 pixels the corner's curve still touches the corner pixel a little.
        const float corner = size < 32 ? 0.35f : 0.0f;
        EXPECT_LE(icon.GetPixel(0, 0).a, corner) << size;
        EXPECT_LE(icon.GetPixel(size - 1, size - 1).a, corner) << size;
        EXPECT_EQ(icon.GetPixel(size / 2, size / 2).a, 1.0f) << size;
        EXPECT_EQ(icon.GetPixel(size / 2, size * 5 / 100).a, 1.0f)
            << size << ": the tile reaches near the edge";
    }
    EXPECT_TRUE(AppIconArt::Paint(0).IsEmpty());
}

TEST(AppIconArt, TheHerosSilhouetteStandsInFrontOfTheBrightPortalAtEverySize) {
    for (int size : {16, 32, 256}) {
        const Image icon = AppIconArt::Paint(size);
        // The hero's chest, just right of the middle, is ink-black; above his head the rift glows.
        const Color chest = icon.GetPixel(size * 52 / 100, size * 57 / 100);
        EXPECT_LT(chest.r + chest.g + chest.b, 0.4f) << size;
        const Color rift = icon.GetPixel(size * 54 / 100, size * 24 / 100);
        EXPECT_GT(rift.r + rift.g + rift.b, 1.8f) << size;
    }
}

TEST(AppIconArt, TheScalablePictureIsOneSvgDocumentOfTheSameDesign) {
    const std::string svg = AppIconArt::PaintSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256")"),
              std::string::npos);
    EXPECT_EQ(svg.find("<svg"), svg.rfind("<svg"));
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
    // The tile is the same rounded square as in the painted icon: 0.4 to 9.6 tenths of the side.
    EXPECT_NE(svg.find(R"(<rect x="10.24" y="10.24" width="235.52" height="235.52" rx="38.4")"),
              std::string::npos);
    EXPECT_EQ(svg, AppIconArt::PaintSvg()) << "the same every time";
}
