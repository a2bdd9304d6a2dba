/*
 * Runs particle effects and a trail for exact numbers of frames and checks when they emit, end and
 * report their end. The particle tests share one short burst whose timings decide how many frames
 * each test needs. The handler for a stopped effect may run during a frame or directly inside
 * Stop, and the tests cover both.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/TrailRendererComponent.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

// Twenty particles at time 0 living 0.2 to 0.3 seconds. The last one is gone after about 18
// frames, so the 30-frame waits below leave a margin.
ParticleSettings Burst() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0.0f, 20}};
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.3f;
    return s;
}

TEST(ParticleSystemComponent, ABurstStopsByItselfAndNotifiesOnce) {
    Engine engine;
    SceneObject& object = SceneObject::Create("Blood");
    object.GetTransform().SetPosition({4, 2, 0});
    auto& effect = object.AddComponent<ParticleSystemComponent>(Burst());
    int stopped = 0;
    effect.onStopped = [&] { ++stopped; };
    effect.Play();
    engine.RunFrames(1);
    EXPECT_EQ(effect.GetParticleCount(), 20);
    // The tolerance is 3 / 60 * 1.01 = 0.0505 units, room for one frame of movement away from the
    // object's x of 4.
    EXPECT_NEAR(effect.GetSimulation().GetParticles()[0].position.x, 4, 3.0f / 60 * 1.01f);
    engine.RunFrames(30);
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(stopped, 1);
    // Further frames after the end show that the handler is not called again for an effect that
    // stays stopped.
    engine.RunFrames(10);
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleSystemComponent, StoppingWithClearNotifiesAtOnceAndTheHandlerMayDestroyTheObject) {
    Engine engine;
    SceneObject& object = SceneObject::Create("Effect");
    auto& effect = object.AddComponent<ParticleSystemComponent>(Burst());
    // The handler runs inside Stop, and `effect` is read again right after it. Destroy must
    // therefore leave the component in place until a later frame.
    effect.onStopped = [&] { Destroy(&object); };
    effect.Play();
    engine.RunFrames(1);
    // The handle is taken while the object exists, since the plain reference says nothing about
    // whether its object is still there.
    const Handle<SceneObject> handle = object.GetHandle();
    effect.Stop(true);
    EXPECT_EQ(effect.GetParticleCount(), 0);
    engine.RunFrames(1);
    EXPECT_FALSE(handle);
}

TEST(ParticleSystemComponent, AnInactiveEffectDoesNotAgeAndFollowsItsObjectWhenPlayed) {
    Engine engine;
    SceneObject& object = SceneObject::Create("Effect");
    auto& effect = object.AddComponent<ParticleSystemComponent>(Burst());
    effect.Play();
    engine.RunFrames(1);
    object.SetActive(false);
    // One second is more than three times the longest lifetime, so the particles could not survive
    // if they aged while inactive.
    engine.RunFrames(60);
    EXPECT_EQ(effect.GetParticleCount(), 20);
    object.SetActive(true);
    // Clearing the old particles makes index 0 below belong to the new play at x = -5.
    effect.Stop(true);
    object.GetTransform().SetPosition({-5, 0, 0});
    effect.Play();
    engine.RunFrames(1);
    EXPECT_NEAR(effect.GetSimulation().GetParticles()[0].position.x, -5, 0.1f);
}

TEST(ParticleSystemComponent, TheSameSceneGivesTheSameParticles) {
    // Each call builds and tears down its own engine, so equal results show that no random state
    // carries over from the first run to the second.
    auto run = [] {
        Engine engine;
        auto& a = SceneObject::Create("A").AddComponent<ParticleSystemComponent>(Burst());
        auto& b = SceneObject::Create("B").AddComponent<ParticleSystemComponent>(Burst());
        a.Play();
        b.Play();
        engine.RunFrames(3);
        return std::make_pair(a.GetSimulation().GetParticles()[5].position,
                              b.GetSimulation().GetParticles()[5].position);
    };
    const auto first = run(), second = run();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.first, first.second);  // effects made one after the other differ
}

TEST(TrailRendererComponent, ActivatedItRecordsItsPathAndStoppedItFadesAway) {
    Engine engine;
    SceneObject& tip = SceneObject::Create("Tip");
    auto& trail = tip.AddComponent<TrailRendererComponent>();
    engine.RunFrames(3);
    // Three frames without Activate leave no points behind.
    EXPECT_EQ(trail.GetPointCount(), 0);
    trail.Activate();
    for (int i = 0; i < 6; ++i) {
        // The tip moves from x = 0 to x = 1 in steps of 0.2, one per frame, giving the trail a
        // path to record.
        tip.GetTransform().SetPosition({0.2f * i, 0, 0});
        engine.RunFrames(1);
    }
    EXPECT_TRUE(trail.IsVisible());
    trail.StopSmoothly();
    engine.RunFrames(30);
    EXPECT_FALSE(trail.IsVisible());
}

}  // namespace
