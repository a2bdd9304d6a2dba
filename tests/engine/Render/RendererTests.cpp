#include "engine/Core/NearMatchers.h"
#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;
using Mirefold::Engine::Testing::ExpectColorNear;

namespace {

constexpr int W = 160, H = 90;

Camera MakeCamera() {
    Camera c;
    c.position = {0, 0, -10};
    c.fieldOfView = 60;
    c.clearColor = Color::FromBytes(10, 20, 30);
    return c;
}

Sprite Solid(Color c, int size = 100) {
    return Sprite::FromTexture(Texture::FromImage(Image(size, size, c)));
}

/// Left half red, right half blue.
Sprite Halves() {
    Image image(100, 100, Color(1, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) image.SetPixel(x, y, Color(0, 0, 1));
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

/// The pixel under a world point (rows from the top as in the picture).
Color PixelAt(const Image& image, const Camera& camera, Vector3 world) {
    Camera c = camera;
    c.pixelWidth = W;
    c.pixelHeight = H;
    const Vector3 s = c.WorldToScreenPoint(world);
    return image.GetPixel(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateOffscreen(W, H);
        ASSERT_NE(renderer, nullptr);
    }
    Image Draw() {
        renderer->Draw(list, camera);
        return renderer->ReadPixels();
    }
    std::unique_ptr<Renderer> renderer;
    DrawList list;
    Camera camera = MakeCamera();
};

}  // namespace

TEST_F(RendererTest, AnEmptyListShowsTheClearColour) {
    ExpectColorNear(Draw().GetPixel(5, 5), camera.clearColor);
    EXPECT_EQ(renderer->GetName(), "software");
}

TEST_F(RendererTest, ASpriteLandsWhereTheCameraProjectsIt) {
    list.AddSprite(DrawKey::World(), Solid(Color(0, 1, 0)), Transform2D::Translation({3, 1, 0}));
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, camera, {3, 1, 0}), Color(0, 1, 0));
    ExpectColorNear(PixelAt(image, camera, {0, 0, 0}), camera.clearColor);
    ExpectColorNear(PixelAt(image, camera, {3, 2.0f, 0}), camera.clearColor);  // the sprite is one unit tall
}

TEST_F(RendererTest, HigherOrderDrawsOnTopWhateverTheSubmission) {
    list.AddSprite(DrawKey::World(0, 2), Solid(Color(1, 0, 0)), Transform2D::Translation({0, 0, 0}));
    list.AddSprite(DrawKey::World(0, 1), Solid(Color(0, 0, 1)), Transform2D::Translation({0, 0, 0}));
    ExpectColorNear(PixelAt(Draw(), camera, {0, 0, 0}), Color(1, 0, 0));
}

TEST_F(RendererTest, TintMultipliesAndOpacityBlendsOverTheBackground) {
    SpriteStyle style;
    style.color = Color(1, 0.5f, 0, 0.5f);
    list.AddSprite(DrawKey::World(), Solid(Color::White()), Transform2D::Translation({0, 0, 0}), style);
    const Color bg = camera.clearColor;
    ExpectColorNear(PixelAt(Draw(), camera, {0, 0, 0}), Color((1 + bg.r) / 2, (0.5f + bg.g) / 2, bg.b / 2));
}

TEST_F(RendererTest, FlippingMirrorsThePicture) {
    list.AddSprite(DrawKey::World(), Halves(), Transform2D::Translation({-2, 0, 0}));
    SpriteStyle flipped;
    flipped.flipX = true;
    list.AddSprite(DrawKey::World(), Halves(), Transform2D::Translation({2, 0, 0}), flipped);
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, camera, {-2.3f, 0, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(image, camera, {1.7f, 0, 0}), Color(0, 0, 1));
    ExpectColorNear(PixelAt(image, camera, {2.3f, 0, 0}), Color(1, 0, 0));
}

TEST_F(RendererTest, LitItemsTakeTheAmbientLight) {
    camera.ambient = Color(0.5f, 0.5f, 0.5f);
    DrawKey lit = DrawKey::World();
    lit.lit = true;
    list.AddSprite(lit, Solid(Color::White()), Transform2D::Translation({-2, 0, 0}));
    list.AddSprite(DrawKey::World(), Solid(Color::White()), Transform2D::Translation({2, 0, 0}));
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, camera, {-2, 0, 0}), Color(0.5f, 0.5f, 0.5f));
    ExpectColorNear(PixelAt(image, camera, {2, 0, 0}), Color::White());
}

TEST_F(RendererTest, ScreenItemsUseBottomLeftPixelsAndCoverTheWorld) {
    list.AddScreenRect(DrawKey::Screen(), {0, 0, 20, 10}, Color(1, 1, 0));
    list.AddSprite(DrawKey::World(0, 100), Solid(Color(0, 0, 1)), Transform2D::TRS({0, 0, 0}, 0, {100, 100}));
    const Image image = Draw();
    ExpectColorNear(image.GetPixel(5, H - 5), Color(1, 1, 0));  // bottom-left corner
    ExpectColorNear(image.GetPixel(5, 5), Color(0, 0, 1));
}

TEST_F(RendererTest, AQuadReachingFarOutsideTheOutputKeepsItsTextureMapping) {
    // A rolled quad much larger than the view: the half shown must still be red on the left.
    camera.rotation = 3;
    Image image(200, 100, Color(1, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) image.SetPixel(x, y, Color(0, 0, 1));
    list.AddSprite(DrawKey::World(), Sprite::FromTexture(Texture::FromImage(std::move(image))),
                   Transform2D::TRS({0, 0, 0}, 0, {20, 40}));
    const Image out = Draw();
    ExpectColorNear(PixelAt(out, camera, {-3, 3, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(out, camera, {-3, -3, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(out, camera, {3, 3, 0}), Color(0, 0, 1));
    ExpectColorNear(PixelAt(out, camera, {3, -3, 0}), Color(0, 0, 1));
}

TEST_F(RendererTest, UploadsAreReusedAcrossFrames) {
    const Sprite s = Solid(Color::White());
    list.AddSprite(DrawKey::World(), s, Transform2D::Translation({0, 0, 0}));
    list.AddSprite(DrawKey::World(), s, Transform2D::Translation({1, 0, 0}));
    Draw();
    Draw();
    EXPECT_EQ(renderer->GetUploadedTextureCount(), 1u);
}
