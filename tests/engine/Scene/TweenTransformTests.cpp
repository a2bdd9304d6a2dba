/*
 * Steps an Engine frame by frame while transform and colour tweens run, and checks where they end,
 * when they stop and what ends them early. The fixture hangs one object under a parent that is
 * moved off the origin, so world and local results can be told apart. A test starts a tween
 * through TweenTransform or TweenColor, advances time with RunFrames and then reads the transform,
 * the sprite or the returned Tween handle. Tweens make no progress between RunFrames calls, so the
 * frame counts decide what each check sees.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/NearMatchers.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TweenColor.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

using Mirefold::Engine::Testing::ExpectNear;

class TweenTransformTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine exists before the lines below
    // create scene objects.
    Engine engine;
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& object = parent.CreateChild("Object");
    Transform& transform = object.GetTransform();
    // The offset separates the two spaces: a local position of {1, 2, 3} is {11, 2, 3} in the
    // world.
    void SetUp() override { parent.GetTransform().SetPosition({10, 0, 0}); }
};

TEST_F(TweenTransformTest, EveryHelperEndsAtItsTarget) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        std::function<void(Transform&)> check;
    };
    // Each case pairs a helper with a check of its end state. The checks read world or local
    // values on purpose, so a helper that mixed up the spaces would be 10 off on x.
    const Case cases[] = {
        {"MoveTo",
         [](Transform& t) {
             return TweenTransform::MoveTo(t, {1, 2, 3}, 0.5f);
         },
         [](Transform& t) {
             ExpectNear(t.GetPosition(), {1, 2, 3});
         }},
        {"MoveLocalTo",
         [](Transform& t) {
             return TweenTransform::MoveLocalTo(t, {1, 2, 3}, 0.5f);
         },
         [](Transform& t) {
             // Read in world space: the parent's 10 plus the local 1 gives 11.
             ExpectNear(t.GetPosition(), {11, 2, 3});
         }},
        {"MoveYTo", [](Transform& t) { return TweenTransform::MoveYTo(t, 4, 0.5f); },
         [](Transform& t) {
             // Only y may change, so x keeps the 10 that comes from the parent.
             ExpectNear(t.GetPosition(), {10, 4, 0});
         }},
        {"MoveLocalYTo", [](Transform& t) { return TweenTransform::MoveLocalYTo(t, 0.02f, 0.5f); },
         [](Transform& t) {
             ExpectNear(t.GetLocalPosition(), {0, 0.02f, 0});
         }},
        {"ScaleTo", [](Transform& t) { return TweenTransform::ScaleTo(t, 0.9f, 0.5f); },
         [](Transform& t) {
             ExpectNear(t.GetLocalScale(), {0.9f, 0.9f, 0.9f});
         }},
        {"RotateTo", [](Transform& t) { return TweenTransform::RotateTo(t, -6, 0.5f); },
         [](Transform& t) { EXPECT_NEAR(t.GetRotation(), -6, 1e-4f); }},
        {"ShakePosition", [](Transform& t) { return TweenTransform::ShakePosition(t, 0.5f); },
         [](Transform& t) {
             // A shake has no target of its own and must come back to where it started.
             ExpectNear(t.GetLocalPosition(), {0, 0, 0});
         }},
        {"ShakeRotation", [](Transform& t) { return TweenTransform::ShakeRotation(t, 0.5f, 30); },
         [](Transform& t) { EXPECT_NEAR(t.GetLocalRotation(), 0, 1e-4f); }},
        {"Path",
         [](Transform& t) {
             return TweenTransform::Path(t, {{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}, 0.5f, 10, true);
         },
         [](Transform& t) {
             // The path ends on its last point, taken relative to the parent; in the world that is
             // {11, 0, 0}.
             ExpectNear(t.GetLocalPosition(), {1, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one transform, so each starts from a clean pose. Without this
        // MoveLocalTo would leave local x at 1, and MoveYTo would then end at x 11 and not 10.
        transform.SetLocalPosition({});
        transform.SetLocalRotation(0);
        transform.SetLocalScale(Vector3::One());
        const Tween tween = c.start(transform);
        // At 60 frames a second 0.5 s is 30 frames. 15 frames are half of that, and 15 + 16 = 31
        // leaves one spare frame for rounding in the summed frame times.
        engine.RunFrames(15);
        EXPECT_TRUE(tween.IsActive());  // halfway
        engine.RunFrames(16);
        EXPECT_FALSE(tween.IsActive());
        c.check(transform);
    }
}

TEST_F(TweenTransformTest, ARotationTakesTheShortWayRound) {
    transform.SetRotation(170);
    // From 170 to -170 is 20 degrees by way of 180 but 340 degrees by way of 0. Linear easing puts
    // frame 30 of 60 at the middle: 180 on the short way, 0 on the long one.
    TweenTransform::RotateTo(transform, -170, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(30);
    const float halfway = transform.GetRotation();
    // The same angle may be reported as 180 or -180, so only its size is compared.
    EXPECT_NEAR(std::fabs(halfway), 180.0f, 0.5f);
}

TEST_F(TweenTransformTest, TweensDieWithTheirObjectWithoutTouchingIt) {
    int updates = 0;
    const Tween move = TweenTransform::MoveTo(transform, {5, 5, 0}, 1.0f).OnUpdate([&] { ++updates; });
    auto& sprite = object.AddComponent<SpriteRenderer>();
    const Tween fade = TweenColor::FadeTo(sprite, 0, 1.0f);
    engine.RunFrames(2);
    EXPECT_EQ(updates, 2);
    Destroy(&object);  // marked: no more steps
    engine.RunFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Still 2: the frame after Destroy ended the tween without calling OnUpdate again.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(TweenSystem::Current().GetActiveCount(), 0);
}

TEST_F(TweenTransformTest, TweensOfAChildDieWhenItsParentIsDestroyed) {
    const Tween move = TweenTransform::MoveLocalTo(transform, {5, 5, 0}, 1.0f);
    // The tween belongs to the child, which goes down with its parent without being destroyed by
    // name.
    Destroy(&parent);
    engine.RunFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(TweenSystem::Current().GetActiveCount(), 0);
}

TEST_F(TweenTransformTest, KillStopsEveryTweenOfATransformOnly) {
    SceneObject& other = SceneObject::Create("Other");
    const Tween mine = TweenTransform::MoveTo(transform, {1, 0, 0}, 1.0f);
    const Tween shake = TweenTransform::ShakePosition(transform, 1.0f);
    const Tween theirs = TweenTransform::MoveTo(other.GetTransform(), {1, 0, 0}, 1.0f);
    // Kill returns how many tweens it stopped: the move and the shake, but not the one on the
    // other object.
    EXPECT_EQ(TweenTransform::Kill(transform), 2);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_TRUE(theirs.IsActive());
}

TEST_F(TweenTransformTest, ColourTweensReachTheirColourOnUnscaledTimeToo) {
    auto& sprite = object.AddComponent<SpriteRenderer>();
    // SetUpdate(true) puts the tween on unscaled time. On scaled time it would never advance here,
    // because the time scale is 0 for all 31 frames.
    TweenColor::ColorTo(sprite, Color(0.2f, 0.2f, 0.2f, 1), 0.5f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    engine.RunFrames(31);
    EXPECT_NEAR(sprite.color.r, 0.2f, 1e-4f);
    EXPECT_NEAR(sprite.color.a, 1.0f, 1e-4f);
    EXPECT_EQ(TweenColor::Kill(sprite), 0);  // done already
}

}  // namespace
