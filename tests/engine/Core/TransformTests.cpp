/*
 * Checks the arithmetic between local and world values in a parent and child pair: composing them,
 * solving local values from world ones, mirroring, and changing parents. World values are the
 * parent's scale, then rotation, then position applied to the child's local ones. Expected numbers
 * are worked out by hand and compared with a tolerance, because the sines and cosines aren't
 * exact.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/NearMatchers.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

using Testing::ExpectNear;

class TransformTests : public ::testing::Test {
protected:
    Engine engine;
    // The order of these members matters: they are initialised from top to bottom, so the engine
    // exists before the objects, and the objects before the references to their transforms.
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = parent.CreateChild("Child");
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
};

TEST_F(TransformTests, WorldValuesComposePositionRotationAndScale) {
    p.SetLocalPosition({10, 0, 1});
    p.SetLocalRotation(90);
    p.SetLocalScale({2, 2, 1});
    c.SetLocalPosition({1, 0, 0});
    c.SetLocalRotation(30);
    // The local (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2) and moves by (10, 0) to
    // (10, 2). The z values just add up: 1 + 0.
    ExpectNear(c.GetPosition(), {10, 2, 1});
    EXPECT_NEAR(c.GetRotation(), 120, 1e-4f);
    ExpectNear(c.GetLossyScale(), {2, 2, 1});
    ExpectNear(c.TransformPoint({0, 1, 0}),
               {10 - 2 * std::sin(120 * 3.14159265f / 180), 2 + 2 * std::cos(120 * 3.14159265f / 180), 1});
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({3, -4, 2})), {3, -4, 2});
}

TEST_F(TransformTests, SettingWorldValuesUnderAParentSolvesTheLocalOnes) {
    p.SetLocalPosition({5, 5, 0});
    p.SetLocalRotation(45);
    p.SetLocalScale({0.5f, 0.5f, 1});
    c.SetPosition({1, 2, 3});
    c.SetRotation(10);
    ExpectNear(c.GetPosition(), {1, 2, 3});
    EXPECT_NEAR(c.GetRotation(), 10, 1e-4f);
}

TEST_F(TransformTests, AMirroredParentReversesTheChildsRotation) {
    p.SetLocalScale({-1, 1, 1});
    c.SetLocalRotation(30);
    EXPECT_TRUE(c.IsMirrored());
    // Flipping one axis reverses the sense of turning, so 30 degrees locally reads as -30 in the
    // world. In the same way, asking for -50 below must store 50.
    EXPECT_NEAR(c.GetRotation(), -30, 1e-4f);
    ExpectNear(c.TransformPoint({1, 0, 0}),
               {-std::cos(30 * 3.14159265f / 180), std::sin(30 * 3.14159265f / 180), 0});
    c.SetRotation(-50);
    EXPECT_NEAR(c.GetLocalRotation(), 50, 1e-4f);
    // Points turn with a rotation set through the world value, not only through the local one.
    ExpectNear(c.TransformPoint({1, 0, 0}),
               {-std::cos(50 * 3.14159265f / 180), std::sin(50 * 3.14159265f / 180), 0});
}

TEST_F(TransformTests, ReparentingKeepsWorldValuesOrLocalOnesAsAsked) {
    p.SetLocalPosition({3, 0, 0});
    p.SetLocalScale({2, 2, 2});
    SceneObject& other = SceneObject::Create("Other");
    other.GetTransform().SetLocalPosition({-1, 1, 0});
    other.GetTransform().SetLocalRotation(90);
    c.SetLocalPosition({1, 0, 0});

    c.SetParent(&other.GetTransform(), true);
    // The child stood at 3 + 2 * 1 = 5 and must stay there. Under a parent at (-1, 1) turned by 90
    // degrees, that takes a local position of (-1, -6).
    ExpectNear(c.GetPosition(), {5, 0, 0});
    EXPECT_NEAR(c.GetRotation(), 0, 1e-4f);
    ExpectNear(c.GetLossyScale(), {2, 2, 2});

    c.SetParent(nullptr, false);
    // Without a parent, local and world are the same, so keeping the local values moves the child
    // in the world.
    ExpectNear(c.GetPosition(), c.GetLocalPosition());
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildCount(), 0u);
}

}  // namespace
}  // namespace Mirefold::Engine
