/*
 * Hangs a bar on a hinge and checks that its left end stays at the pivot while it swings, meets a
 * limit or is driven by a motor. The fixture builds pivot, bar and hinge before each test, but the
 * joint itself is made at the next physics frame. Tests can therefore configure the hinge before
 * running, while those that break it run a moment first so that a live joint exists.
 */
#include "PhysicsScene.h"
#include "engine/Physics/HingeJoint2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

using Testing::PhysicsScene;

class HingeJoint2DTests : public PhysicsScene {
protected:
    /// A 1 m bar lying right of a fixed pivot at (0, 5), hinged at its left end.
    Rigidbody2D& pivot = AddBody("Pivot", {0.0f, 5.0f}, RigidbodyType2D::Static);
    Rigidbody2D& bar = MakeBar();
    // Must stay declared after pivot and bar: members are initialised in declaration order and
    // this one uses both.
    HingeJoint2D& hinge = AddHinge(bar, &pivot);

    static Rigidbody2D& MakeBar() {
        Rigidbody2D& body = AddBody("Bar", {0.5f, 5.0f});
        body.GetSceneObject()->AddComponent<BoxCollider2D>().SetSize({1.0f, 0.1f});
        return body;
    }
    static HingeJoint2D& AddHinge(Rigidbody2D& body, Rigidbody2D* connected) {
        auto& joint = body.GetSceneObject()->AddComponent<HingeJoint2D>();
        joint.SetConnectedBody(MakeHandle(connected));
        // The anchor is in the bar's own space. With the bar's centre at x = 0.5, local -0.5 lands
        // on the pivot at x = 0.
        joint.SetAnchor({-0.5f, 0.0f});
        return joint;
    }
    // Maps the bar's left end through its current pose, so the result stays at (0, 5) for as long
    // as the hinge holds.
    Vector2 BarPivotInWorld() const { return bar.GetTransform().TransformPoint({-0.5f, 0.0f, 0.0f}).XY(); }
};

TEST_F(HingeJoint2DTests, TheHingeHoldsTheBarAtThePivotWhileItSwings) {
    EXPECT_FALSE(hinge.IsConnected());  // made at the next physics frame
    EXPECT_FALSE(hinge.GetEnableCollision());
    float lowest = 5.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // Stepped singly so that the hold is checked throughout the swing and the lowest point is
        // not missed.
        engine.Step(1.0f / 60.0f);
        const Vector2 held = BarPivotInWorld();
        ASSERT_NEAR(held.x, 0.0f, 0.01f) << "frame " << frame;
        ASSERT_NEAR(held.y, 5.0f, 0.01f) << "frame " << frame;
        lowest = std::min(lowest, bar.GetPosition().y);
    }
    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_NEAR(lowest, 4.5f, 0.02f);  // swung down to hang below the pivot
    EXPECT_NEAR(hinge.GetConnectedAnchor().x, 0.0f, 1e-5f);
    EXPECT_EQ(world.GetJointCount(), 1u);
}

TEST_F(HingeJoint2DTests, WithoutAConnectedBodyItPinsToTheWorld) {
    hinge.SetConnectedBody(nullptr);
    Run(1.0f);
    EXPECT_TRUE(hinge.IsConnected());
    EXPECT_NEAR(BarPivotInWorld().x, 0.0f, 0.01f);
    EXPECT_NEAR(BarPivotInWorld().y, 5.0f, 0.01f);
}

TEST_F(HingeJoint2DTests, LimitsKeepTheAngleInRange) {
    hinge.SetUseLimits(true);
    hinge.SetLimits({10.0f, -20.0f});  // upside down: put in order
    EXPECT_FLOAT_EQ(hinge.GetLimits().min, -20.0f);
    // Gravity swings the bar clockwise, which is the negative direction, so it comes to rest on
    // the lower limit.
    Run(1.0f);
    EXPECT_NEAR(hinge.GetJointAngle(), -20.0f, 1.0f);
    EXPECT_NEAR(bar.GetRotation(), -20.0f, 1.0f);
}

TEST_F(HingeJoint2DTests, AMotorTurnsTheBarAtItsSpeed) {
    world.SetGravity({0.0f, 0.0f});
    hinge.SetUseMotor(true);
    hinge.SetMotor({90.0f, 1000.0f});
    Run(1.0f);
    EXPECT_NEAR(hinge.GetJointSpeed(), 90.0f, 0.5f);
    EXPECT_NEAR(bar.GetRotation(), 90.0f, 3.0f);
}

TEST_F(HingeJoint2DTests, DestroyingTheHingeLetsTheBarFall) {
    Run(0.1f);
    Destroy(&hinge);
    Run(1.0f);
    EXPECT_EQ(world.GetJointCount(), 0u);
    // A free fall of one second covers about 4.9, while a bar still hinged could not get below
    // 4.5.
    EXPECT_LT(bar.GetPosition().y, 1.0f);
}

TEST_F(HingeJoint2DTests, ADestroyedConnectedBodyLeavesTheHingeBrokenNotPinnedToTheWorld) {
    Run(0.1f);
    // Unlike a connected body set to null, which pins the bar to the world, one that is destroyed
    // ends the joint.
    Destroy(pivot.GetSceneObject());
    Run(1.0f);
    EXPECT_FALSE(hinge.IsConnected());
    EXPECT_EQ(world.GetJointCount(), 0u);
    EXPECT_LT(bar.GetPosition().y, 1.0f);
}

TEST_F(HingeJoint2DTests, ABodyTakenOutOfTheSimulationAndPutBackRejoinsItsHinge) {
    Run(0.5f);
    bar.SetSimulated(false);
    // The left end is back on the pivot before the bar rejoins, and the exact comparison below
    // shows that nothing moves it meanwhile.
    bar.Teleport({0.5f, 5.0f}, 0.0f);  // back to where the hinge was made
    Run(0.5f);
    EXPECT_EQ(bar.GetPosition(), Vector2(0.5f, 5.0f));
    bar.SetSimulated(true);
    Run(0.5f);
    EXPECT_NEAR(BarPivotInWorld().x, 0.0f, 0.01f);
    EXPECT_NEAR(BarPivotInWorld().y, 5.0f, 0.01f);
}

}  // namespace
}  // namespace Mirefold::Engine
