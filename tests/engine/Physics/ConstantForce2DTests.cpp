/*
 * Checks a component that pushes its body through the physics steps for as long as it is enabled.
 * The scene has no gravity and the bodies have a mass of 1 kg, so a force of 1 held for one second
 * shows up as a velocity of 1. The cases set the public fields directly, run time and read the
 * velocity back, also across disabling, destruction and a body that arrives late.
 */
#include "PhysicsScene.h"
#include "engine/Physics/ConstantForce2D.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine {
namespace {

using Testing::PhysicsScene;

class ConstantForce2DTests : public PhysicsScene {
protected:
    ConstantForce2DTests() { world.SetGravity({0.0f, 0.0f}); }
};

TEST_F(ConstantForce2DTests, ItAcceleratesTheBodyEveryStep) {
    struct Case {
        Vector2 force;
        Vector2 relativeForce;
        float rotation;
        Vector2 velocityAfterOneSecond;
    };
    const Case cases[] = {
        {{2.0f, 0.0f}, {}, 0.0f, {2.0f, 0.0f}},
        {{}, {1.0f, 0.0f}, 90.0f, {0.0f, 1.0f}},  // relative: along the body's own x
        {{-1.0f, 0.0f}, {0.0f, 3.0f}, 180.0f, {-1.0f, -3.0f}},
    };
    std::vector<Rigidbody2D*> bodies;
    for (const Case& c : cases) {
        Rigidbody2D& body = AddBody("Cape", {static_cast<float>(bodies.size()) * 5.0f, 0.0f});
        body.GetTransform().SetRotation(c.rotation);
        body.SetFreezeRotation(true);
        auto& constant = body.GetSceneObject()->AddComponent<ConstantForce2D>();
        constant.force = c.force;
        constant.relativeForce = c.relativeForce;
        bodies.push_back(&body);
    }
    Run(1.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->GetVelocity().x, cases[i].velocityAfterOneSecond.x, 1e-3f) << i;
        EXPECT_NEAR(bodies[i]->GetVelocity().y, cases[i].velocityAfterOneSecond.y, 1e-3f) << i;
    }
}

TEST_F(ConstantForce2DTests, ItTurnsTheBodyWithItsTorqueAndFollowsChangesOfItsFields) {
    Rigidbody2D& body = AddBody("Wheel", {0.0f, 0.0f});
    // Damping would eat into the spin and spoil both exact comparisons below.
    body.SetAngularDamping(0.0f);
    auto& constant = body.GetSceneObject()->AddComponent<ConstantForce2D>();
    constant.torque = 0.125f;  // 1 rad/s² on a 1 kg body without shapes
    Run(1.0f);
    // Angular velocity is in degrees per second, and 1 rad/s is 57.2958 of them.
    EXPECT_NEAR(body.GetAngularVelocity(), 57.2958f, 0.01f);
    constant.torque = 0.0f;
    constant.force = {1.0f, 0.0f};
    Run(1.0f);
    EXPECT_NEAR(body.GetAngularVelocity(), 57.2958f, 0.01f);
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-3f);
}

TEST_F(ConstantForce2DTests, ADisabledOrDestroyedForcePushesNoMore) {
    Rigidbody2D& body = AddBody("Cape", {0.0f, 0.0f});
    auto& constant = body.GetSceneObject()->AddComponent<ConstantForce2D>();
    constant.force = {1.0f, 0.0f};
    Run(0.5f);
    constant.SetEnabled(false);
    Run(0.5f);
    EXPECT_NEAR(body.GetVelocity().x, 0.5f, 1e-3f);
    // Enabled again first, so that it is the destruction and not the disabled state that ends the
    // push.
    constant.SetEnabled(true);
    Destroy(&constant);
    Run(0.5f);
    EXPECT_NEAR(body.GetVelocity().x, 0.5f + 1.0f / 60.0f,
                1e-3f);  // the frame of the Destroy call still pushes
}

TEST_F(ConstantForce2DTests, ABodyAddedLaterIsFoundAndAStaticOneIsLeftAlone) {
    SceneObject& object = SceneObject::Create("Late");
    auto& constant = object.AddComponent<ConstantForce2D>();
    constant.force = {1.0f, 0.0f};
    // The component has to run without a body for a while, and that time must not be made up once
    // the body appears.
    Run(0.2f);
    auto& body = object.AddComponent<Rigidbody2D>();
    Run(1.0f);
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-3f);
    body.SetBodyType(RigidbodyType2D::Static);
    Run(0.5f);
    // Becoming static clears the speed of 1 gained before, and the force that is still set adds
    // none.
    EXPECT_EQ(body.GetVelocity(), Vector2(0.0f, 0.0f));
}

}  // namespace
}  // namespace Mirefold::Engine
