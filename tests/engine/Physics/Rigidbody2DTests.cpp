/*
 * Checks how a body and its scene object's transform stay in step, and how forces, moves and
 * removal act on the body. The physics step writes the body's pose to the transform; a transform
 * changed by game code is taken over by the body at the next step and keeps its velocity. Forces
 * and kinematic moves wait for a step, while impulses and teleports show at once. Destroy takes
 * effect later, so the removal cases run frames before they look. Expected falls follow from
 * gravity 9.81 and steps of 1/60 s.
 */
#include "PhysicsScene.h"
#include "engine/Core/NearMatchers.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine {
namespace {

using Testing::ExpectNear;
using Testing::PhysicsScene;

class Rigidbody2DTests : public PhysicsScene {};

TEST_F(Rigidbody2DTests, ABodyUnderARotatedParentWritesItsWorldPoseBack) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({10.0f, 0.0f, 2.0f});
    parent.GetTransform().SetRotation(90.0f);
    Rigidbody2D& body = AddBody("Child", {10.0f, 1.0f}, RigidbodyType2D::Dynamic, &parent);
    // The parent's quarter turn maps local (1, 0) to (0, 1), so the body is still at world (10,
    // 1); the depth becomes 2 + 0.5 = 2.5.
    body.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.5f});
    Run(1.0f);
    const Transform& transform = body.GetTransform();
    ExpectNear(transform.GetPosition().XY(), body.GetPosition());
    EXPECT_NEAR(transform.GetPosition().x, 10.0f, 1e-4f);
    // 4.987 is the fall over 60 steps: 9.81 / 3600 · 1830.
    EXPECT_NEAR(transform.GetPosition().y, 1.0f - 4.987f, 1e-3f);
    EXPECT_FLOAT_EQ(transform.GetPosition().z, 2.5f);  // depth is the transform's own
    // In the parent's frame, falling is along its local -x.
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f - 4.987f, 1e-3f);
    EXPECT_NEAR(transform.GetLocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(Rigidbody2DTests, MovingTheParentCarriesTheBodyAlong) {
    SceneObject& parent = SceneObject::Create("Parent");
    Rigidbody2D& body = AddBody("Child", {1.0f, 0.0f}, RigidbodyType2D::Dynamic, &parent);
    body.SetGravityScale(0.0f);
    body.SetVelocity({1.0f, 0.0f});
    Run(0.5f);
    parent.GetTransform().SetPosition({5.0f, 2.0f, 0.0f});
    parent.GetTransform().SetRotation(30.0f);
    // Read before the step, as this is the pose the parent alone gives the child; the step then
    // adds one frame of motion.
    const Vector2 carried = body.GetTransform().GetPosition().XY();
    const float turned = body.GetTransform().GetRotation();
    engine.Step(1.0f / 60.0f);
    // The velocity is in world space: turning the parent by 30 degrees does not turn it, so the
    // body still advances 1/60 along x.
    ExpectNear(body.GetPosition(), carried + Vector2(1.0f / 60.0f, 0.0f));
    EXPECT_NEAR(body.GetRotation(), turned, 1e-3f);
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-5f);  // a teleport keeps the motion
}

TEST_F(Rigidbody2DTests, MovingTheTransformFromGameCodeTeleportsTheBody) {
    Rigidbody2D& body = AddBody("Ball", {0.0f, 0.0f});
    Run(0.5f);
    body.GetTransform().SetPosition({3.0f, 7.0f, 0.0f});
    body.SetVelocity({0.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
    // From rest, one step falls g·dt² = 9.81 / 3600, about 0.0027. The half second of falling
    // before the move must leave no trace in the position.
    ExpectNear(body.GetPosition(), {3.0f, 7.0f - 9.81f / 3600.0f});
}

TEST_F(Rigidbody2DTests, AKinematicMoveArrivesInTheNextStepAndStopsThere) {
    Rigidbody2D& body = AddBody("Platform", {0.0f, 0.0f}, RigidbodyType2D::Kinematic);
    body.MovePosition({1.0f, 0.5f});
    body.MoveRotation(30.0f);
    engine.Step(1.0f / 120.0f);  // no step yet: the move waits for one
    ExpectNear(body.GetTransform().GetPosition().XY(), {0.0f, 0.0f});
    // The two half frames add up to one fixed step, which covers the whole distance at once.
    engine.Step(1.0f / 120.0f);
    ExpectNear(body.GetTransform().GetPosition().XY(), {1.0f, 0.5f});
    EXPECT_NEAR(body.GetTransform().GetRotation(), 30.0f, 1e-3f);
    // The speed needed to get there must not outlast the step, or the platform would drift on
    // during the half second below.
    ExpectNear(body.GetVelocity(), {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), 0.0f);
    Run(0.5f);
    ExpectNear(body.GetPosition(), {1.0f, 0.5f});
}

TEST_F(Rigidbody2DTests, AMovingKinematicBodyPushesADynamicOne) {
    Rigidbody2D& pusher = AddBody("Pusher", {0.0f, 0.0f}, RigidbodyType2D::Kinematic);
    pusher.GetSceneObject()->AddComponent<BoxCollider2D>();
    // The boxes are 1 wide, so there is a gap of 0.2 before the pusher makes contact.
    Rigidbody2D& crate = AddBody("Crate", {1.2f, 0.0f});
    crate.GetSceneObject()->AddComponent<BoxCollider2D>();
    crate.SetGravityScale(0.0f);
    for (int frame = 1; frame <= 30; ++frame) {
        // The target moves 0.05 per frame, or 3 units per second, and ends at 1.5. A crate pushed
        // ahead of it has its centre about 1 further, near 2.5, so 2.3 leaves some slack.
        pusher.MovePosition({0.05f * static_cast<float>(frame), 0.0f});
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_GT(crate.GetPosition().x, 2.3f);
}

TEST_F(Rigidbody2DTests, ABodyOutOfTheSimulationKeepsItsStateAndGoesOnLater) {
    Rigidbody2D& body = AddBody("Ball", {0.0f, 10.0f});
    Run(0.5f);
    const Vector2 position = body.GetPosition();
    const Vector2 velocity = body.GetVelocity();
    body.SetSimulated(false);
    Run(0.5f);
    EXPECT_FALSE(body.IsSimulated());
    // Compared exactly: out of the simulation the body must not move at all, not even by rounding.
    EXPECT_EQ(body.GetPosition(), position);
    EXPECT_EQ(body.GetTransform().GetPosition().XY(), position);
    EXPECT_EQ(body.GetVelocity(), velocity);
    body.SetSimulated(true);
    engine.Step(1.0f / 60.0f);
    // The kept velocity goes on from where it stopped, with one step of gravity added, about
    // 0.164.
    EXPECT_NEAR(body.GetVelocity().y, velocity.y - 9.81f / 60.0f, 1e-4f);
}

TEST_F(Rigidbody2DTests, APooledBodyIsPlacedWhileInactiveAndResumesFromThere) {
    Rigidbody2D& body = AddBody("Bone", {0.0f, 0.0f});
    SceneObject& object = *body.GetSceneObject();
    Run(0.5f);
    object.SetActive(false);
    // Placed while inactive, the way a pool would reuse an object: the transform has to win over
    // the pose the body had when it was switched off.
    object.GetTransform().SetPosition({4.0f, 2.0f, 0.7f});
    object.GetTransform().SetRotation(45.0f);
    // Clears the speed from the fall above; the body keeps its velocity through a pause, so a
    // reused one would otherwise start with it.
    body.SetVelocity({0.0f, 0.0f});
    body.SetAngularVelocity(0.0f);
    Run(0.5f);
    object.SetActive(true);
    body.SetVelocity({2.0f, 0.0f});
    engine.Step(1.0f / 60.0f);
    // One step from the new place: 2 / 60 sideways and 0.0027 down.
    ExpectNear(body.GetPosition(), {4.0f + 2.0f / 60.0f, 2.0f - 9.81f / 3600.0f});
    EXPECT_NEAR(body.GetRotation(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().z, 0.7f);
}

TEST_F(Rigidbody2DTests, TeleportPlacesBodyAndTransformAtOnce) {
    Rigidbody2D& body = AddBody("Bone", {0.0f, 0.0f});
    body.SetVelocity({1.0f, 0.0f});
    body.Teleport({-3.0f, 5.0f}, 90.0f);
    // No frame has run since the call, so body and transform must both have been written by
    // Teleport itself.
    ExpectNear(body.GetPosition(), {-3.0f, 5.0f});
    ExpectNear(body.GetTransform().GetPosition().XY(), {-3.0f, 5.0f});
    EXPECT_FLOAT_EQ(body.GetTransform().GetRotation(), 90.0f);
    EXPECT_EQ(body.GetVelocity(), Vector2(1.0f, 0.0f));
}

TEST_F(Rigidbody2DTests, ImpulsesChangeVelocityByImpulseOverMass) {
    struct Case {
        bool autoMass;
        float mass;
        float density;
        float expectedMass;
    };
    // The second row takes its mass from the shape: 2 · 1 · density 3 = 6.
    for (const Case& c : {Case{false, 2.0f, 1.0f, 2.0f}, Case{true, 1.0f, 3.0f, 6.0f}}) {
        Rigidbody2D& body = AddBody("Crate", {0.0f, 0.0f});
        body.SetGravityScale(0.0f);
        auto& box = body.GetSceneObject()->AddComponent<BoxCollider2D>();
        box.SetSize({2.0f, 1.0f});
        box.SetDensity(c.density);
        body.SetUseAutoMass(c.autoMass);
        // With auto mass on, the mass of 1 set here must not replace the 6 computed from the box.
        body.SetMass(c.mass);
        EXPECT_FLOAT_EQ(body.GetMass(), c.expectedMass);
        body.AddForce({6.0f, 0.0f}, ForceMode2D::Impulse);
        // Read without a step, since an impulse acts at once: 6 / 2 = 3 in the first row and 6 / 6
        // = 1 in the second.
        EXPECT_FLOAT_EQ(body.GetVelocity().x, 6.0f / c.expectedMass);
    }
}

TEST_F(Rigidbody2DTests, ForcesActOverTheNextStepOnly) {
    Rigidbody2D& body = AddBody("Crate", {0.0f, 0.0f});
    body.SetGravityScale(0.0f);
    body.AddForce({60.0f, 0.0f});
    // Runs 30 steps although the force lasts for one; if it stayed on, the speed would reach 30.
    Run(0.5f);
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-5f);  // 60 N on 1 kg for 1/60 s
}

TEST_F(Rigidbody2DTests, TorqueTurnsTheBodyUnlessItsRotationIsFrozen) {
    Rigidbody2D& free = AddBody("Free", {0.0f, 0.0f});
    Rigidbody2D& frozen = AddBody("Frozen", {5.0f, 0.0f});
    frozen.SetFreezeRotation(true);
    for (Rigidbody2D* body : {&free, &frozen}) {
        body->GetSceneObject()->AddComponent<BoxCollider2D>();
        body->SetGravityScale(0.0f);
        // Both bodies get the same impulse, so the frozen rotation is the one thing that sets them
        // apart.
        body->AddTorque(1.0f, ForceMode2D::Impulse);
    }
    Run(0.5f);
    EXPECT_GT(free.GetAngularVelocity(), 0.0f);  // counter-clockwise
    EXPECT_GT(free.GetTransform().GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(frozen.GetAngularVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(frozen.GetTransform().GetRotation(), 0.0f);
}

TEST_F(Rigidbody2DTests, DestroyingObjectsRemovesTheirBodiesAndJoints) {
    Rigidbody2D& anchor = AddBody("Anchor", {0.0f, 5.0f}, RigidbodyType2D::Static);
    Rigidbody2D& bob = AddBody("Bob", {1.0f, 5.0f});
    bob.GetSceneObject()->AddComponent<BoxCollider2D>();
    auto& hinge = bob.GetSceneObject()->AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(MakeHandle(&anchor));
    AddFloor(0.0f);
    // Gives the hinge a physics frame to make its joint before the counts are taken.
    Run(0.2f);
    // Anchor, bob and the floor, whose collider has a body in the world without a Rigidbody2D.
    EXPECT_EQ(world.GetBodyCount(), 3u);
    EXPECT_EQ(world.GetJointCount(), 1u);

    Destroy(anchor.GetSceneObject());
    Run(0.2f);
    EXPECT_EQ(world.GetBodyCount(), 2u);
    EXPECT_EQ(world.GetJointCount(), 0u);
    EXPECT_FALSE(hinge.IsConnected());
    // The hinge component lives on with bob, but its handle to the destroyed anchor reads as
    // empty.
    EXPECT_FALSE(hinge.GetConnectedBody());

    // A handle can be asked afterwards whether its body still exists. The references bob and hinge
    // must not be used once the object is gone.
    Handle<Rigidbody2D> bobHandle = MakeHandle(&bob);
    Destroy(bob.GetSceneObject());
    Run(0.2f);
    EXPECT_FALSE(bobHandle);
    EXPECT_EQ(world.GetBodyCount(), 1u);  // the floor
}

TEST_F(Rigidbody2DTests, DestroyingOnlyTheBodyLeavesItsColliderAsAStaticOne) {
    Rigidbody2D& body = AddBody("Crate", {0.0f, 3.0f});
    SceneObject& crate = *body.GetSceneObject();
    auto& box = crate.AddComponent<BoxCollider2D>();
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    Destroy(&body);
    engine.Step(1.0f / 60.0f);
    // Taken after the step that carries out the destruction, because the crate may still fall
    // during that frame.
    const float height = crate.GetTransform().GetPosition().y;
    Rigidbody2D& ball = AddBody("Ball", {0.0f, 5.0f});
    ball.GetSceneObject()->AddComponent<BoxCollider2D>();
    Run(2.0f);
    // The ball and the crate's collider, which now has a static body of its own.
    EXPECT_EQ(world.GetBodyCount(), 2u);
    EXPECT_TRUE(box.IsAttached());
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate.GetTransform().GetPosition().y, height);
    // Both boxes are 1 high, so their centres end 1 apart, and the crate must not give way under
    // the ball.
    EXPECT_NEAR(ball.GetPosition().y, height + 1.0f, 0.02f);  // landed on it
}

}  // namespace
}  // namespace Mirefold::Engine
