/*
 * Checks how capes are registered as templates and how an instantiated one behaves in the physics
 * world. The registration tests compare paths, segment counts and the shipped cape settings with
 * the template registry. The physics test takes a cape through Worn, which detaches its physics
 * part, then moves the kinematic root step by step and reads where the cloth bodies end up. A cape
 * must be registered before Worn can instantiate it.
 */
#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CapeSettings.h"
#include "Scenes/CapeTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;
using Enums::ItemRarity;

class CapeTemplateTest : public ::testing::Test {
protected:
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so that float error can't drop one: 3 seconds
        // give 180 steps, and 1/60 of a second gives one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Step(1.0f / 60.0f);
    }
    /// An Epic cape with its physics detached, as its wearer puts it on.
    CapeTemplate::Parts Worn(Handle<SceneObject>& cape) {
        cape = Templates::Instantiate(CapeTemplate::GetPath(ItemRarity::Epic, 0));
        EXPECT_TRUE(cape);
        CapeTemplate::Parts parts = CapeTemplate::GetParts(*cape);
        parts.physics->GetTransform().SetParent(nullptr);  // as the wearer does
        return parts;
    }
};

TEST_F(CapeTemplateTest, EachCapeHasItsTemplateUnderCapesAndItsItemId) {
    EXPECT_EQ(CapeTemplate::GetPath(ItemRarity::Epic, 0), "Capes/ITEM_CAPE_EPIC_0");
    CapeTemplate::Register(ItemRarity::Epic, 0);
    EXPECT_TRUE(Templates::IsRegistered("Capes/ITEM_CAPE_EPIC_0"));
    // Registering index 0 must not bring in the other indices of the same rarity.
    EXPECT_FALSE(Templates::IsRegistered("Capes/ITEM_CAPE_EPIC_1"));
    EXPECT_LT(CapeTemplate::GetSegmentCount(ItemRarity::Common),
              CapeTemplate::GetSegmentCount(ItemRarity::Artifact));
}

TEST_F(CapeTemplateTest, EveryShippedCapeGetsItsTemplate) {
    App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
    const auto capes =
        Meta::ResourceManager::LoadAll<RemoteSettings::CapeSettings>("RemoteConfigSettings/Items/Capes");
    EXPECT_EQ(CapeTemplate::RegisterAll(), static_cast<int>(capes.size()));
    // Without shipped capes the loop below would pass without checking anything.
    ASSERT_FALSE(capes.empty());
    for (const auto& cape : capes)
        EXPECT_TRUE(Templates::IsRegistered(CapeTemplate::GetPath(cape->rarity, cape->index)));
}

TEST_F(CapeTemplateTest, TheClothHangsFromAKinematicRootThroughHingesAndIsBlownBehind) {
    CapeTemplate::Register(ItemRarity::Epic, 0);
    Handle<SceneObject> cape;
    CapeTemplate::Parts parts = Worn(cape);
    ASSERT_NE(parts.rb, nullptr);
    ASSERT_NE(parts.rootSr, nullptr);
    EXPECT_EQ(parts.rb->GetBodyType(), RigidbodyType2D::Kinematic);
    const std::size_t segments = static_cast<std::size_t>(CapeTemplate::GetSegmentCount(ItemRarity::Epic));
    ASSERT_EQ(parts.srs.size(), segments);
    ASSERT_EQ(parts.constantForces.size(), segments);
    // A negative x force blows the cloth to the left, behind a wearer who faces right.
    for (ConstantForce2D* force : parts.constantForces) EXPECT_LT(force->force.x, 0.0f);

    // Dragged 2 m to the right with physics moves, as the wearer does each frame.
    for (int frame = 1; frame <= 240; ++frame) {
        // The root moves 0.02 m a step and reaches x = 2 at frame 100; the other 140 frames hold
        // it there while the cloth settles.
        parts.rb->MovePosition({std::min(2.0f, frame * 0.02f), 1.5f});
        Run(1.0f / 60.0f);
    }
    EXPECT_NEAR(parts.rb->GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(parts.rb->GetPosition().y, 1.5f, 1e-4f);
    // The forces are listed from the root downwards, so the last one sits on the hem.
    Rigidbody2D* hem = parts.constantForces.back()->GetComponent<Rigidbody2D>();
    EXPECT_LT(hem->GetPosition().x, 2.0f - 0.1f) << "the wind blows the hem behind";
    EXPECT_LT(hem->GetPosition().y, 1.5f - 0.2f) << "the cloth hangs down";
    for (ConstantForce2D* force : parts.constantForces) {
        EXPECT_TRUE(force->GetComponent<HingeJoint2D>()->IsConnected());
        // A bound on the distance from the root, which catches cloth that has stretched or flown
        // off even while its hinges still report a connection.
        EXPECT_LT((force->GetComponent<Rigidbody2D>()->GetPosition() - parts.rb->GetPosition()).Length(),
                  1.2f);
    }

    // Facing the other way: the forces turn and the hem swings over.
    for (ConstantForce2D* force : parts.constantForces) force->force.x = -force->force.x;
    // The root gets no more moves and stays at x = 2, so the hem has to cross from below 1.9 to
    // above 2.1 by the turned forces alone.
    Run(3.0f);
    EXPECT_GT(hem->GetPosition().x, 2.0f + 0.1f);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
