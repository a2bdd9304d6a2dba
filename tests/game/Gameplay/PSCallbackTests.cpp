/*
 * Checks that a pooled particle effect goes back to its pool when it ends, and only once for each
 * use. The tests take effects from PoolManager, let them play out or switch their objects off, run
 * frames and read the pool's idle count, which is 0 while the one effect is out and 1 once it is
 * back. Taking an effect again afterwards shows which object the pool hands out. An effect made
 * straight from its template has no pool to go back to and must stay in the scene.
 */
#include "Gameplay/PSCallback.h"
#include "Scenes/EffectTemplates.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/ParticleSystemComponent.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using namespace Mirefold::Engine;
using Scenes::EffectTemplates;
using Utilities::PoolManager;

class PSCallbackTest : public ::testing::Test {
protected:
    PSCallbackTest() {
        // The templates have to be registered before a test asks the pools for an effect by its
        // name.
        EffectTemplates::Register();
        pools = &SceneObject::Create("Pools").AddComponent<PoolManager>();
    }
    std::size_t IdleEffects(const ParticleSystemComponent* effect) {
        // The pool is found from the handed-out effect and used at once, so `effect` must come
        // from a pool.
        return pools->FindPool(effect)->GetIdleCount();
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    PoolManager* pools = nullptr;
};

TEST_F(PSCallbackTest, AnEffectThatPlaysOutGoesBackToThePoolItCameFrom) {
    auto* hit = pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit), {1, 2, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsPlaying()) << "it plays as it is handed out";
    // After five frames the effect is still playing and counts as out; a second later it has
    // ended, been switched off and been returned.
    engine.RunFrames(5);
    EXPECT_EQ(IdleEffects(hit), 0u);
    engine.RunFrames(60);
    EXPECT_FALSE(hit->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(IdleEffects(hit), 1u);
    // The same pointer shows that the pool reuses the idle copy instead of building another.
    EXPECT_EQ(pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit)), hit);

    // Without a component type the pool hands out the object itself, and the return must find its
    // way to the pool of that kind too.
    SceneObject* muzzle = pools->Get(std::string(EffectTemplates::BulletMuzzle));
    engine.RunFrames(60);
    EXPECT_FALSE(muzzle->IsActiveSelf()) << "taken as a plain object, it goes back to that pool";
    EXPECT_EQ(pools->FindPool(muzzle)->GetIdleCount(), 1u);
}

TEST_F(PSCallbackTest, AnEffectSwitchedOffBeforeItEndsGoesBackOneFrameLaterAndOnlyOnce) {
    auto* hit = pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit));
    engine.RunFrames(2);
    // Switching the object off does not return it at once; the return waits for the next frame.
    // That delay is what lets an object be switched off and on again within one frame and stay in
    // use.
    hit->GetSceneObject()->SetActive(false);
    EXPECT_EQ(IdleEffects(hit), 0u) << "not at once";
    engine.RunFrames(1);
    EXPECT_EQ(IdleEffects(hit), 1u);

    auto* again = pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit));
    ASSERT_EQ(again, hit);
    // A return left over from the first use would switch the effect off during these frames, in
    // the middle of its second use.
    engine.RunFrames(3);
    EXPECT_TRUE(hit->GetSceneObject()->IsActiveSelf()) << "no second return of the earlier use";
    EXPECT_EQ(IdleEffects(hit), 0u);
    auto* callback = hit->GetComponent<PSCallback>();
    // The callback is called by hand to stand for two stops of the same use: the first brings the
    // idle count to 1, the second must leave it there.
    callback->OnParticleSystemStopped();
    callback->OnParticleSystemStopped();
    EXPECT_EQ(IdleEffects(hit), 1u) << "stopping twice returns it once";
    // The idle list should hold `hit` just once. This call takes it, so the next one must give a
    // different object; had it been returned twice, `hit` would be handed to two users at the same
    // time.
    EXPECT_NE(pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit)), nullptr);
    EXPECT_NE(pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit)), hit);
}

TEST_F(PSCallbackTest, AnEffectSwitchedOffAndOnInOneFrameStaysInUse) {
    auto* hit = pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit));
    hit->GetSceneObject()->SetActive(false);
    // When the delayed return comes due, the object is active again, so it must be left alone.
    hit->GetSceneObject()->SetActive(true);
    engine.RunFrames(2);
    EXPECT_TRUE(hit->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(IdleEffects(hit), 0u);
}

TEST_F(PSCallbackTest, AnEffectNoPoolHandedOutStaysWhereItIs) {
    // Built from the same template as the pooled effects but without a pool, so its stop must not
    // put it into one.
    const Handle<SceneObject> placed = Templates::Instantiate(std::string(EffectTemplates::BulletHit));
    // With a pool for this template in place, a mistaken return would have somewhere to go and
    // would show in the idle count.
    auto* pooled =
        pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit));  // the pool exists
    // A pooled effect plays as it is handed out; this one has to be started by hand.
    placed->GetComponent<ParticleSystemComponent>()->Play();
    engine.RunFrames(60);
    placed->SetActive(false);
    engine.RunFrames(2);
    // It is still a root object, so nothing has moved it under a pool.
    EXPECT_EQ(placed->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(IdleEffects(pooled), 1u) << "only the pooled one went back";
    // The first call empties the pool of its one idle effect and the second needs another; neither
    // may be the placed object.
    EXPECT_EQ(pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit)), pooled);
    EXPECT_NE(pools->Get<ParticleSystemComponent>(std::string(EffectTemplates::BulletHit))->GetSceneObject(),
              placed.Get());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
