/*
 * Draws small scenes into a 160 by 90 offscreen output and checks the pixels read back. The first
 * group fills a draw list, renders it and looks up the pixel under a chosen world point, so the
 * expected colours follow from the sprite's place and the camera. The second group feeds the same
 * list to two renderers, one of them set to plain drawing, and demands identical pictures over one
 * or more frames. Frame statistics then show whether a kept picture was really used, which equal
 * pixels alone cannot tell.
 */
#include "engine/Core/NearMatchers.h"
#include "engine/Render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Mirefold::Engine;
using Mirefold::Engine::Testing::ExpectColorNear;

namespace {

constexpr int W = 160, H = 90;

Camera MakeRendererCamera() {
    Camera c;
    c.position = {0, 0, -10};
    c.fieldOfView = 60;
    c.clearColor = Color::FromBytes(10, 20, 30);
    return c;
}

// At the default size 100 pixels span one world unit, so a sprite centred on x = 3 covers 2.5 to
// 3.5.
Sprite Solid(Color c, int size = 100) {
    return Sprite::FromTexture(Texture::FromImage(Image(size, size, c)));
}

/// Left half red, right half blue.
Sprite Halves() {
    // Starts all red; the loop then paints columns 50 to 99 blue, which leaves the edge exactly at
    // the sprite's centre.
    Image image(100, 100, Color(1, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) image.SetPixel(x, y, Color(0, 0, 1));
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

/// The pixel under a world point (rows from the top as in the picture).
Color PixelAt(const Image& image, const Camera& camera, Vector3 world) {
    // Works on a copy, because the projection needs the output size and the caller's camera must
    // stay as it was. Projected y counts up from the bottom while image rows count down, so s.y =
    // 45.0 becomes row 90 - 1 - 45 = 44. Nothing is clamped here: the point has to lie inside the
    // view.
    Camera c = camera;
    c.pixelWidth = W;
    c.pixelHeight = H;
    const Vector3 s = c.WorldToScreenPoint(world);
    return image.GetPixel(static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
}

class RendererTest : public ::testing::Test {
protected:
    // The check for null sits here and not in a constructor, since ASSERT macros need a function
    // that returns void. When it fails, the test body is skipped, so the tests use `renderer`
    // without checking it again.
    void SetUp() override {
        renderer = Renderer::CreateOffscreen(W, H);
        ASSERT_NE(renderer, nullptr);
    }
    // Renders the list as it stands and reads the result back. The list is not cleared, so a
    // second call draws the same items as another frame.
    Image Draw() {
        renderer->Draw(list, camera);
        return renderer->ReadPixels();
    }
    std::unique_ptr<Renderer> renderer;
    DrawList list;
    Camera camera = MakeRendererCamera();
};

}  // namespace

TEST_F(RendererTest, AnEmptyListShowsTheClearColour) {
    ExpectColorNear(Draw().GetPixel(5, 5), camera.clearColor);
    EXPECT_EQ(renderer->GetName(), "software");
}

TEST_F(RendererTest, ASpriteLandsWhereTheCameraProjectsIt) {
    // Covers x from 2.5 to 3.5 and y from 0.5 to 1.5, so the origin and the point (3, 2) both lie
    // outside it.
    list.AddSprite(DrawKey::World(), Solid(Color(0, 1, 0)), Transform2D::Translation({3, 1, 0}));
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, camera, {3, 1, 0}), Color(0, 1, 0));
    ExpectColorNear(PixelAt(image, camera, {0, 0, 0}), camera.clearColor);
    ExpectColorNear(PixelAt(image, camera, {3, 2.0f, 0}), camera.clearColor);  // the sprite is one unit tall
}

TEST_F(RendererTest, HigherOrderDrawsOnTopWhateverTheSubmission) {
    // The red sprite is submitted first but has the higher order. Drawing in submission order
    // would leave blue on top.
    list.AddSprite(DrawKey::World(0, 2), Solid(Color(1, 0, 0)), Transform2D::Translation({0, 0, 0}));
    list.AddSprite(DrawKey::World(0, 1), Solid(Color(0, 0, 1)), Transform2D::Translation({0, 0, 0}));
    ExpectColorNear(PixelAt(Draw(), camera, {0, 0, 0}), Color(1, 0, 0));
}

TEST_F(RendererTest, TintMultipliesAndOpacityBlendsOverTheBackground) {
    SpriteStyle style;
    style.color = Color(1, 0.5f, 0, 0.5f);
    list.AddSprite(DrawKey::World(), Solid(Color::White()), Transform2D::Translation({0, 0, 0}), style);
    const Color bg = camera.clearColor;
    // The tint turns white into (1, 0.5, 0) at half opacity, and each channel is then averaged
    // with the background. Red, for example, is (1 + 10/255) / 2, about 0.52.
    ExpectColorNear(PixelAt(Draw(), camera, {0, 0, 0}), Color((1 + bg.r) / 2, (0.5f + bg.g) / 2, bg.b / 2));
}

TEST_F(RendererTest, FlippingMirrorsThePicture) {
    list.AddSprite(DrawKey::World(), Halves(), Transform2D::Translation({-2, 0, 0}));
    SpriteStyle flipped;
    flipped.flipX = true;
    list.AddSprite(DrawKey::World(), Halves(), Transform2D::Translation({2, 0, 0}), flipped);
    const Image image = Draw();
    // The plain sprite spans -2.5 to -1.5, so -2.3 falls in its left half. The flipped one spans
    // 1.5 to 2.5 and is probed on both sides, since a single colour could not tell a mirrored
    // picture from a uniform one.
    ExpectColorNear(PixelAt(image, camera, {-2.3f, 0, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(image, camera, {1.7f, 0, 0}), Color(0, 0, 1));
    ExpectColorNear(PixelAt(image, camera, {2.3f, 0, 0}), Color(1, 0, 0));
}

TEST_F(RendererTest, LitItemsTakeTheAmbientLight) {
    // Both sprites are white and differ only in the lit flag, so the grey on the left can come
    // from nothing but the ambient light, and the right one shows that unlit items ignore it.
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
    // Order 100 and a scale of 100 make this sprite fill the view above other world items, yet the
    // screen rectangle must still win.
    list.AddSprite(DrawKey::World(0, 100), Solid(Color(0, 0, 1)), Transform2D::TRS({0, 0, 0}, 0, {100, 100}));
    const Image image = Draw();
    // Image rows count from the top: row 85 is 4 pixels above the bottom edge and inside the 10
    // pixel high rectangle, while row 5 is far above it and shows the world sprite.
    ExpectColorNear(image.GetPixel(5, H - 5), Color(1, 1, 0));  // bottom-left corner
    ExpectColorNear(image.GetPixel(5, 5), Color(0, 0, 1));
}

TEST_F(RendererTest, AQuadReachingFarOutsideTheOutputKeepsItsTextureMapping) {
    // A rolled quad much larger than the view: the half shown must still be red on the left.
    camera.rotation = 3;
    Image image(200, 100, Color(1, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) image.SetPixel(x, y, Color(0, 0, 1));
    // The image is 2 by 1 units and the scale makes it 40 by 40, with the colour edge through x =
    // 0. PixelAt projects through the same rolled camera, so world points at x = -3 and x = 3 keep
    // their sides whatever the roll.
    list.AddSprite(DrawKey::World(), Sprite::FromTexture(Texture::FromImage(std::move(image))),
                   Transform2D::TRS({0, 0, 0}, 0, {20, 40}));
    const Image out = Draw();
    ExpectColorNear(PixelAt(out, camera, {-3, 3, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(out, camera, {-3, -3, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(out, camera, {3, 3, 0}), Color(0, 0, 1));
    ExpectColorNear(PixelAt(out, camera, {3, -3, 0}), Color(0, 0, 1));
}

TEST_F(RendererTest, UploadsAreReusedAcrossFrames) {
    // One sprite used twice in each of two frames makes four uses of a single texture, which must
    // be uploaded once. Calling Solid for each item would create separate textures and defeat the
    // check.
    const Sprite s = Solid(Color::White());
    list.AddSprite(DrawKey::World(), s, Transform2D::Translation({0, 0, 0}));
    list.AddSprite(DrawKey::World(), s, Transform2D::Translation({1, 0, 0}));
    Draw();
    Draw();
    EXPECT_EQ(renderer->GetUploadedTextureCount(), 1u);
}

TEST_F(RendererTest, APaintedTextureGivesUpItsPixelsOnceUploadedAndDrawsTheSameEverywhere) {
    renderer->SetReleasingPaintedPixels(true);  // as a window's renderer does
    int paintings = 0;
    const Texture painted = Texture::Lazy(100, 100, [&paintings] {
        ++paintings;
        return Image(100, 100, Color(0, 1, 0));
    });
    const Sprite finished = Solid(Color(1, 0, 0));
    list.AddSprite(DrawKey::World(), Sprite::FromTexture(painted), Transform2D::Translation({-3, 0, 0}));
    list.AddSprite(DrawKey::World(), finished, Transform2D::Translation({3, 0, 0}));
    // The first frame needs the pixels for the upload, so the painter runs here, and the release
    // follows within the same Draw.
    const Image first = Draw();
    EXPECT_FALSE(painted.IsGenerated());          // the renderer holds its own copy
    EXPECT_TRUE(finished.texture.IsGenerated());  // nothing could paint it again
    // The painted texture holds no pixels by now, so an equal second frame with the count still at
    // 1 proves that the renderer drew from its own copy.
    EXPECT_EQ(Draw(), first);
    EXPECT_EQ(paintings, 1);
    ExpectColorNear(PixelAt(first, camera, {-3, 0, 0}), Color(0, 1, 0));
    ExpectColorNear(PixelAt(first, camera, {3, 0, 0}), Color(1, 0, 0));

    // Another renderer (or one that lost its copy) has the pixels painted again, alike; an
    // offscreen one keeps them by default, for the next.
    const std::unique_ptr<Renderer> other = Renderer::CreateOffscreen(W, H);
    ASSERT_NE(other, nullptr);
    other->Draw(list, camera);
    EXPECT_EQ(other->ReadPixels(), first);
    EXPECT_EQ(paintings, 2);
    EXPECT_TRUE(painted.IsGenerated());
}

namespace {

/// Gradient with a transparent top half: neither opaque nor white.
Sprite Fading(int size = 64) {
    // With 64 rows, rows 0 to 31 get alpha 0 and rows 32 to 63 alpha 0.7. Red rises with x and
    // blue falls with y, so a shifted or mirrored picture would differ in nearly any visible
    // pixel.
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetPixel(x, y,
                           Color(x / float(size), 0.5f, 1 - y / float(size), y < size / 2 ? 0.0f : 0.7f));
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

/// Opaque, with detail that filtering blends.
Sprite Checker(int size = 16) {
    // Neighbouring pixels alternate between two far apart colours, so sampling even slightly off
    // its place changes the blended result.
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetPixel(x, y, (x + y) % 2 ? Color(0.9f, 0.7f, 0.1f) : Color(0.1f, 0.3f, 0.6f));
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

/// Draws the same frames with the renderer's fast paths and plainly (every item blended in turn,
/// nothing kept), and compares every frame's pixels.
class FastDrawingTest : public ::testing::Test {
protected:
    // Two renderers of the same size that differ only in the plain switch, so a difference in
    // pixels points to the fast paths.
    void SetUp() override {
        fast = Renderer::CreateOffscreen(W, H);
        plain = Renderer::CreateOffscreen(W, H);
        ASSERT_NE(fast, nullptr);
        ASSERT_NE(plain, nullptr);
        plain->SetPlainDrawing(true);
    }
    /// Draws `list` with both; succeeds when the pictures are the same pixel for pixel.
    ::testing::AssertionResult DrawBoth() {
        fast->Draw(list, camera);
        plain->Draw(list, camera);
        const Image a = fast->ReadPixels(), b = plain->ReadPixels();
        int differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) ++differ;
        if (differ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differ << " pixels differ";
    }
    /// A scenery behind everything: an opaque wall and a haze, both larger than the view, a
    /// translucent band and a tinted white strip, `offset` units to the right.
    void AddBackdrop(float offset = 0) {
        SpriteStyle big;
        big.size = {80, 50};
        list.AddSprite(DrawKey::World(-10, 0), checker, Transform2D::Translation({offset, 0, 20}), big);
        list.AddSprite(DrawKey::World(-10, 0), fading, Transform2D::Translation({offset, 0, 15}), big);
        SpriteStyle band;
        band.size = {30, 4};
        list.AddSprite(DrawKey::World(-10, 1), fading, Transform2D::Translation({offset, 1, 10}), band);
        SpriteStyle strip;
        strip.color = Color(0.3f, 0.2f, 0.25f);
        strip.size = {30, 3};
        list.AddSprite(DrawKey::World(-10, 2), white, Transform2D::Translation({offset, -3, 0}), strip);
    }

    std::unique_ptr<Renderer> fast, plain;
    DrawList list;
    Camera camera = MakeRendererCamera();
    // Created once per test and shared by all its frames, so a list that is cleared and filled
    // again still refers to the same textures. Fresh sprites in each frame would not be the same
    // still scene.
    const Sprite checker = Checker(), fading = Fading(), white = Solid(Color::White(), 4), halves = Halves();
};

}  // namespace

TEST_F(FastDrawingTest, OpaqueWhiteTranslucentAdditiveAndOffscreenItemsLookAsDrawnPlainly) {
    AddBackdrop();
    DrawKey additive = DrawKey::World(0, 1);
    // Additive blending depends on what is already below, so the result is wrong if the items
    // under it are skipped or drawn out of turn.
    additive.blend = BlendMode::Additive;
    list.AddSprite(additive, fading, Transform2D::TRS({1, 0, 0}, 30, {2, 2}));
    SpriteStyle faded;
    faded.color = Color(1, 1, 1, 0.5f);
    list.AddSprite(DrawKey::World(0, 2), checker, Transform2D::TRS({-2, 1, 0}, 10, {4, 4}), faded);
    list.AddEllipse(DrawKey::World(0, 3), {0, 0}, {1, 0.5f}, Transform2D::Translation({2, -1, 0}),
                    Color::Black());
    // At x = 500 it lies far outside the view, so leaving it out must not change a pixel.
    list.AddSprite(DrawKey::World(0, 4), checker, Transform2D::Translation({500, 0, 0}));  // off screen
    list.AddScreenRect(DrawKey::Screen(), {5, 5, 30, 10}, Color(0, 1, 0, 0.6f));
    camera.rotation = 4;
    camera.ambient = Color(0.8f, 0.7f, 0.9f);
    EXPECT_TRUE(DrawBoth());
}

TEST_F(FastDrawingTest, AStillSceneIsShownFromItsKeptPictureAndLooksTheSame) {
    AddBackdrop();
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_TRUE(DrawBoth()) << "frame " << frame;
    }
    // Equal pixels would also come from drawing everything anew each time. By the sixth frame all
    // 4 items must come from the picture, without redrawing it, in a single draw call.
    const Renderer::FrameStats& stats = fast->GetLastFrameStats();
    EXPECT_EQ(stats.itemsFromPicture, 4);
    EXPECT_FALSE(stats.pictureRedrawn);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(FastDrawingTest, FiguresMovingOverAStillSceneAreDrawnOverItsPicture) {
    for (int frame = 0; frame < 8; ++frame) {
        // The list is emptied and filled again each frame, so the backdrop has to be recognised by
        // its contents and not by the list staying untouched.
        list.Clear();
        AddBackdrop();
        list.AddSprite(DrawKey::World(0, 0), halves,
                       Transform2D::TRS({-4 + frame * 0.7f, 0, 0}, frame * 9.0f, {1, 1}));
        list.AddCapsule(DrawKey::World(0, 1), {0, 0}, {0, 1.5f}, 0.3f,
                        Transform2D::TRS({3, -1, 0}, frame * -12.0f, {1, 1}), Color::Black());
        EXPECT_TRUE(DrawBoth()) << "frame " << frame;
    }
    // Six items are submitted, but only the 4 of the backdrop may come from the picture. The
    // sprite and the capsule move in each frame and are drawn over it.
    EXPECT_EQ(fast->GetLastFrameStats().itemsFromPicture, 4);
}

TEST_F(FastDrawingTest, WhatChangesUnderAKeptPictureIsNeverShownStale) {
    // A still scene, then in turn: the camera moves, a backdrop item moves, the clear colour
    // changes, the ambient light changes; each holds a few frames so that a picture is kept again.
    const std::vector<std::function<void()>> changes = {
        [&] { camera.position.x += 0.25f; },
        [&] {
            list.Clear();
            AddBackdrop(1.5f);
        },
        [&] { camera.clearColor = Color(0.5f, 0.1f, 0.1f); },
        [&] { camera.ambient = Color(0.5f, 0.5f, 0.9f); },
    };
    AddBackdrop();
    int fromPicture = 0;
    // Round 0 runs without a change and rounds 1 to 4 apply one each, which makes 20 frames. The
    // changes add up: the camera stays moved while the later ones are tried.
    for (std::size_t c = 0; c <= changes.size(); ++c) {
        if (c > 0) changes[c - 1]();
        for (int frame = 0; frame < 4; ++frame) {
            EXPECT_TRUE(DrawBoth()) << "change " << c << ", frame " << frame;
            fromPicture += fast->GetLastFrameStats().itemsFromPicture;
        }
    }
    // Guards against an empty success: if no picture had ever been used, the comparisons above
    // would say nothing about stale ones.
    EXPECT_GT(fromPicture, 0);
}

TEST_F(FastDrawingTest, PlainDrawingKeepsNoPicture) {
    AddBackdrop();
    for (int frame = 0; frame < 5; ++frame) plain->Draw(list, camera);
    EXPECT_EQ(plain->GetLastFrameStats().itemsFromPicture, 0);
    // The items are still counted as drawn, so the zero above does not come from an empty frame.
    EXPECT_EQ(plain->GetLastFrameStats().items, 4);
}
