/*
 * Checks the background themes as data, as painted pictures and as a scene. A theme is fetched by
 * index and paints its pictures by part name, so most tests fetch one, paint a part and read
 * pixels or sizes back. The last test builds a scene from a theme index, lets it set up a camera,
 * then submits it to a draw list and compares the results with the theme itself.
 */
#include "engine/Art/BackgroundScene.h"
#include "engine/Art/BackgroundTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Mirefold::Engine;

TEST(BackgroundTheme, ThereAreEightThemesAndIndicesWrap) {
    // Addresses are compared, so a wrapped index must give the very same object. With eight themes
    // 9 becomes 1 and -1 becomes 7; a plain C++ remainder would leave -1 negative.
    EXPECT_EQ(&BackgroundTheme::Get(9), &BackgroundTheme::Get(1));
    EXPECT_EQ(&BackgroundTheme::Get(-1), &BackgroundTheme::Get(7));
    for (int i = 0; i < BackgroundTheme::Count; ++i) {
        const BackgroundTheme& t = BackgroundTheme::Get(i);
        EXPECT_EQ(t.index, i);
        EXPECT_EQ(t.layers.size(), static_cast<std::size_t>(BackgroundTheme::LayerCount));
        for (std::size_t k = 1; k < t.layers.size(); ++k)
            EXPECT_LT(t.layers[k].z, t.layers[k - 1].z) << "far to near";
    }
    EXPECT_NE(BackgroundTheme::Get(0).fogColor, BackgroundTheme::Get(1).fogColor);
}

TEST(BackgroundTheme, PicturesAreDeterministicAndDifferByTheme) {
    const BackgroundTheme& t = BackgroundTheme::Get(2);
    // Painting twice must give equal pixels, so a picture may not depend on unseeded chance or on
    // an earlier call.
    const Image a = t.Paint("Layer1"), b = t.Paint("Layer1");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == BackgroundTheme::Get(3).Paint("Layer1"));
    // The skyline's foot is solid: no sky shows between the buildings at the bottom row.
    for (int x = 0; x < a.GetWidth(); x += 7) EXPECT_EQ(a.GetPixel(x, a.GetHeight() - 1).a, 1.0f) << x;
    // A name the theme has no picture for yields an empty image.
    EXPECT_TRUE(t.Paint("Roof").IsEmpty());
}

TEST(BackgroundTheme, TheSkysPictureHasTheShapeOfItsQuadSoNothingOnItIsStretched) {
    int w = 0, h = 0;
    BackgroundTheme::GetSize("Sky", w, h);
    EXPECT_EQ(w, BackgroundTheme::SkyPixelsWide);
    EXPECT_EQ(h, BackgroundTheme::SkyPixelsHigh);
    const float pictureShape = static_cast<float>(w) / static_cast<float>(h);
    // The margin is half a percent of the ratio, as whole pixel counts can rarely match the quad's
    // shape exactly.
    EXPECT_NEAR(pictureShape, BackgroundTheme::SkyWidth / BackgroundTheme::SkyHeight, 0.005f * pictureShape);
    // At least 5 pixels a unit: a 1080-pixel view of the sky magnifies it about twice, not five times.
    EXPECT_GE(static_cast<float>(w) / BackgroundTheme::SkyWidth, 5.0f);
    const Image sky = BackgroundTheme::Get(0).Paint("Sky");
    EXPECT_EQ(sky.GetWidth(), w);
    EXPECT_EQ(sky.GetHeight(), h);
}

TEST(BackgroundTheme, TheSunAndTheMoonArePicturesOfTheirOwnRoundWithSmoothEdges) {
    for (const int index : {0, 1}) {
        const BackgroundTheme& theme = BackgroundTheme::Get(index);
        const std::string part(theme.GetSkyLightPart());
        EXPECT_EQ(part, theme.night ? "Moon" : "Sun");
        int w = 0, h = 0;
        BackgroundTheme::GetSize(part, w, h);
        const Image light = theme.Paint(part);
        ASSERT_EQ(light.GetWidth(), w) << part;
        ASSERT_EQ(light.GetHeight(), h);
        ASSERT_EQ(w, h) << "a square picture";
        // The disc's extent across and down, where it is at least half covered.
        int left = w, right = -1, top = h, bottom = -1, edge = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = light.GetPixel(x, y).a;
                if (a >= 0.5f) left = std::min(left, x), right = std::max(right, x);
                if (a >= 0.5f) top = std::min(top, y), bottom = std::max(bottom, y);
                // The comparison adds 1 for each partly covered pixel.
                edge += a > 0.4f && a < 0.9f;
            }
        // Both end pixels belong to the disc, hence the added 1: columns 10 to 19 are 10 pixels.
        const int across = right - left + 1, down = bottom - top + 1;
        EXPECT_NEAR(across, BackgroundTheme::SkyLightDiscShare * w, 2.0f) << part;
        EXPECT_EQ(across, down) << part << " is round";
        // A stair-stepped rim has no pixels partly covered; a smooth one has some all round it.
        EXPECT_GT(edge, across) << part;
        EXPECT_EQ(light.GetPixel(w / 2, h / 2).a, 1.0f);
        EXPECT_EQ(light.GetPixel(0, 0).a, 0.0f);
        EXPECT_GT(theme.skyLightRadius, 0.0f);
    }
    // Both pictures come from one theme, so either can be painted whatever the theme's night flag
    // says.
    EXPECT_FALSE(BackgroundTheme::Get(0).Paint("Sun") == BackgroundTheme::Get(0).Paint("Moon"));
}

TEST(BackgroundScene, SubmitsBehindTheFightAndTakesTheThemeColours) {
    SpriteFactory factory;
    BackgroundScene scene(factory, 4);
    Camera camera;
    scene.ApplyTo(camera);
    EXPECT_EQ(camera.clearColor, BackgroundTheme::Get(4).fogColor);
    EXPECT_EQ(camera.ambient, BackgroundTheme::Get(4).ambientColor);
    DrawList list;
    scene.Submit(list, camera, ShaderGlobals(), 1.0f);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(list.GetItems().empty());
    for (const DrawItem& item : list.GetItems())
        EXPECT_EQ(item.key.sortingLayer, BackgroundScene::SortingLayer);
}
