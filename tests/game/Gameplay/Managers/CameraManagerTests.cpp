/*
 * Builds a small camera rig by hand and steps it frame by frame to check field of view, following,
 * zoom, scrolling, shaking and hill tilt. The manager moves the camera inside its shaker, so
 * follow and zoom are read from the camera's local position and shaking from the parent. Strikes
 * reach it over the observer service, while a boss fight is read from the enemy manager. A last
 * test measures the framing in whole runs on several screen shapes.
 */
#include "Gameplay/IngameSkill.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/CameraSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Scenes/RunOptions.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SpriteRenderer.h"
#include "game/Gameplay/RunWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using namespace Mirefold::Engine;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

// The angle falls in a straight line with the aspect ratio, from 78 at 4:3 to 62 at 7:3, and is
// held at those ends. For 1920x1080 the ratio is 1.778, which is 0.444 past 4:3, giving 78 - 16 ×
// 0.444 = 70.89. An empty screen of 0x0 must give 78 and not divide by zero.
TEST(CameraFieldOfViewTest, TheFieldOfViewNarrowsFromFourByThreeToSevenByThree) {
    struct Case {
        float width, height, fieldOfView;
    };
    for (const Case c : {Case{1024, 768, 78.0f}, Case{2100, 900, 62.0f}, Case{1920, 1080, 70.888885f},
                         Case{1000, 1000, 78.0f}, Case{3200, 900, 62.0f}, Case{0, 0, 78.0f}}) {
        EXPECT_NEAR(CameraManager::GetFieldOfView(c.width, c.height), c.fieldOfView, 1e-3f)
            << c.width << "x" << c.height;
    }
}

/// The camera rig of the street: a shaker at the origin holding the camera 1.5 above the hero and
/// 10 back, the ground, the hero at the origin, and the shipped camera settings.
class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() {
        RenderSystem::Get().SetScreenSize(1280, 720);
        SceneObject& services = SceneObject::Create("Services");
        services.AddComponent<ObserverService>();
        enemies = &services.AddComponent<EnemyManager>();
        game = &services.AddComponent<GameManager>();
        SceneObject& hero = SceneObject::Create("Hero");
        game->player = &hero.AddComponent<Player>();
        heroTransform = &hero.GetTransform();

        SceneObject& shaker = SceneObject::Create("Shaker");
        // As a child of the shaker, the camera keeps its own local position while the parent
        // shakes.
        SceneObject& cameraObject = shaker.CreateChild("Camera");
        cameraObject.GetTransform().SetLocalPosition({0.0f, 1.5f, -10.0f});
        camera = &cameraObject.AddComponent<CameraComponent>();
        ground = &SceneObject::Create("Ground").GetTransform();

        auto settings = std::make_shared<RemoteSettings::CameraSettings>();
        settings->chaseSmoothTimeX = 0.15f;
        settings->chaseSmoothTimeY = 0.3f;
        settings->zoomSmoothTime = 0.12f;
        // Zooms are z positions, with larger values nearer to the street: a strike pulls in from
        // -10 to -9.2, and a boss fight backs off to -11.5.
        settings->minZoom = -9.2f;
        settings->maxZoom = -10.0f;
        settings->bossZoom = -11.5f;
        settings->zoomDuration = 0.15f;

        SceneObject& rig = SceneObject::Create("Camera Manager");
        manager = &rig.AddComponent<CameraManager>();
        manager->mainCam = camera;
        manager->mainCamShaker = &shaker.GetTransform();
        manager->ground = ground;
        manager->settings = settings;
        // The manager gets its references and settings after it is added, so the first frame runs
        // once they are set. It also fits the field of view.
        engine.RunFrames(1);
    }

    // The local position leaves out the shaker's offset.
    Vector3 CameraAt() const { return camera->GetTransform().GetLocalPosition(); }
    void Strike() { ObserverService::instance->Notify(ObserverEvent::Gameplay::OnPlayWillHitEnemy, 1); }
    // Turns seconds into frames at 60 a second. Rounding matters, as a product a hair under 9 for
    // 0.15 s would otherwise lose a frame.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // Members are built before the constructor body, so the engine exists by the time the body
    // creates scene objects.
    Mirefold::Engine::Engine engine{{.rethrowExceptions = true}};
    EnemyManager* enemies = nullptr;
    GameManager* game = nullptr;
    Transform* heroTransform = nullptr;
    CameraComponent* camera = nullptr;
    Transform* ground = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, ItFitsTheFieldOfViewAtStartAndAgainWhenTheScreenChanges) {
    EXPECT_NEAR(camera->fieldOfView, CameraManager::GetFieldOfView(1280, 720), 1e-4f);
    // Changed with no call to the manager, which has to notice the new size on its next frame.
    RenderSystem::Get().SetScreenSize(1024, 768);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 78.0f);
}

TEST_F(CameraManagerTest, ItFollowsTheHeroAtTheHeightItStartedAbove) {
    heroTransform->SetPosition({3.0f, 0.5f, 0.0f});
    Run(0.1f);
    // Six frames in, the camera must have set off but not arrived.
    EXPECT_GT(CameraAt().x, 0.5f);
    EXPECT_LT(CameraAt().x, 3.0f) << "damped, not snapped";
    Run(2.0f);
    EXPECT_NEAR(CameraAt().x, 3.0f, 1e-2f);
    // The hero's height of 0.5 plus the 1.5 the camera started above him.
    EXPECT_NEAR(CameraAt().y, 2.0f, 1e-2f);
}

TEST_F(CameraManagerTest, AStrikePullsInToMinZoomForTheZoomDurationThenGoesBackToMaxZoom) {
    Run(0.5f);
    EXPECT_NEAR(CameraAt().z, -10.0f, 1e-3f);
    Strike();
    EXPECT_TRUE(manager->IsZooming());
    // Nine frames, the length of the zoom. Smoothing may not get all the way to -9.2, so a range
    // is checked, and its upper end rules out an overshoot.
    Run(0.15f);
    const float pulledIn = CameraAt().z;
    EXPECT_GT(pulledIn, -9.8f) << "towards -9.2";
    EXPECT_LE(pulledIn, -9.2f);
    // Three more frames carry it past the end of the zoom, so the return has begun.
    Run(0.05f);
    EXPECT_FALSE(manager->IsZooming());
    EXPECT_LT(CameraAt().z, pulledIn) << "on its way back";
    Run(0.5f);
    EXPECT_NEAR(CameraAt().z, -10.0f, 1e-2f);
}

TEST_F(CameraManagerTest, InABossFightItHoldsTheBossZoomAheadOfTheHeroAndIgnoresStrikes) {
    auto stage = std::make_shared<SubStageSettings>();
    // Sub-stage 0 is what makes this a boss fight.
    stage->subStage = 0;
    stage->name = "Stage_1_0";
    enemies->InitializeStage(stage);
    ASSERT_TRUE(enemies->GetBossFight());
    // With no boss on the street yet, the camera has just the fixed look-ahead to aim by.
    ASSERT_EQ(enemies->GetBoss(), nullptr);
    Run(1.5f);
    EXPECT_NEAR(CameraAt().z, -11.5f, 1e-2f);
    EXPECT_NEAR(CameraAt().x, CameraManager::BossLookAhead, 1e-2f) << "looking ahead for the boss to come";
    // In a normal fight a strike would pull the camera in within these six frames, so an unchanged
    // z shows that it was ignored.
    Strike();
    Run(0.1f);
    EXPECT_NEAR(CameraAt().z, -11.5f, 1e-2f);
}

TEST_F(CameraManagerTest, TheStreetScrollsThreeUnitsPerSecondOfGameTime) {
    const float before = manager->GetScrollDistance();
    const float groundBefore = ground->GetPosition().x;
    Time::SetTimeScale(0.5f);
    engine.RunFrames(120);  // 2 s of real time, 1 s of game time
    // Real time would have given 6 units. The ground moves left by the same distance as the scroll
    // grows.
    EXPECT_NEAR(manager->GetScrollDistance() - before, 3.0f, 1e-3f);
    EXPECT_NEAR(ground->GetPosition().x - groundBefore, -3.0f, 1e-3f);
    const ShaderVector at = RenderSystem::Get().GetGlobals().GetVector(CameraManager::CameraPosition);
    const Vector3 cameraAt = camera->GetTransform().GetPosition();
    // The camera hardly moves along x while the ground slides under it, so the scroll is added to
    // the position handed to shaders. The z passes through unchanged.
    EXPECT_NEAR(at.x, cameraAt.x + manager->GetScrollDistance(), 1e-4f);
    EXPECT_FLOAT_EQ(at.z, cameraAt.z);
    const ShaderVector start = RenderSystem::Get().GetGlobals().GetVector(CameraManager::CameraStartPosition);
    // The start position stays as it was at rest, however far the street has scrolled.
    EXPECT_EQ(start, (ShaderVector{0.0f, 1.5f, -10.0f, 0.0f}));
}

TEST_F(CameraManagerTest, WithoutItsSettingsTheCameraHoldsStillButTheStreetScrolls) {
    manager->settings = nullptr;
    heroTransform->SetPosition({3.0f, 0.0f, 0.0f});
    const float before = manager->GetScrollDistance();
    Run(1.0f);
    // Compared exactly: without settings the camera may not drift at all, even though the hero has
    // moved 3 units.
    EXPECT_EQ(CameraAt(), (Vector3{0.0f, 1.5f, -10.0f}));
    EXPECT_NEAR(manager->GetScrollDistance() - before, 3.0f, 1e-3f);
}

TEST_F(CameraManagerTest, ASecondShakeRestartsFromTheRestPosition) {
    Transform& shaker = *manager->mainCamShaker;
    manager->Shake();
    Run(0.1f);
    EXPECT_GT(shaker.GetLocalPosition().Length(), 1e-3f) << "shaking";
    // The second call has to finish the first shake before it starts. If it took the shaken
    // position as its rest position, the camera would stay off centre afterwards.
    manager->Shake();
    EXPECT_EQ(shaker.GetLocalPosition(), Vector3::Zero()) << "the first shake was completed";
    Run(0.1f);
    EXPECT_GT(shaker.GetLocalPosition().Length(), 1e-3f);
    // Each axis may move by up to the strength, so the farthest point is a corner of that cube, √3
    // times the strength away.
    EXPECT_LE(shaker.GetLocalPosition().Length(), std::sqrt(3.0f) * CameraManager::ShakeStrength + 1e-4f);
    Run(0.5f);
    EXPECT_EQ(shaker.GetLocalPosition(), Vector3::Zero());
}

TEST_F(CameraManagerTest, TheHillsTiltTheViewAgainAndAgainWithinSixDegrees) {
    std::set<int> tilts;
    for (int second = 0; second < 60; ++second) {
        Run(1.0f);
        const float tilt = camera->GetTransform().GetRotation();
        EXPECT_LE(std::abs(tilt), CameraManager::HillAngle + 1e-3f);
        // Kept in tenths of a degree, so 2.34 becomes 23 and tiny differences do not count as new
        // tilts.
        tilts.insert(static_cast<int>(std::lround(tilt * 10.0f)));
    }
    EXPECT_GT(tilts.size(), 10u) << "the tilt keeps changing";
}

/// The run as the player sees it, on the shipped camera settings and the street's camera: the fight
/// fills the middle of the view, the street low in it, and the top of the view stays free for the
/// HUD (hit points, stagger, skills) over the lanes the enemies come in by.
TEST(CameraFraming, TheFightFillsTheMiddleOfTheViewAndLeavesItsTopToTheHud) {
    struct Screen {
        int width, height;
    };
    // The shapes run from 4:3 to 16:5. The last is wider than 7:3, where the field of view has
    // stopped narrowing.
    for (const Screen screen : {Screen{1280, 720}, Screen{2340, 1080}, Screen{800, 600}, Screen{1600, 500}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Scenes::RunOptions options;
        options.start = Scenes::RunOptions::Start::Run;
        options.bot = true;
        Testing::RunWorld world(options, Testing::CompleteTutorials);
        // Set once the world exists; the camera manager refits its view on a later frame, within
        // the settling time below.
        RenderSystem::Get().SetScreenSize(screen.width, screen.height);
        world.RunSeconds(2.0f);  // the camera settles; the first enemies come in
        // Viewport heights run from 0 at the bottom to 1 at the top. Minimums start at 1 and
        // maximums at 0, so the first measured frame replaces them.
        float lowestFeet = 1.0f, highestFeet = 0.0f, shortestHero = 1.0f, highestMark = 0.0f;
        int marksSeen = 0;
        for (int frame = 0; frame < 360; ++frame) {
            world.RunFrames(1);
            const Camera view = RenderSystem::Get().GetRenderCamera();
            const Player& hero = world.Hero();
            const float feet = view.WorldToViewportPoint(hero.GetTransform().GetPosition()).y;
            const Vector3 head = hero.headFollower->GetPosition();
            // The follower sits below the top of the head, so 0.25 is added before projecting.
            const float top = view.WorldToViewportPoint({head.x, head.y + 0.25f, head.z}).y;
            lowestFeet = std::min(lowestFeet, feet), highestFeet = std::max(highestFeet, feet);
            shortestHero = std::min(shortestHero, top - feet);
            for (const int side : {-1, 1}) {
                for (const Enemy* enemy : world.Lanes().GetLane(side)) {
                    // The mark over an enemy's head and the lesson's arrow over the mark.
                    const Vector3 mark = enemy->hitMarkSr->GetTransform().GetPosition();
                    const Vector3 seen = view.WorldToViewportPoint({mark.x, mark.y + 0.79f, mark.z});
                    // Enemies outside the left and right edges cannot be seen and are skipped.
                    // Marks above the top edge are still measured, so one that leaves the view
                    // upwards fails the test.
                    if (seen.x < 0.0f || seen.x > 1.0f) continue;
                    highestMark = std::max(highestMark, seen.y);
                    ++marksSeen;
                }
            }
        }
        // Without a mark in view, the highest one would stay at 0 and its check would pass without
        // testing anything.
        EXPECT_GT(marksSeen, 0);
        EXPECT_GT(lowestFeet, 0.08f) << "the hero's feet stay in view as the hills tilt it";
        EXPECT_LT(highestFeet, 0.33f) << "no third of the view is empty street";
        EXPECT_GT(shortestHero, 0.17f) << "the hero stands a sixth of the view tall or more";
        EXPECT_LT(highestMark, 0.85f) << "the top of the view is the HUD's";
    }
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
