/*
 * Puts a skeleton figure on a scene object and checks its pose, its clock, its mirroring and its
 * drawing. The fixture registers the skeleton under a name in the cache, and components then find
 * it by that name. Bone positions are compared in world space, so the object's own position is
 * part of the expected numbers. A second component, which follows a bone, is tested against the
 * same figure as it moves, flips and disappears.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/BoneFollower.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Skeleton/SkeletonFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Mirefold::Engine;

namespace {

class SkeletonAnimationTest : public ::testing::Test {
protected:
    // The skeleton must be in the cache before a component asks for it by name, so it is added
    // here rather than in the tests. The offset of (3, 1) makes a result that ignores the object's
    // transform stand out.
    void SetUp() override {
        SkeletonCache::Get().Add("Figure", Testing::LoadFigure());
        object.GetTransform().SetPosition({3, 1, 0});
    }
    // Must stay above `object`: members are initialised in the order of declaration, and creating
    // the object needs an engine.
    Engine engine;
    SceneObject& object = SceneObject::Create("Figure");
};

TEST_F(SkeletonAnimationTest, AFigureLoadedByNameStartsInItsSetupPoseInItsObjectsSpace) {
    auto& figure = object.AddComponent<SkeletonAnimation>("Figure");
    ASSERT_TRUE(figure.IsValid());
    const Vector3 hip = figure.GetBoneWorldPosition("hip");  // 1 unit above the root
    EXPECT_NEAR(hip.x, 3, 1e-5f);
    EXPECT_NEAR(hip.y, 2, 1e-5f);
    // The cache and the figure point to the same data, so loading by name does not make a copy for
    // the component.
    EXPECT_EQ(SkeletonCache::Get().Load("Figure"), figure.GetSkeleton()->GetDataPointer());
}

TEST_F(SkeletonAnimationTest, AMissingSkeletonIsLoggedAndLeavesAnEmptyFigure) {
    // Must exist before the component is added, since the failed load is logged during
    // construction.
    LogCapture log;
    auto& figure = object.AddComponent<SkeletonAnimation>("NoSuchFigure");
    EXPECT_FALSE(figure.IsValid());
    EXPECT_GE(log.Count("NoSuchFigure"), 1);
    engine.RunFrames(2);  // steps and draws nothing, without failing
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().GetItems().empty());
}

TEST_F(SkeletonAnimationTest, ItStepsByItselfUnlessSteppedByHand) {
    auto& automatic = object.AddComponent<SkeletonAnimation>("Figure");
    auto& manual = SceneObject::Create("Manual").AddComponent<SkeletonAnimation>("Figure");
    manual.manualStepping = true;
    for (auto* figure : {&automatic, &manual}) figure->GetState()->SetAnimation(0, "Idle", true);
    engine.RunFrames(30);
    // 30 frames of 1/60 second are 0.5 seconds of animation.
    EXPECT_NEAR(automatic.GetState()->GetCurrent(0)->GetTrackTime(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(manual.GetState()->GetCurrent(0)->GetTrackTime(), 0.0f);
    // One step of 0.5 seconds must give the same arm rotation as the 30 small steps of the
    // automatic figure. The tolerance allows for rounding in their sum.
    manual.Step(0.5f);
    EXPECT_NEAR(manual.FindBone("arm")->rotation, automatic.FindBone("arm")->rotation, 1e-3f);

    automatic.timeScale = 2.0f;
    automatic.GetSceneObject()->SetActive(false);  // an inactive figure stands still
    engine.RunFrames(30);
    EXPECT_NEAR(automatic.GetState()->GetCurrent(0)->GetTrackTime(), 0.5f, 1e-4f);
    automatic.GetSceneObject()->SetActive(true);
    // 15 frames at double speed add 0.25 * 2 = 0.5 seconds, taking the track from 0.5 to 1.0. The
    // inactive frames before must not have added anything.
    engine.RunFrames(15);
    EXPECT_NEAR(automatic.GetState()->GetCurrent(0)->GetTrackTime(), 1.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, FlippingMirrorsTheBonesAroundTheObject) {
    auto& figure = object.AddComponent<SkeletonAnimation>("Figure");
    // Despite its name, `head` holds the position of the hand bone.
    const Vector3 head = figure.GetBoneWorldPosition("hand");
    figure.SetFlipX(true);
    EXPECT_TRUE(figure.IsMirrored());
    const Vector3 mirrored = figure.GetBoneWorldPosition("hand");
    // The mirror axis is the object's x of 3, so the offset from it changes sign while the height
    // stays the same.
    EXPECT_NEAR(mirrored.x - 3, -(head.x - 3), 1e-5f);
    EXPECT_NEAR(mirrored.y, head.y, 1e-5f);
    EXPECT_NE(head.x, 3.0f);  // the hand is off the centre line, so the test can fail
}

TEST_F(SkeletonAnimationTest, ABoneFollowerSitsOnItsBoneAfterTheFigureMoved) {
    auto& figure = object.AddComponent<SkeletonAnimation>("Figure");
    figure.GetState()->SetAnimation(0, "Attack", false);
    SceneObject& weapon = SceneObject::Create("Weapon");
    weapon.GetTransform().SetPosition({0, 0, 0.5f});
    // The follower is given a handle instead of a reference, so that it can find out later that
    // the figure is gone.
    auto& follower = weapon.AddComponent<BoneFollower>(figure.GetHandle().As<SkeletonAnimation>(), "hand");
    follower.followFlip = true;
    engine.RunFrames(20);
    const Bone* hand = figure.FindBone("hand");
    const Vector3 expected = figure.GetBoneWorldPosition(*hand);
    const Vector3 at = weapon.GetTransform().GetPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    // Following moves the weapon in x and y but leaves its own depth alone.
    EXPECT_FLOAT_EQ(at.z, 0.5f);
    EXPECT_NEAR(weapon.GetTransform().GetRotation(), figure.GetBoneWorldRotation(*hand), 1e-3f);

    figure.SetFlipX(true);
    engine.RunFrames(1);
    // With followFlip set, the mirroring arrives as a negative x scale on the weapon.
    EXPECT_LT(weapon.GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_NEAR(weapon.GetTransform().GetPosition().x, figure.GetBoneWorldPosition(*hand).x, 1e-4f);

    follower.boneName = "hip";  // told to follow another bone, it moves there
    engine.RunFrames(1);
    EXPECT_NEAR(weapon.GetTransform().GetPosition().y, figure.GetBoneWorldPosition("hip").y, 1e-4f);
    // Hip and hand must differ clearly in height, or the check above would also pass for a
    // follower still on the hand.
    EXPECT_GT(std::abs(figure.GetBoneWorldPosition("hip").y - figure.GetBoneWorldPosition(*hand).y), 1e-2f);

    // The bone pointer `hand` belongs to the figure and must not be used from here on.
    Destroy(&object);
    engine.RunFrames(2);
    EXPECT_FALSE(follower.Follow());  // the figure is gone: it stays where it was
}

TEST_F(SkeletonAnimationTest, TheFigureDrawsThroughItsObjectsTransformWithItsTint) {
    LogCapture log;  // the fixture's sword picture has no recipe
    auto& figure = object.AddComponent<SkeletonAnimation>("Figure");
    figure.color = Color(1, 1, 1, 0.25f);
    figure.sortingOrder = 7;
    // The frame is built without stepping the engine, so the figure must be drawable right after
    // it was added.
    const DrawList& list = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(list.GetItems().size(), 2u);
    EXPECT_EQ(list.GetItems()[0].key.sortingOrder, 7);
    // The tint's alpha reaches the vertices as 0.25.
    EXPECT_FLOAT_EQ(list.GetVertices()[0].color.a, 0.25f);
    // Starts far above any real position, so the first vertex replaces it.
    float minX = 1e9f;
    for (const DrawVertex& v : list.GetVertices()) minX = std::min(minX, v.position.x);
    EXPECT_GT(minX, 2.0f);  // around x = 3, not the origin
}

}  // namespace
