/*
 * Checks a textured quad whose picture slides with the camera. Where the slide pushes the picture
 * past its edge, the quad is submitted as two pieces, so it still covers its full width.
 */
#include "engine/Render/ParallaxQuad.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

TEST(ParallaxQuad, WithoutATextureNothingIsDrawn) {
    DrawList list;
    ParallaxQuad().Submit(list, DrawKey::World(), {}, ShaderGlobals());
    EXPECT_TRUE(list.GetItems().empty());
}

TEST(ParallaxQuad, CameraTravelSlidesThePictureByItsStrength) {
    ParallaxQuad quad;
    quad.texture = Texture::FromImage(Image(400, 100));  // 4 × 1 world units
    quad.parallaxStrength = 0.5f;
    ShaderGlobals globals;
    globals.SetVector("_CameraStartPosition", {10, 0, 0, 0});
    globals.SetVector("_CameraPosition", {11, 0, 0, 0});  // one unit of travel
    DrawList list;
    // The first piece shows the remaining 7/8 of the picture, 3.5 units from -2 to 1.5, and the
    // second fills the last half unit.
    quad.Submit(list, DrawKey::World(), {}, globals);
    // Half a unit of slide over a 4-unit repeat: the picture starts an eighth in.
    ASSERT_EQ(list.GetItems().size(), 2u);
    EXPECT_FLOAT_EQ(list.GetVertices()[0].uv.x, 0.125f);
    EXPECT_FLOAT_EQ(list.GetVertices()[0].position.x, -2.0f);
    EXPECT_FLOAT_EQ(list.GetVertices()[4].uv.x, 0.0f);  // the wrapped piece starts the picture again
    EXPECT_FLOAT_EQ(list.GetVertices()[4].position.x, 1.5f);

    quad.parallax = false;
    // Submit adds to the list, so the two earlier pieces must go before the count.
    list.Clear();
    quad.Submit(list, DrawKey::World(), {}, globals);
    EXPECT_EQ(list.GetItems().size(), 1u);
}

TEST(ParallaxQuad, HeightAndAlphaShapeTheQuad) {
    ParallaxQuad quad;
    quad.texture = Texture::FromImage(Image(100, 200));
    // The picture is 1x2 units, so half the height leaves 1. The bottom edge stays at -1 and the
    // top comes down from 1 to 0.
    quad.height = 0.5f;
    quad.alpha = 0.25f;
    DrawList list;
    quad.Submit(list, DrawKey::World(), {}, ShaderGlobals());
    const auto& v = list.GetVertices();
    EXPECT_FLOAT_EQ(v[0].position.y, -1.0f);
    EXPECT_FLOAT_EQ(v[2].position.y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.25f);
}
