#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

/// The software renderer's blit of a textured triangle goes wrong (reads outside the texture and
/// crashes) once the triangle's area times the texture's size passes what 32 bits hold: a sky of
/// 2048 texels over a whole 1920x1080 output, rolled as the hills roll the street's camera, is past
/// it many times over. The renderer cuts such triangles; the picture must come out whole and right.
TEST(SdlRenderer, ALargeTextureOverTheWholeOutputDrawsWholeAndRightOnTheSoftwareRenderer) {
    constexpr int Width = 1920, Height = 1080;
    auto renderer = Renderer::CreateOffscreen(Width, Height);
    ASSERT_NE(renderer, nullptr);
    Image image(2048, 1024, Color(1, 0, 0));  // left half red, right half blue
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = image.GetWidth() / 2; x < image.GetWidth(); ++x) image.SetPixel(x, y, Color(0, 0, 1));
    const Texture texture = Texture::FromImage(std::move(image));

    Camera camera;
    camera.position = {0, 0, -10};
    camera.fieldOfView = 60;
    camera.rotation = 5;
    camera.clearColor = Color(0, 1, 0);
    DrawList list;
    const float half = 40.0f;  // far wider than the view at its depth
    const Vector3 corners[4] = {{-half, -half, 20}, {half, -half, 20}, {half, half, 20}, {-half, half, 20}};
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Color colors[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
    list.AddQuad(DrawKey::World(), texture, corners, uvs, colors);
    renderer->Draw(list, camera);

    const Image out = renderer->ReadPixels();
    int gaps = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) gaps += out.GetPixel(x, y).g > 0.5f;
    EXPECT_EQ(gaps, 0) << "the clear colour shows through the cut pieces";
    // Left of the quad's middle it is red, right of it blue (the middle is the view's).
    EXPECT_GT(out.GetPixel(Width / 4, Height / 2).r, 0.9f);
    EXPECT_GT(out.GetPixel(3 * Width / 4, Height / 2).b, 0.9f);
    EXPECT_LT(out.GetPixel(3 * Width / 4, Height / 2).r, 0.1f);
}

}  // namespace
}  // namespace Mirefold::Engine
