#include "engine/Art/BackgroundScene.h"
#include "engine/Art/BackgroundTheme.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

TEST(BackgroundTheme, ThereAreEightThemesAndIndicesWrap) {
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
    const Image a = t.Paint("Layer1"), b = t.Paint("Layer1");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == BackgroundTheme::Get(3).Paint("Layer1"));
    // The skyline's foot is solid: no sky shows between the buildings at the bottom row.
    for (int x = 0; x < a.GetWidth(); x += 7) EXPECT_EQ(a.GetPixel(x, a.GetHeight() - 1).a, 1.0f) << x;
    EXPECT_TRUE(t.Paint("Roof").IsEmpty());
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
    ASSERT_FALSE(list.GetItems().empty());
    for (const DrawItem& item : list.GetItems())
        EXPECT_EQ(item.key.sortingLayer, BackgroundScene::SortingLayer);
}
