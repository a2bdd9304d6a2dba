/*
 * Renders small scenes offscreen and reads the pixels back to check the path from components
 * through the frame's draw list to the image. The fixture supplies a camera, a renderer and a
 * screen size that agree with each other, so a world point can be turned into the pixel that shows
 * it. Tests change components between draws and compare colours at chosen points. Where no picture
 * is needed they inspect the built draw list or the camera's projection instead. The last test
 * leaves the fixture aside and attaches a headless backend to check when frames are built at all.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/NearMatchers.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/HeadlessBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/LineRenderer.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TexturedQuadRenderer.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;
using Mirefold::Engine::Testing::ExpectColorNear;

namespace {

constexpr int ViewW = 160, ViewH = 90;

// At the default 100 pixels a sprite is one world unit wide, which the sampled positions below
// rely on.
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

class RenderSystemTest : public ::testing::Test {
protected:
    // The assertion ends SetUp early if no renderer could be made; gtest then skips the test body,
    // so `renderer` and `camera` are not used while null.
    void SetUp() override {
        renderer = Renderer::CreateOffscreen(ViewW, ViewH);
        ASSERT_NE(renderer, nullptr);
        // No backend is attached to report a size, so it is set by hand. It must equal the
        // renderer's, or PixelAt would look at the wrong pixels.
        RenderSystem::Get().SetScreenSize(ViewW, ViewH);
        SceneObject& cameraObject = SceneObject::Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<CameraComponent>();
        // A background colour unlike any sprite's lets a test tell an empty spot from a drawn one.
        camera->clearColor = Color::FromBytes(10, 20, 30);
    }
    SpriteRenderer& AddSprite(const char* name, Vector3 position, Sprite sprite) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<SpriteRenderer>(std::move(sprite));
    }
    // The frame is built anew on each call, so changes to components show without running an
    // engine frame.
    Image Draw() {
        RenderSystem::Get().RenderTo(*renderer);
        return renderer->ReadPixels();
    }
    /// The pixel under a world point, through the scene's camera.
    Color PixelAt(const Image& image, Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while image rows count down from the top. A point at
        // screen y 45 is read from row 90 - 1 - 45 = 44. The world point must project inside the
        // view.
        return image.GetPixel(static_cast<int>(s.x), ViewH - 1 - static_cast<int>(s.y));
    }

    Engine engine;
    // Declared after `engine`, so it is destroyed before it.
    std::unique_ptr<Renderer> renderer;
    CameraComponent* camera = nullptr;
};

TEST_F(RenderSystemTest, SpritesAppearWhereTheCameraProjectsTheirObjects) {
    AddSprite("Left", {-2, 0.5f, 0}, Solid(Color(1, 0, 0)));
    AddSprite("Right", {2, -0.5f, 0}, Solid(Color(0, 1, 0)));
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, {-2, 0.5f, 0}), Color(1, 0, 0));
    ExpectColorNear(PixelAt(image, {2, -0.5f, 0}), Color(0, 1, 0));
    // The point between the two sprites must still show the clear colour, which rules out a sprite
    // that covers the whole view.
    ExpectColorNear(PixelAt(image, {0, 0, 0}), Color::FromBytes(10, 20, 30));
}

TEST_F(RenderSystemTest, TheCameraFollowsItsTransform) {
    AddSprite("Box", {0, 0, 0}, Solid(Color(1, 0, 0)));
    camera->GetTransform().SetPosition({3, 0, -10});  // the box is now left of the centre
    const Image image = Draw();
    // Seen from the camera at x = 3 the one-unit box lies around -3, so the centre of the view is
    // empty.
    ExpectColorNear(image.GetPixel(ViewW / 2, ViewH / 2), Color::FromBytes(10, 20, 30));
    ExpectColorNear(PixelAt(image, {0, 0, 0}), Color(1, 0, 0));
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 0}).x, ViewW / 2.0f);
}

TEST_F(RenderSystemTest, LayersAndOrdersDecideWhatIsOnTopWhateverTheCreationOrder) {
    SpriteRenderer& top = AddSprite("Top", {0, 0, 0}, Solid(Color(1, 0, 0)));
    SpriteRenderer& bottom = AddSprite("Bottom", {0, 0, 0}, Solid(Color(0, 1, 0)));
    // Both sprites share one position, so nothing but the sorting values can decide which is seen.
    // The one created first gets the higher order, against the creation order.
    top.sortingOrder = 5;
    bottom.sortingOrder = 1;
    ExpectColorNear(PixelAt(Draw(), {0, 0, 0}), Color(1, 0, 0));
    bottom.sortingLayer = 1;  // a higher layer beats any order
    ExpectColorNear(PixelAt(Draw(), {0, 0, 0}), Color(0, 1, 0));
}

TEST_F(RenderSystemTest, TintFlipRotationAndScaleComeFromTheComponentAndTransform) {
    SpriteRenderer& sprite = AddSprite("Halves", {0, 0, 0}, Halves());
    // The sprite now spans x from -1 to 1. Without the scale it would end at 0.5 and the samples
    // at 0.8 would hit the background.
    sprite.GetTransform().SetLocalScale({2, 2, 1});
    Image image = Draw();
    ExpectColorNear(PixelAt(image, {-0.8f, 0, 0}), Color(1, 0, 0));  // scaled: 2 units wide
    ExpectColorNear(PixelAt(image, {0.8f, 0, 0}), Color(0, 0, 1));

    sprite.flipX = true;
    image = Draw();
    ExpectColorNear(PixelAt(image, {-0.8f, 0, 0}), Color(0, 0, 1));

    sprite.flipX = false;
    // Half a turn swaps the sides just as the flip did, so the flip is taken back first to keep
    // the two from cancelling out.
    sprite.GetTransform().SetRotation(180);
    image = Draw();
    ExpectColorNear(PixelAt(image, {-0.8f, 0, 0}), Color(0, 0, 1));

    sprite.GetTransform().SetRotation(0);
    sprite.color = Color(0, 1, 1, 1);  // cyan keeps the blue half, blacks out the red one
    image = Draw();
    ExpectColorNear(PixelAt(image, {-0.8f, 0, 0}), Color(0, 0, 0));
    ExpectColorNear(PixelAt(image, {0.8f, 0, 0}), Color(0, 0, 1));
}

TEST_F(RenderSystemTest, InactiveDisabledAndDestroyedRenderersDrawNothing) {
    SpriteRenderer& a = AddSprite("A", {-2, 0, 0}, Solid(Color(1, 0, 0)));
    SpriteRenderer& b = AddSprite("B", {0, 0, 0}, Solid(Color(1, 0, 0)));
    SpriteRenderer& c = AddSprite("C", {2, 0, 0}, Solid(Color(1, 0, 0)));
    // Three separate ways to vanish: the component is disabled, its object is inactive, or its
    // object is destroyed.
    a.SetEnabled(false);
    b.GetSceneObject()->SetActive(false);
    Destroy(c.GetSceneObject());
    // Destruction is given a frame to take effect before the draw list is built.
    engine.RunFrames(1);
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().GetItems().empty());
}

TEST_F(RenderSystemTest, ASpriteByPicturePathResolvesThroughTheFactory) {
    SceneObject& object = SceneObject::Create("Tile");
    auto& sprite = object.AddComponent<SpriteRenderer>("UI/Tile");
    EXPECT_TRUE(sprite.GetSprite().IsValid());
    // Both sides must be the same texture object, so the component and a direct request to the
    // factory share one picture.
    EXPECT_EQ(sprite.GetSprite().texture, RenderSystem::Get().GetSpriteFactory().Get("UI/Tile").texture);
    EXPECT_EQ(RenderSystem::Get().BuildFrame().GetItems().size(), 1u);
}

TEST_F(RenderSystemTest, LinesDrawInWorldOrLocalSpace) {
    SceneObject& object = SceneObject::Create("Line");
    object.GetTransform().SetPosition({2, 0, 0});
    auto& line = object.AddComponent<LineRenderer>();
    // One unit long around zero. In world space it covers x from -0.5 to 0.5 whatever the object's
    // position; in local space the object at x = 2 moves it to 1.5 to 2.5.
    line.points = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
    line.startWidth = line.endWidth = 0.4f;
    line.SetColors(Color(0, 1, 0), Color(0, 1, 0));
    Image image = Draw();
    ExpectColorNear(PixelAt(image, {0, 0, 0}), Color(0, 1, 0));
    line.useWorldSpace = false;  // now around the object
    image = Draw();
    ExpectColorNear(PixelAt(image, {2, 0, 0}), Color(0, 1, 0));
    ExpectColorNear(PixelAt(image, {0, 0, 0}), Color::FromBytes(10, 20, 30));
}

TEST_F(RenderSystemTest, ATexturedQuadIsSizedByItsTextureAndReadsTheGlobals) {
    SceneObject& object = SceneObject::Create("Quad");
    auto& quad = object.AddComponent<TexturedQuadRenderer>();
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().GetItems().empty());  // no texture: nothing
    // 200 by 100 pixels make a quad of 2 by 1 units. The samples at x = 0.7 and y = 0.2 fall
    // inside its half extents of 1 and 0.5, those at x = 1.5 and y = 0.9 outside.
    quad.quad.texture = Texture::FromImage(Image(200, 100, Color(1, 1, 0)));
    quad.quad.parallax = false;
    const Image image = Draw();
    ExpectColorNear(PixelAt(image, {0.7f, 0.2f, 0}), Color(1, 1, 0));
    ExpectColorNear(PixelAt(image, {-0.7f, -0.2f, 0}), Color(1, 1, 0));
    ExpectColorNear(PixelAt(image, {1.5f, 0, 0}), Color::FromBytes(10, 20, 30));
    ExpectColorNear(PixelAt(image, {0, 0.9f, 0}), Color::FromBytes(10, 20, 30));
}

TEST_F(RenderSystemTest, TheMainCameraIsTheFirstEnabledOneMarkedMain) {
    SceneObject& second = SceneObject::Create("Second");
    auto& other = second.AddComponent<CameraComponent>();
    // Both cameras qualify here, and the fixture's wins because it was created first.
    EXPECT_EQ(CameraComponent::GetMain(), camera);
    camera->isMain = false;
    EXPECT_EQ(CameraComponent::GetMain(), &other);
    other.SetEnabled(false);
    EXPECT_EQ(CameraComponent::GetMain(), nullptr);
    // With no main camera left, rendering still gets a camera, and it has the screen's pixel size.
    const Camera fallback = RenderSystem::Get().GetRenderCamera();
    EXPECT_EQ(fallback.pixelWidth, ViewW);
    EXPECT_EQ(fallback.pixelHeight, ViewH);
}

TEST_F(RenderSystemTest, ProjectionsUseTheScreenSizeHeadless) {
    camera->GetTransform().SetPosition({1, 2, -10});
    // The point lies straight ahead of the camera, so it lands in the middle of the view. Its z is
    // the distance from the camera, 0 - (-10) = 10.
    const Vector3 centre = camera->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(centre.x, ViewW / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, ViewH / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // A round trip: the screen corner is projected onto the plane and back, and must return to x =
    // 0.
    const Vector3 back = camera->ScreenToWorldOnPlane({0, 0});
    EXPECT_NEAR(camera->WorldToScreenPoint(back).x, 0.0f, 1e-3f);
    // Doubling the screen moves the centre to 320 / 2 = 160, which equals ViewW. The camera must
    // read the current size rather than one kept from before.
    RenderSystem::Get().SetScreenSize(ViewW * 2, ViewH * 2);
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 2, 0}).x, ViewW, 1e-3f);
}

TEST(RenderSystem, HeadlessFramesAreBuiltOnlyForAScreenshot) {
    Engine engine;
    SceneObject& cameraObject = SceneObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<CameraComponent>();
    SceneObject::Create("Box").AddComponent<SpriteRenderer>(Solid(Color(1, 0, 0)));
    engine.RunFrames(3);  // no backend
    EXPECT_EQ(RenderSystem::Get().GetBuiltFrameCount(), 0u);

    BackendOptions options;
    options.width = 32;
    options.height = 24;
    HeadlessBackend backend(options);
    // Attaching takes over the backend's size, hence the width of 32.
    RenderSystem::Get().AttachBackend(&backend);
    EXPECT_EQ(RenderSystem::Get().GetScreenWidth(), 32);
    // A backend alone is no reason to build a frame; the count stays at zero until a screenshot is
    // requested.
    engine.RunFrames(3);
    EXPECT_EQ(RenderSystem::Get().GetBuiltFrameCount(), 0u);
    const std::string path = ::testing::TempDir() + "render_system_shot.png";
    backend.RequestScreenshot(path);
    engine.RunFrames(1);
    EXPECT_EQ(RenderSystem::Get().GetBuiltFrameCount(), 1u);
    EXPECT_TRUE(backend.WasScreenshotSaved());
    ASSERT_NE(backend.GetOffscreenRenderer(), nullptr);
    // The middle of the 32 by 24 picture, where the box at the origin appears.
    ExpectColorNear(backend.GetOffscreenRenderer()->ReadPixels().GetPixel(16, 12), Color(1, 0, 0));
    // `backend` is destroyed before `engine`, as it was declared later. Detaching it here keeps
    // the render system from holding a pointer to a dead object.
    RenderSystem::Get().AttachBackend(nullptr);
}

}  // namespace
