/*
 * Checks what the application sets up once at start: a capped screen resolution, a target frame
 * rate, the log threshold, the physics mode and the analytics. The two calculations are tested as
 * plain static functions over tables. The start-up itself runs when ApplicationManager is added to
 * a scene object inside a live engine, so those tests prepare the engine and PlatformServices
 * first and read the results straight afterwards.
 */
#include "Meta/ApplicationManager.h"
#include "Meta/PlatformServices.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/Display.h"
#include "engine/Scene/RenderSystem.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Meta {
namespace {

TEST(ApplicationManager, OnlyAScreenWiderThan1920IsBroughtTo1920WideAtItsOwnShape) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
        bool changed;
    };
    // The height scales by 1920 / width and loses its fraction: 2340x1080 gives 1080 * 1920 / 2340
    // = 886.15, so 886, and 1921x1080 gives 1079.44, so 1079. A width of exactly 1920 is left
    // unchanged.
    for (const Case& c : {Case{2560, 1440, 1920, 1080, true}, Case{1920, 1080, 1920, 1080, false},
                          Case{1280, 720, 1280, 720, false}, Case{2340, 1080, 1920, 886, true},
                          Case{3200, 1440, 1920, 864, true}, Case{1921, 1080, 1920, 1079, true}}) {
        const auto resolution = ApplicationManager::GetResolution(c.width, c.height);
        EXPECT_EQ(resolution.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(resolution.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(resolution.changed, c.changed) << c.width << "x" << c.height;
    }
}

TEST(ApplicationManager, TheTargetFrameRateIsTheDisplaysTruncatedButAtLeast60) {
    struct Case {
        unsigned numerator, denominator;
        int expected;
    };
    // 60000/1001 is 59.94, which truncates to 59 and is then raised to 60; 144000/1001 is 143.86
    // and becomes 143. The pair 0/0 stands for no usable rate and must reach the minimum without a
    // division by zero.
    for (const Case& c : {Case{60000, 1001, 60}, Case{120, 1, 120}, Case{90, 1, 90}, Case{144000, 1001, 143},
                          Case{30, 1, 60}, Case{60, 1, 60}, Case{0, 0, 60}}) {
        EXPECT_EQ(ApplicationManager::GetTargetFrameRate(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator;
    }
}

TEST(ApplicationManager, ItsStartUpSetsTheProcessOptionsAndStartsTheAnalytics) {
    // The threshold is read before the engine exists and put back at the end, so the level set
    // here does not carry over into other tests.
    const Engine::LogLevel threshold = Engine::Log::GetThreshold();
    Engine::Engine engine;
    // Each option starts at a value other than the expected one, so a start-up that skipped a step
    // would fail the check for it.
    Engine::Log::SetThreshold(Engine::LogLevel::Info);
    Engine::RenderSystem::Get().SetScreenSize(2560, 1440);
    Engine::Display::Get().SetRefreshRate({120, 1});
    Engine::PhysicsWorld::Get().SetSimulationMode(Engine::SimulationMode::Update);
    int started = 0;
    PlatformServices::Get().startAnalytics = [&started] { ++started; };

    Engine::SceneObject::Create("Services").AddComponent<ApplicationManager>();

    EXPECT_EQ(Engine::Log::GetThreshold(), Engine::LogLevel::Error);
    const auto requested = Engine::Display::Get().GetRequestedResolution();
    ASSERT_TRUE(requested.has_value());
    EXPECT_EQ(*requested, (Engine::Display::Resolution{1920, 1080, true}));
    EXPECT_EQ(Engine::RenderSystem::Get().GetScreenWidth(), 1920)
        << "no backend: the screen takes it at once";
    EXPECT_EQ(Engine::Display::Get().GetTargetFrameRate(), 120);
    EXPECT_EQ(Engine::PhysicsWorld::Get().GetSimulationMode(), Engine::SimulationMode::FixedUpdate);
    EXPECT_EQ(started, 1);
    Engine::Log::SetThreshold(threshold);
}

TEST(ApplicationManager, AFullerLogAskedForAtLaunchIsKept) {
    const Engine::LogLevel threshold = Engine::Log::GetThreshold();
    Engine::Engine engine;
    Engine::Log::SetThreshold(Engine::LogLevel::Info);
    // Has to be set before the component is added, as the threshold is decided during that call.
    // Without it the start-up would raise Info to Error, as in the test above.
    PlatformServices::Get().keepLogThreshold = true;
    Engine::SceneObject::Create("Services").AddComponent<ApplicationManager>();
    EXPECT_EQ(Engine::Log::GetThreshold(), Engine::LogLevel::Info);
    EXPECT_FALSE(Engine::Display::Get().GetRequestedResolution().has_value()) << "a 1280-wide screen stays";
    Engine::Log::SetThreshold(threshold);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
