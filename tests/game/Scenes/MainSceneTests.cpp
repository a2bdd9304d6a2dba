#include "Scenes/MainScene.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RenderSystem.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using Engine::Image;
using Engine::Renderer;
using Testing::RunWorld;

/// The pixels that differ between two pictures of the same size; on a difference both pictures are
/// written next to the test's temporary files, to look at.
int CountDifferences(const Image& fast, const Image& plain, const std::string& name) {
    int differ = 0;
    for (int y = 0; y < fast.GetHeight(); ++y)
        for (int x = 0; x < fast.GetWidth(); ++x)
            if (!(fast.GetPixel(x, y) == plain.GetPixel(x, y))) ++differ;
    if (differ > 0) {
        const auto folder = std::filesystem::temp_directory_path();
        fast.TrySavePng((folder / (name + "-fast.png")).string());
        plain.TrySavePng((folder / (name + "-plain.png")).string());
    }
    return differ;
}

/// A late chapter's run well under way (both lanes busy, ragdolls flying, the camera scrolling,
/// tilting and zooming), drawn at 1280 × 720 by two software renderers: one with the fast paths,
/// one plainly, every item blended in turn as the renderer has always drawn. Every frame must come
/// out the same pixel for pixel, while the camera moves and while the frame holds still (the kept
/// picture in use), and after the frame moves on again.
TEST(MainScene, ABusyLateStageStreetLooksTheSameDrawnFastAsDrawnPlainly) {
    RunOptions options;
    options.start = RunOptions::Start::Run;
    options.stage = 11;
    options.subStage = 1;
    options.bot = true;
    RunWorld world(options, Testing::CompleteTutorials, 3);
    ASSERT_TRUE(world.RunUntil([&] { return world.Game().GetState() == Enums::GameState::Started; }, 600));
    world.RunFrames(150);

    auto fast = Renderer::CreateOffscreen(1280, 720);
    auto plain = Renderer::CreateOffscreen(1280, 720);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(plain, nullptr);
    plain->SetPlainDrawing(true);
    Engine::RenderSystem& render = Engine::RenderSystem::Get();
    int step = 0;
    auto drawBoth = [&](const Engine::DrawList& list) {
        const Engine::Camera camera = render.GetRenderCamera();
        fast->Draw(list, camera);
        plain->Draw(list, camera);
        const std::string name = "kavo2_street_" + std::to_string(step++);
        return CountDifferences(fast->ReadPixels(), plain->ReadPixels(), name);
    };

    for (int frame = 0; frame < 3; ++frame) {
        world.RunFrames(1);
        EXPECT_EQ(drawBoth(render.BuildFrame()), 0) << "moving, step " << step - 1;
    }
    EXPECT_EQ(fast->GetLastFrameStats().itemsFromPicture, 0);  // the camera never holds still

    const Engine::DrawList& still = render.BuildFrame();
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(drawBoth(still), 0) << "still, step " << step - 1;
    EXPECT_GT(fast->GetLastFrameStats().itemsFromPicture, 3);  // sky, skyline, fog, ground...

    for (int frame = 0; frame < 2; ++frame) {
        world.RunFrames(1);
        EXPECT_EQ(drawBoth(render.BuildFrame()), 0) << "moving again, step " << step - 1;
    }
    EXPECT_EQ(fast->GetLastFrameStats().itemsFromPicture, 0);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
