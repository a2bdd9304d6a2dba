/*
 * Compares two offscreen renderers over the background themes, one of them switched to plain
 * drawing. The fixture prepares the resources, then creates the observer service and the camera,
 * and builds the environment last. In each frame the engine steps once, the render system builds
 * one draw list, and both renderers draw that same list with the same camera, so a difference in
 * pixels can come only from the way of drawing.
 */
#include "App/Boot.h"
#include "App/GameResources.h"
#include "Background/EnvironmentManager.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/BackgroundTemplates.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

class BackgroundTemplatesTest : public ::testing::Test {
protected:
    BackgroundTemplatesTest() {
        App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        App::GameResources::Register();
        // The same size as the two offscreen renderers in the test, so the list is built for the
        // picture it is drawn into.
        RenderSystem::Get().SetScreenSize(640, 360);
        SceneObject::Create("Bus").AddComponent<ObserverSystem::ObserverService>();
        camera = &SceneObject::Create("Main Camera").AddComponent<CameraComponent>();
        camera->GetTransform().SetPosition({0, 1.9f, -9.5f});
        camera->fieldOfView = 70.9f;
        environment =
            BuildEnvironment(SceneManager::GetActiveScene()).GetComponent<Background::EnvironmentManager>();
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    CameraComponent* camera = nullptr;
    Background::EnvironmentManager* environment = nullptr;
};

}  // namespace

// The street's scenery of every theme, drawn by the software renderer with its fast paths and
// plainly (every item blended in turn), with the camera rolled, zoomed and scrolled as the run's
// camera does, then holding still: the pictures are the same pixel for pixel.
TEST_F(BackgroundTemplatesTest, EveryThemeLooksTheSameDrawnFastAsDrawnPlainly) {
    auto fast = Renderer::CreateOffscreen(640, 360);
    auto plain = Renderer::CreateOffscreen(640, 360);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(plain, nullptr);
    plain->SetPlainDrawing(true);
    for (int theme = 0; theme < Background::EnvironmentManager::ThemeCount; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        environment->SetBackground(theme, true);
        int fromPicture = 0;
        for (int frame = 0; frame < 8; ++frame) {
            if (frame < 4) {  // moving, then still
                // Frames 0 to 3 put x at 0, 0.7, 1.4 and 2.1 and z at -9.5, -9.2, -8.9 and -8.6,
                // with rotations of -2.5, -1, 0.5 and 2. Frames 4 to 7 keep the last of these
                // poses.
                camera->GetTransform().SetPosition({0.7f * frame, 1.9f, -9.5f + 0.3f * frame});
                camera->GetTransform().SetRotation(-2.5f + 1.5f * frame);
            }
            engine.Step(1.0f / 60.0f);
            RenderSystem& render = RenderSystem::Get();
            const DrawList& list = render.BuildFrame();
            const Camera view = render.GetRenderCamera();
            fast->Draw(list, view);
            plain->Draw(list, view);
            // Compared inside EXPECT_TRUE, as EXPECT_EQ would try to print both pictures on a
            // failure.
            EXPECT_TRUE(fast->ReadPixels() == plain->ReadPixels()) << "frame " << frame;
            fromPicture += fast->GetLastFrameStats().itemsFromPicture;
        }
        // Summed over the theme's eight frames. With a sum of zero the fast renderer would have
        // taken nothing from a picture, and the equal pixels would say little about that path.
        EXPECT_GT(fromPicture, 0);
    }
}

}  // namespace Mirefold::Kavo2::Scenes
