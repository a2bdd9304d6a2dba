/*
 * Builds the animation viewer scene in a headless engine and lets it run, to check the ragdolls it
 * drops. The fixture registers the templates first and builds the scene after them; the tests then
 * advance frames and look the ragdoll up again among the root objects. One test follows a single
 * ragdoll down to the street, the other waits until a new one has replaced it.
 */
#include "Gameplay/Ragdoll.h"
#include "Scenes/AnimViewerScene.h"
#include "Scenes/CapeTemplate.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

class AnimViewerSceneTest : public ::testing::Test {
protected:
    AnimViewerSceneTest() {
        RagdollTemplate::Register();
        CapeTemplate::Register(Enums::ItemRarity::Legendary, 0);
        BuildAnimViewerScene(SceneManager::GetActiveScene());
    }

    /// The ragdoll the viewer dropped last, or null.
    static Gameplay::Ragdoll* FindRagdoll() {
        for (SceneObject* object : SceneManager::GetActiveScene().GetRootObjects())
            if (auto* ragdoll = object->GetComponent<Gameplay::Ragdoll>()) return ragdoll;
        return nullptr;
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
};

TEST_F(AnimViewerSceneTest, ARagdollIsDroppedAtOnceAndFallsOntoTheStreet) {
    engine.RunFrames(2);
    Gameplay::Ragdoll* ragdoll = FindRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->GetSceneObject()->IsActiveInHierarchy()) << "a dropped ragdoll is seen";
    const Gameplay::Ragdoll::Parts parts = Gameplay::Ragdoll::GetParts(*ragdoll->GetSceneObject());
    // HitPart is used as an index below, so the list must be longer than it.
    ASSERT_GT(parts.bodies.size(), static_cast<std::size_t>(Gameplay::Ragdoll::HitPart));
    for (const Rigidbody2D* body : parts.bodies) EXPECT_TRUE(body->IsSimulated()) << body->GetName();
    const float torsoBefore = parts.bodies[Gameplay::Ragdoll::HitPart]->GetPosition().y;

    engine.RunFrames(90);
    // The body pointers in parts belong to the first ragdoll, so it must still be the current one
    // before their positions are read again.
    ASSERT_EQ(FindRagdoll(), ragdoll);
    EXPECT_TRUE(ragdoll->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_LT(parts.bodies[Gameplay::Ragdoll::HitPart]->GetPosition().y, torsoBefore) << "it fell";
    for (const Rigidbody2D* body : parts.bodies)
        EXPECT_GT(body->GetPosition().y, -0.3f) << body->GetName() << " went through the street";
}

TEST_F(AnimViewerSceneTest, ANewRagdollFallsEveryFewSeconds) {
    engine.RunFrames(2);
    // A handle turns false once its object is destroyed, whereas a raw pointer kept over the next
    // 200 frames would dangle.
    const Handle<SceneObject> first = FindRagdoll()->GetSceneObject()->GetHandle();
    engine.RunFrames(200);
    Gameplay::Ragdoll* next = FindRagdoll();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(first) << "the last one made way";
    EXPECT_TRUE(next->GetSceneObject()->IsActiveInHierarchy());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
