/*
 * Drives PoolManager through the life of a pooled object: made from a template by Get, handed back
 * by Release, kept idle under the pools' own object and handed out again. A pool is found by the
 * kind asked for plus the last part of the template path. The tests run on a real engine, because
 * delayed releases, finished effects and destruction take effect as frames pass. Much of the
 * checking concerns objects that must not enter a pool: strangers, second releases and returns
 * that are out of date.
 */
#include "Utility/PoolManager.h"
#include "Utility/PooledParticleSystem.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/Scene/ParticleSystemComponent.h"

#include <gtest/gtest.h>

namespace Mirefold::Utilities {
namespace {

using namespace Mirefold::Engine;

// Registers three templates, two of them ending in the same name, Spark, to test how pools are
// keyed. The spark effect emits for 0.1 s and its particles live 0.1 s, so it is over well within
// the 30 frames that the tests wait.
class PoolManagerTest : public ::testing::Test {
protected:
    PoolManagerTest() {
        Templates::Register("Effects/Spark", [](SceneObject& root) {
            ParticleSettings settings;
            settings.duration = 0.1f;
            settings.lifetimeMin = settings.lifetimeMax = 0.1f;
            auto& particles = root.AddComponent<ParticleSystemComponent>(settings);
            particles.playOnEnable = true;
            root.AddComponent<PooledParticleSystem>();
        });
        Templates::Register("Other/Spark", [](SceneObject& root) { root.CreateChild("Other"); });
        Templates::Register("Text/Number", [](SceneObject&) {});
        services = &SceneObject::Create("Pools");
        pools = &services->AddComponent<PoolManager>();
    }

    // Members are built before the constructor body runs, so the engine exists by the time the
    // templates and the pools are created.
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    SceneObject* services = nullptr;
    PoolManager* pools = nullptr;
};

// Get must undo what Release did: the object is active again, at the new position, and detached
// from the pools.
TEST_F(PoolManagerTest, AReleasedObjectIsHandedOutAgainActiveAndMoved) {
    SceneObject* first = pools->Get("Text/Number", {1, 2, 0}, 30.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Number");
    pools->Release(first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(first->GetTransform().GetParent(), &services->GetTransform())
        << "idle objects wait under the pools";

    SceneObject* second = pools->Get("Text/Number", {5, -1, 0}, 0.0f);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->IsActiveSelf());
    EXPECT_EQ(second->GetTransform().GetPosition(), (Vector3{5, -1, 0}));
    EXPECT_EQ(second->GetTransform().GetParent(), nullptr);
    EXPECT_NE(pools->Get("Text/Number"), first) << "an object in use is never handed out twice";
}

// The name alone doesn't make an object pooled. byHand is called Number like the template's
// copies, but no Get handed it out, so Release leaves it active.
TEST_F(PoolManagerTest, StrangersAndSecondReleasesAreIgnored) {
    SceneObject& byHand = SceneObject::Create("Number");
    pools->Release(&byHand);  // no pool yet
    EXPECT_TRUE(byHand.IsActiveSelf());

    SceneObject* pooled = pools->Get("Text/Number");
    pools->Release(&byHand);  // a pool of its name exists, but it never handed this one out
    EXPECT_TRUE(byHand.IsActiveSelf());
    EXPECT_EQ(pools->FindPool(pooled)->GetIdleCount(), 0u);

    pools->Release(pooled);
    pools->Release(pooled);
    EXPECT_EQ(pools->FindPool(pooled)->GetIdleCount(), 1u)
        << "a double release must not stack the object twice";
    // If the double release had stored the object twice, these two calls would return the same one
    // to two users.
    SceneObject* a = pools->Get("Text/Number");
    SceneObject* b = pools->Get("Text/Number");
    EXPECT_NE(a, b);
}

// With the time scale at 0, game time stands still and only real time can end the delay. 20 frames
// are about 0.33 s, short of 0.5 s; 40 are about 0.67 s. The second object is destroyed in
// between, so its pending release must lapse without touching the pool.
TEST_F(PoolManagerTest, ADelayedReleaseWaitsRealTimeAndIsDroppedWhenTheObjectGoes) {
    Time::SetTimeScale(0.0f);
    SceneObject* kept = pools->Get("Text/Number");
    SceneObject* doomed = pools->Get("Text/Number");
    pools->Release(kept, 0.5f);
    pools->Release(doomed, 0.5f);
    engine.RunFrames(20);
    EXPECT_TRUE(kept->IsActiveSelf()) << "still in use before the delay ends";
    Destroy(doomed);
    engine.RunFrames(20);
    EXPECT_FALSE(kept->IsActiveSelf()) << "the delay is real time: a paused game still returns it";
    EXPECT_EQ(pools->FindPool(kept)->GetIdleCount(), 1u);
}

// The delayed release belongs to the first use of the object. An immediate release ends that use
// and Get starts a new one, so when the 0.5 s run out during the 60 frames the old request must do
// nothing.
TEST_F(PoolManagerTest, APendingReleaseDoesNotTakeBackAnObjectHandedOutAgain) {
    SceneObject* obj = pools->Get("Text/Number");
    pools->Release(obj, 0.5f);
    pools->Release(obj);
    EXPECT_EQ(pools->Get("Text/Number"), obj);
    engine.RunFrames(60);
    EXPECT_TRUE(obj->IsActiveSelf()) << "the stale return of the first lease must not pull it out of use";
}

// The folder is not part of the key, so Other/Spark gets the idle object built from Effects/Spark.
// Templates whose last names match are therefore interchangeable to the pools. Asking for a
// component type puts that type's name into the key and opens a second pool.
TEST_F(PoolManagerTest, TemplatesOfOneNameAndKindShareAPoolAndKindsDoNot) {
    SceneObject* spark = pools->Get("Effects/Spark");
    pools->Release(spark);
    EXPECT_EQ(pools->Get("Other/Spark"), spark) << "key is kind + template name";

    auto* particles = pools->Get<ParticleSystemComponent>("Effects/Spark");
    ASSERT_NE(particles, nullptr);
    EXPECT_NE(particles->GetSceneObject(), spark);
    EXPECT_EQ(pools->GetPoolCount(), 2u);
    EXPECT_EQ(PoolManager::GetKey<ParticleSystemComponent>("Spark"), "ParticleSystemComponentSpark");
}

TEST_F(PoolManagerTest, DestroyingAPoolDeletesOnlyItsIdleObjects) {
    SceneObject* idle = pools->Get("Text/Number");
    SceneObject* inUse = pools->Get("Text/Number");
    pools->Release(idle);
    // Handles can be asked whether their object still exists, which a plain pointer can't tell
    // after the destruction.
    Handle<SceneObject> idleHandle(idle), inUseHandle(inUse);
    pools->DestroyPool(inUse);
    engine.RunFrames(1);
    EXPECT_FALSE(idleHandle);
    ASSERT_TRUE(inUseHandle);
    EXPECT_EQ(pools->GetPoolCount(), 0u);
    // Its pool is gone, so this release finds nowhere to put the object and leaves it active with
    // its user.
    pools->Release(inUse);
    EXPECT_TRUE(inUse->IsActiveSelf());
}

TEST_F(PoolManagerTest, AnEffectReturnsToItsPoolWhenItHasStopped) {
    SceneObject* spark = pools->Get("Effects/Spark");
    ASSERT_TRUE(spark->GetComponent<ParticleSystemComponent>()->IsAlive());
    engine.RunFrames(30);
    EXPECT_FALSE(spark->IsActiveSelf());
    EXPECT_EQ(pools->FindPool(spark)->GetIdleCount(), 1u);

    // The same template taken by component type lives in another pool. The automatic return has to
    // find that pool, not the one for plain objects.
    auto* effect = pools->Get<ParticleSystemComponent>("Effects/Spark");
    engine.RunFrames(30);
    EXPECT_FALSE(effect->GetSceneObject()->IsActiveSelf()) << "an effect of the particle pool returns there";
    EXPECT_EQ(pools->FindPool(effect)->GetIdleCount(), 1u);
}

// The pools are switched off while initObjects is filled, because the list has to be complete when
// SetActive(true) starts them up.
TEST(PoolManagerStartUp, InitialObjectsAreShownOnceAndDeletedAfterAQuarterSecond) {
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Templates::Register("Effects/Blood", [](SceneObject&) {});
    SceneObject& services = SceneObject::Create("Pools");
    services.SetActive(false);
    services.AddComponent<PoolManager>().initObjects = {"Effects/Blood"};
    services.SetActive(true);
    SceneObject* copy = services.GetTransform().Find("Blood")
                            ? &services.GetTransform().Find("Blood")->GetSceneObject()
                            : nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsActiveInHierarchy());
    Handle<SceneObject> handle(copy);
    engine.RunFrames(14);  // 0.233 s
    EXPECT_TRUE(handle);
    // 17 frames in all are about 0.283 s, past the quarter second.
    engine.RunFrames(3);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace Mirefold::Utilities
