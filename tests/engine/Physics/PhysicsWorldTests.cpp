/*
 * Checks when the physics world steps and by how much. In FixedUpdate mode frame time is collected
 * and spent in steps of 1/60 s, in Update mode each running frame is one step of scaled time, and
 * in Script mode a step happens on request. Step counts and falling bodies serve as the measure.
 * Two helpers build an engine of their own, so that whole runs can be compared at different frame
 * rates or for exact repetition.
 */
#include "PhysicsScene.h"
#include "engine/Core/Time.h"
#include "engine/Physics/CircleCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Mirefold::Engine {
namespace {

using Testing::PhysicsScene;

class PhysicsWorldTests : public PhysicsScene {};

TEST_F(PhysicsWorldTests, ItIsOneSystemPerContextSteppedByThePhysicsStage) {
    EXPECT_EQ(&world, &engine.GetSystem<PhysicsWorld>());
    EXPECT_EQ(world.GetSimulationMode(), SimulationMode::FixedUpdate);
    EXPECT_EQ(world.GetGravity(), Vector2(0.0f, -9.81f));
    engine.RunFrames(3);
    EXPECT_EQ(world.GetStepCount(), 3);
}

struct Fall {
    std::int64_t steps;
    float height;
    float velocity;
};

Fall FallForOneSecond(int framesPerSecond) {
    // A fresh engine for each call, so the step count starts at zero and nothing carries over
    // between the runs compared.
    Engine engine;
    Rigidbody2D* body = nullptr;
    {
        SceneObject& object = SceneObject::Create("Ball");
        object.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        body = &object.AddComponent<Rigidbody2D>();
    }
    for (int i = 0; i < framesPerSecond; ++i) engine.Step(1.0f / static_cast<float>(framesPerSecond));
    // The numbers are copied out here because the world and the body end with the local engine.
    return {PhysicsWorld::Get().GetStepCount(), body->GetTransform().GetPosition().y, body->GetVelocity().y};
}

TEST(PhysicsWorldFixedStep, FallingForASecondIsTheSameAtThirtyAndAHundredAndTwentyFramesPerSecond) {
    const Fall slow = FallForOneSecond(30);
    const Fall fast = FallForOneSecond(120);
    // At 30 frames per second each frame holds two steps; at 120 it takes two frames to fill one.
    EXPECT_EQ(slow.steps, 60);
    EXPECT_EQ(fast.steps, 60);
    EXPECT_FLOAT_EQ(slow.height, fast.height);
    EXPECT_FLOAT_EQ(slow.velocity, fast.velocity);
    // Semi-implicit Euler over 60 steps: v = -g·t, y = y0 - g·dt²·n(n+1)/2.
    EXPECT_NEAR(slow.velocity, -9.81f, 1e-3f);
    // 60 · 61 / 2 = 1830, so the fall is about 4.987 and the ball ends near 5.013.
    EXPECT_NEAR(slow.height, 10.0f - 9.81f / 3600.0f * 1830.0f, 1e-3f);
}

TEST(PhysicsWorldFixedStep, OddFrameRatesTakeTheStepsTheirTimeHolds) {
    // These rates do not divide evenly into steps: at 45 a frame holds 1.33 steps, at 144 about
    // 0.42. The remainder has to carry over, and rounding may shift the last step across the end.
    for (int framesPerSecond : {45, 50, 144, 240}) {
        const Fall fall = FallForOneSecond(framesPerSecond);
        EXPECT_NEAR(static_cast<double>(fall.steps), 60.0, 1.0) << framesPerSecond << " fps";
    }
}

TEST_F(PhysicsWorldTests, UpdateModeStepsOncePerFrameWithTheScaledDelta) {
    Rigidbody2D& body = AddBody("Ball", {0.0f, 0.0f});
    Time::SetTimeScale(0.1f);
    world.SetSimulationMode(SimulationMode::Update);
    Run(10.0f / 60.0f);
    EXPECT_EQ(world.GetStepCount(), 10);
    // Ten steps of 0.1 / 60 s each give a speed of about -0.164.
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * 10.0f * (0.1f / 60.0f), 1e-5f);

    // The fixed step at the same time scale waits for a whole step of scaled time.
    world.SetSimulationMode(SimulationMode::FixedUpdate);
    // Nine frames at a tenth of the speed collect 0.9 of a step, and the tenth frame completes it.
    // This also needs Update mode to leave no stored time behind.
    Run(9.0f / 60.0f);
    EXPECT_EQ(world.GetStepCount(), 10);
    Run(1.0f / 60.0f);
    EXPECT_EQ(world.GetStepCount(), 11);
}

TEST_F(PhysicsWorldTests, NothingStepsWhileTimeIsStopped) {
    AddBody("Ball", {0.0f, 0.0f});
    Time::SetTimeScale(0.0f);
    for (SimulationMode mode : {SimulationMode::FixedUpdate, SimulationMode::Update}) {
        world.SetSimulationMode(mode);
        Run(0.5f);
        // Update mode must skip the frame altogether; a step of zero length would still raise the
        // count.
        EXPECT_EQ(world.GetStepCount(), 0);
    }
}

TEST_F(PhysicsWorldTests, ALongFrameTakesAtMostTheMaximumStepsAndDropsTheRest) {
    world.SetMaximumStepsPerFrame(4);
    // A third of a second holds 20 steps. Four are taken and the rest is dropped, so the next
    // normal frame takes one step instead of catching up.
    engine.Step(1.0f / 3.0f);
    EXPECT_EQ(world.GetStepCount(), 4);
    EXPECT_LT(world.GetAccumulatedTime(), Time::GetFixedDeltaTime());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(world.GetStepCount(), 5);
}

TEST_F(PhysicsWorldTests, ScriptModeStepsOnlyWhenAsked) {
    Rigidbody2D& body = AddBody("Ball", {0.0f, 0.0f});
    world.SetSimulationMode(SimulationMode::Script);
    Run(0.5f);
    EXPECT_EQ(world.GetStepCount(), 0);
    world.Simulate(0.1f);
    // A negative time is ignored, which is why the count below is 1 and not 2.
    world.Simulate(-1.0f);
    EXPECT_EQ(world.GetStepCount(), 1);
    // One step of 0.1 s gives a speed of -0.981 and therefore a move of -0.0981. The transform
    // already shows it without another frame.
    EXPECT_NEAR(body.GetTransform().GetPosition().y, -9.81f * 0.01f, 1e-5f);  // v·dt after one step
}

TEST_F(PhysicsWorldTests, GravityCanBeChangedAndScaledPerBody) {
    Rigidbody2D& floating = AddBody("Floating", {0.0f, 0.0f});
    Rigidbody2D& heavy = AddBody("Heavy", {5.0f, 0.0f});
    world.SetGravity({1.0f, 0.0f});
    floating.SetGravityScale(0.0f);
    heavy.SetGravityScale(2.0f);
    Run(1.0f);
    EXPECT_EQ(floating.GetVelocity(), Vector2(0.0f, 0.0f));
    // Gravity 1 times scale 2 over one second.
    EXPECT_NEAR(heavy.GetVelocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(heavy.GetVelocity().y, 0.0f, 1e-6f);
}

/// Three hinged chains dropped on a floor, spun and pushed: every pose after two seconds.
std::vector<float> RunChains() {
    Engine engine;
    // Links do not collide with each other, since their boxes touch end to end, but they do land
    // on the floor.
    CollisionFilter2D parts{.categoryBits = 0x0002, .maskBits = 0x0001};
    {
        SceneObject& floor = SceneObject::Create("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider2D>().SetSize({100.0f, 1.0f});
    }
    std::vector<Rigidbody2D*> bodies;
    for (int chain = 0; chain < 3; ++chain) {
        Rigidbody2D* previous = nullptr;
        for (int link = 0; link < 5; ++link) {
            SceneObject& object = SceneObject::Create("Link");
            object.GetTransform().SetPosition(
                {static_cast<float>(chain) * 3.0f + static_cast<float>(link) * 0.5f, 4.0f, 0});
            auto& body = object.AddComponent<Rigidbody2D>();
            auto& box = object.AddComponent<BoxCollider2D>();
            box.SetSize({0.5f, 0.2f});
            box.SetFilter(parts);
            // The first link of a chain has nothing to hang on. Each later one is hinged at its
            // left end, -0.25, where the 0.5 wide boxes meet.
            if (previous) {
                auto& hinge = object.AddComponent<HingeJoint2D>();
                hinge.SetConnectedBody(MakeHandle(previous));
                hinge.SetAnchor({-0.25f, 0.0f});
            }
            // Spins run from -80 to 80 along a chain and sideways speeds from -1 to 1 across the
            // chains, so the chains move differently.
            body.AddTorque(static_cast<float>(link * 40 - 80), ForceMode2D::Impulse);
            body.SetVelocity({static_cast<float>(chain) - 1.0f, 2.0f});
            bodies.push_back(&body);
            previous = &body;
        }
    }
    engine.RunFrames(120);
    std::vector<float> poses;
    for (Rigidbody2D* body : bodies) {
        const Vector3 position = body->GetTransform().GetPosition();
        // Three numbers per link: 3 chains · 5 links · 3 = 45 in all.
        poses.insert(poses.end(), {position.x, position.y, body->GetTransform().GetRotation()});
    }
    return poses;
}

TEST(PhysicsWorldDeterminism, TwoRunsOfTheSameSceneEndInTheSamePoses) {
    const std::vector<float> first = RunChains();
    const std::vector<float> second = RunChains();
    ASSERT_EQ(first.size(), 45u);
    EXPECT_EQ(first, second);  // bit for bit
    // Starts at 1 and skips by 3 to visit the y of each pose.
    for (std::size_t i = 1; i < first.size(); i += 3)
        EXPECT_GT(first[i], -0.1f) << "a link fell through the floor";
}

}  // namespace
}  // namespace Mirefold::Engine
