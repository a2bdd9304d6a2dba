/*
 * Puts collider shapes on bodies in a small scene, runs the engine and reads back where the bodies
 * rest, what they weigh or whether they touched. Most cases use a floor whose top edge is at y =
 * 0, so the resting height of an object equals the distance from its centre to its lowest point. A
 * box left at its default size rests at 0.5. The attachment cases also watch the world's body
 * count, which includes colliders that have no Rigidbody2D.
 */
#include "PhysicsScene.h"
#include "engine/Physics/CapsuleCollider2D.h"
#include "engine/Physics/CircleCollider2D.h"
#include "engine/Physics/Collider2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numbers>
#include <vector>

namespace Mirefold::Engine {
namespace {

using Testing::PhysicsScene;

class Collider2DTests : public PhysicsScene {};

TEST_F(Collider2DTests, EachShapeComesToRestWithItsLowestPointOnTheFloor) {
    struct Case {
        const char* name;
        // A function rather than a size, since each row adds a different component type and may
        // also change the transform first.
        std::function<void(SceneObject&)> addShape;
        float halfHeight;
        float centerBelow = 0.0f;  ///< how far the shape's centre sits below the object
    };
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider2D>().SetSize({0.4f, 0.6f});
         },
         0.3f},
        {"circle", [](SceneObject& o) { o.AddComponent<CircleCollider2D>().SetRadius(0.25f); }, 0.25f},
        {"capsule",
         [](SceneObject& o) {
             o.AddComponent<CapsuleCollider2D>().SetSize({0.4f, 1.2f});
         },
         0.6f},
        {"lying capsule",
         [](SceneObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider2D>();
             // Turned on its side, the capsule rests on half of its 0.4 thickness, which gives 0.2
             // instead of 0.6.
             capsule.SetDirection(CapsuleDirection2D::Horizontal);
             capsule.SetSize({1.2f, 0.4f});
         },
         0.2f},
        {"offset box under a scale",
         [](SceneObject& o) {
             // The scale acts on size and offset alike: 0.5 becomes 1 and -0.25 becomes -0.5, so
             // the object itself rests at 0.5 + 0.5 = 1.
             o.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
             auto& box = o.AddComponent<BoxCollider2D>();
             box.SetSize({0.5f, 0.5f});
             box.SetOffset({0.0f, -0.25f});
         },
         0.5f, 0.5f},  // scaled: a 1 × 1 box whose centre sits 0.5 below the object
    };
    AddFloor(0.0f);
    std::vector<Rigidbody2D*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A spacing of 3 keeps neighbours apart, as the widest shape measures 1.2.
        Rigidbody2D& body = AddBody(cases[i].name, {static_cast<float>(i) * 3.0f, 2.0f});
        // The expected heights hold for an upright shape; without this the standing capsule could
        // tip over.
        body.SetFreezeRotation(true);
        cases[i].addShape(*body.GetSceneObject());
        bodies.push_back(&body);
    }
    Run(2.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(bodies[i]->GetPosition().y - cases[i].centerBelow, cases[i].halfHeight, 0.02f)
            << cases[i].name;
    }
}

TEST_F(Collider2DTests, AnAutoMassCapsuleWeighsItsStadiumUnderAnyScaleOrDirection) {
    struct Case {
        CapsuleDirection2D direction;
        Vector2 size;
        float scale;
    };
    const Case cases[] = {
        {CapsuleDirection2D::Vertical, {0.4f, 1.2f}, 1.0f},
        {CapsuleDirection2D::Horizontal, {1.2f, 0.4f}, 2.0f},
        {CapsuleDirection2D::Horizontal, {0.3f, 0.06f}, 1.0f},  // thinner than the core is wide
    };
    for (const Case& c : cases) {
        // The bodies share one spot without harm, because no frame runs in this test; the mass is
        // read straight after the setters.
        Rigidbody2D& body = AddBody("Capsule", {0.0f, 2.0f});
        body.GetTransform().SetLocalScale({c.scale, c.scale, 1.0f});
        body.SetUseAutoMass(true);
        auto& capsule = body.GetSceneObject()->AddComponent<CapsuleCollider2D>();
        capsule.SetDirection(c.direction);
        capsule.SetSize(c.size);
        capsule.SetDensity(2.0f);
        // The shorter side is the width and the longer one the length, whichever way the capsule
        // points, and both grow with the scale.
        const float width = std::min(c.size.x, c.size.y) * c.scale;
        const float length = std::max(c.size.x, c.size.y) * c.scale;
        // A rectangle plus two half circles. For the first row: 0.8 · 0.4 + π · 0.16 / 4 ≈ 0.446,
        // so density 2 gives a mass of about 0.891.
        const float area = (length - width) * width + std::numbers::pi_v<float> * width * width / 4.0f;
        EXPECT_NEAR(body.GetMass(), 2.0f * area, 2.0f * area * 5e-3f) << c.size.x << " x " << c.size.y;
    }
}

TEST_F(Collider2DTests, PartsThatFilterEachOtherOutPassThroughEachOtherButLandOnTheFloor) {
    // Two parts ignore each other because 0x0002 & 0x0001 is 0, while the floor keeps the default
    // filter and still stops them.
    const CollisionFilter2D part{.categoryBits = 0x0002, .maskBits = 0x0001};
    AddFloor(0.0f);
    Rigidbody2D& lower = AddBody("Lower", {0.0f, 0.5f});
    // Both are unit boxes, so this one starts 0.7 deep inside the lower one; a contact between
    // them would push them apart.
    Rigidbody2D& upper = AddBody("Upper", {0.0f, 0.8f});
    for (Rigidbody2D* body : {&lower, &upper}) {
        body->SetFreezeRotation(true);
        body->GetSceneObject()->AddComponent<BoxCollider2D>().SetFilter(part);
    }
    Run(1.0f);
    EXPECT_NEAR(lower.GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(upper.GetPosition().y, 0.5f, 0.02f);  // overlapping, both on the floor

    // Without the filter the same pair stacks.
    Rigidbody2D& bottom = AddBody("Bottom", {5.0f, 0.5f});
    // Starts 0.1 above the top of the lower box and settles on it at 1 + 0.5 = 1.5.
    Rigidbody2D& top = AddBody("Top", {5.0f, 1.6f});
    for (Rigidbody2D* body : {&bottom, &top}) {
        body->SetFreezeRotation(true);
        body->GetSceneObject()->AddComponent<BoxCollider2D>();
    }
    Run(1.0f);
    EXPECT_NEAR(top.GetPosition().y, 1.5f, 0.03f);
}

TEST_F(Collider2DTests, ABodyAddedAfterItsColliderTakesTheShapeOver) {
    SceneObject& crate = SceneObject::Create("Crate");
    crate.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& box = crate.AddComponent<BoxCollider2D>();
    // A collider without a Rigidbody2D already has a body in the world. Adding the component must
    // replace that body, not add a second, so the count stays at 1 below.
    EXPECT_EQ(world.GetBodyCount(), 1u);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    auto& body = crate.AddComponent<Rigidbody2D>();
    EXPECT_EQ(world.GetBodyCount(), 1u);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    AddFloor(0.0f);
    Run(2.0f);
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.02f);
}

TEST_F(Collider2DTests, ADisabledColliderLetsBodiesThrough) {
    BoxCollider2D& floor = AddFloor(0.0f);
    floor.SetEnabled(false);
    Rigidbody2D& body = AddBody("Crate", {0.0f, 1.0f});
    body.GetSceneObject()->AddComponent<BoxCollider2D>();
    Run(1.0f);
    // One second of free fall covers about 4.99, so the crate ends near -3.99, well below the
    // floor.
    EXPECT_LT(body.GetPosition().y, -2.0f);
    EXPECT_FALSE(floor.IsAttached());
}

TEST_F(Collider2DTests, RestitutionBouncesOffTheFloor) {
    AddFloor(0.0f);
    Rigidbody2D& ball = AddBody("Ball", {0.0f, 2.0f});
    auto& circle = ball.GetSceneObject()->AddComponent<CircleCollider2D>();
    circle.SetRestitution(0.8f);
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step(1.0f / 60.0f);
        bounced = bounced || ball.GetVelocity().y > 0.0f;
        // Heights count only once the ball has moved upwards, or the drop height of 2 would win.
        // Falling 1.75 and keeping 0.8 of the speed returns 0.64 · 1.75 = 1.12, a peak near 1.37.
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball.GetPosition().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfterBounce, 1.0f);
}

}  // namespace
}  // namespace Mirefold::Engine
