/*
 * Builds ragdolls from their template and checks them against the list of parts loaded with the
 * skeleton. The list's order ties everything together: the same index names a part, its body and
 * its sprite, and a part's parent is an index into that list too. The tests cover the structure, a
 * fall onto the street under physics, and the placing on a mirrored figure. Joints appear only
 * once a physics frame has run, so each test steps the engine before it looks at them.
 */
#include "Scenes/CollisionLayers.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/CapsuleCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

class RagdollTemplateTest : public ::testing::Test {
protected:
    // Declared before the list, so the engine exists when the ragdoll's parts are loaded.
    // Exceptions are passed on, so an error inside a step fails the test instead of being
    // swallowed.
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    std::shared_ptr<const RagdollDefinition> list =
        SkeletonCache::Get().LoadRagdoll(RagdollTemplate::Skeleton);

    // The template has to be registered before MakeLive can instantiate it by its path.
    void SetUp() override { RagdollTemplate::Register(); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest number of steps: 4 seconds give 240, and a sixtieth
        // gives 1. Without it, a product just under 1 would be cut to no step at all.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Step(1.0f / 60.0f);
    }
    /// A ragdoll out of its template, switched on and simulating, as an activation leaves it (the
    /// template's `Ragdoll` switches it off at creation).
    static Handle<SceneObject> MakeLive() {
        Handle<SceneObject> ragdoll = Templates::Instantiate(std::string(RagdollTemplate::Path));
        // An empty handle is passed back as it is, for the test to assert on.
        if (!ragdoll) return ragdoll;
        EXPECT_FALSE(ragdoll->IsActiveSelf()) << "a fresh ragdoll waits switched off";
        ragdoll->SetActive(true);
        // Switching the object on is not enough for the fall: each body is also set to simulate.
        for (Rigidbody2D* body : Gameplay::Ragdoll::GetParts(*ragdoll).bodies) body->SetSimulated(true);
        return ragdoll;
    }
    static void AddStreet() {
        SceneObject& street = SceneObject::Create("Street");
        // The box is 1 high and centred at -0.5, so its top lies at height 0, the level that the
        // resting bodies are measured against.
        street.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& box = street.AddComponent<BoxCollider2D>();
        box.SetSize({60.0f, 1.0f});
        box.SetFilter(CollisionLayers::StreetFilter());
    }
};

TEST_F(RagdollTemplateTest, ItHasOneBodyPerListedBoneInTheListsOrderHingedToItsParent) {
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->parts.size(), 2u);
    Handle<SceneObject> ragdoll = MakeLive();
    ASSERT_TRUE(ragdoll);
    Run(1.0f / 60.0f);  // joints are made at the first physics frame
    const Gameplay::Ragdoll::Parts parts = Gameplay::Ragdoll::GetParts(*ragdoll);
    ASSERT_EQ(parts.bodies.size(), list->parts.size());
    ASSERT_EQ(parts.sprites.size(), list->parts.size());
    // Every part but the root hangs on a parent, so there is one joint fewer than there are parts.
    EXPECT_EQ(parts.joints.size(), list->parts.size() - 1);
    EXPECT_EQ(parts.bodies[Gameplay::Ragdoll::HitPart]->GetName(), "torso");
    for (std::size_t i = 0; i < parts.bodies.size(); ++i) {
        const RagdollPart& part = list->parts[i];
        SceneObject& object = *parts.bodies[i]->GetSceneObject();
        EXPECT_EQ(object.GetName(), part.bone);
        ASSERT_NE(parts.sprites[i], nullptr);
        EXPECT_TRUE(parts.sprites[i]->GetSprite().IsValid()) << part.bone << " has no silhouette";
        auto* capsule = object.GetComponent<CapsuleCollider2D>();
        ASSERT_NE(capsule, nullptr);
        // The capsule's size includes both round ends: a length of 0.5 with a radius of 0.1 gives
        // 0.7.
        EXPECT_NEAR(capsule->GetSize().x, part.length + 2 * part.radius, 1e-5f);
        auto* hinge = object.GetComponent<HingeJoint2D>();
        // A negative parent marks the root, which must have no hinge, so the joint checks below
        // don't apply to it.
        if (part.parent < 0) {
            EXPECT_EQ(hinge, nullptr);
            continue;
        }
        ASSERT_NE(hinge, nullptr) << part.bone;
        EXPECT_TRUE(hinge->IsConnected()) << part.bone;
        EXPECT_EQ(hinge->GetConnectedBody().Get(), parts.bodies[static_cast<std::size_t>(part.parent)]);
        EXPECT_TRUE(hinge->GetUseLimits());
        EXPECT_FLOAT_EQ(hinge->GetLimits().min, part.minAngle);
    }
}

TEST_F(RagdollTemplateTest, ADroppedRagdollStaysInOnePieceAndComesToRestOnTheStreet) {
    AddStreet();
    Handle<SceneObject> ragdoll = MakeLive();
    ragdoll->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    // The push goes to the part that takes hits, not to the root, so the joints have to carry the
    // rest of the body along.
    Gameplay::Ragdoll::GetParts(*ragdoll).bodies[Gameplay::Ragdoll::HitPart]->SetVelocity({3.0f, 2.0f});
    Run(4.0f);
    const Gameplay::Ragdoll::Parts parts = Gameplay::Ragdoll::GetParts(*ragdoll);
    // The root's position is the reference for both the distance of the other parts and the way
    // travelled.
    const Vector2 hip = parts.bodies[0]->GetPosition();
    for (std::size_t i = 0; i < parts.bodies.size(); ++i) {
        const Rigidbody2D& body = *parts.bodies[i];
        // The small margin below 0 allows for a slight overlap at rest. The upper bound catches
        // parts left standing or hanging in the air.
        EXPECT_GT(body.GetPosition().y, -0.02f) << list->parts[i].bone << " sank into the street";
        EXPECT_LT(body.GetPosition().y, 0.6f) << list->parts[i].bone << " did not fall";
        EXPECT_LT((body.GetPosition() - hip).Length(), 2.0f) << list->parts[i].bone << " came off";
        EXPECT_LT(body.GetVelocity().Length(), 0.2f) << list->parts[i].bone;
    }
    EXPECT_GT(hip.x, 0.3f);  // the blow carried it
}

TEST_F(RagdollTemplateTest, PlacedOnAMirroredFigureItsPartsSitOnTheBonesAndBendTheOtherWay) {
    SceneObject& enemy = SceneObject::Create("Enemy");
    enemy.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    auto& figure = enemy.AddComponent<SkeletonAnimation>(RagdollTemplate::Skeleton);
    figure.SetFlipX(true);
    figure.GetState()->SetAnimation(0, "Sword1hFatality", false);
    // Moves the figure into the middle of the animation, so the bones are compared in a pose the
    // animation has set.
    figure.Step(0.3f);
    Handle<SceneObject> ragdoll = MakeLive();
    // One step makes the joints in the template's own pose, so the placing below has to cope with
    // joints that already exist.
    Run(1.0f / 60.0f);
    Gameplay::Ragdoll::PlaceOnFigure(*ragdoll, figure);
    const Gameplay::Ragdoll::Parts parts = Gameplay::Ragdoll::GetParts(*ragdoll);
    for (std::size_t i = 0; i < parts.bodies.size(); ++i) {
        // The part's own index isn't the bone's: boneIndex leads from the list of parts to the
        // skeleton's bones.
        const Bone& bone =
            figure.GetSkeleton()->GetBones()[static_cast<std::size_t>(list->parts[i].boneIndex)];
        const Vector3 at = figure.GetBoneWorldPosition(bone);
        EXPECT_NEAR(parts.bodies[i]->GetPosition().x, at.x, 1e-4f) << list->parts[i].bone;
        EXPECT_NEAR(parts.bodies[i]->GetPosition().y, at.y, 1e-4f) << list->parts[i].bone;
        EXPECT_TRUE(parts.sprites[i]->flipY);
    }
    const RagdollPart& head = list->parts[1];
    auto* hinge = parts.bodies[1]->GetSceneObject()->GetComponent<HingeJoint2D>();
    // Mirroring reverses the sense of the angles, so the limits change sign and trade places: a
    // range of -20 to 45 becomes -45 to 20.
    EXPECT_FLOAT_EQ(hinge->GetLimits().min, -head.maxAngle);
    EXPECT_FLOAT_EQ(hinge->GetLimits().max, -head.minAngle);
    // The joint is looked at only after another physics frame. An angle near 0 means that it now
    // measures from the placed pose; one still measured from the template's pose would carry the
    // difference between the two.
    Run(1.0f / 60.0f);
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_NEAR(hinge->GetJointAngle(), 0.0f, 2.0f);  // remade from the figure's pose
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
