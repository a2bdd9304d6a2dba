/*
 * Checks that a SmoothFollower closes in on the object whose handle it holds, never passes it, and
 * stays where it is once that object is destroyed.
 */
#include "Gameplay/SmoothFollower.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using namespace Mirefold::Engine;

TEST(SmoothFollowerTest, ItCatchesUpWithItsTargetWithoutOvershootingAndStopsWhenTheTargetGoes) {
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    SceneObject& target = SceneObject::Create("Target");
    target.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    auto& follower = SceneObject::Create("Follower").AddComponent<SmoothFollower>();
    follower.target = target.GetHandle();
    follower.duration = 0.2f;

    engine.RunFrames(6);
    const Vector3 early = follower.GetTransform().GetPosition();
    EXPECT_GT(early.x, 0.1f);
    EXPECT_LT(early.x, 2.0f);
    // Keeps the largest x of all 120 frames, since the final position alone would hide an
    // overshoot that had settled back.
    float farthest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrames(1);
        farthest = std::max(farthest, follower.GetTransform().GetPosition().x);
    }
    EXPECT_LE(farthest, 2.0f + 1e-4f);
    EXPECT_NEAR(follower.GetTransform().GetPosition().y, 1.0f, 1e-3f);

    Destroy(&target);
    engine.RunFrames(3);
    EXPECT_NEAR(follower.GetTransform().GetPosition().x, 2.0f, 1e-3f);
}

}  // namespace
