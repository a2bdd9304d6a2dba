/*
 * Instantiates the run's effect templates and checks how they are wired and when they play. Except
 * for the first test, which goes through the game's own registration, the tests call
 * EffectTemplates::Register themselves before they use the templates. Bursts are expected to start
 * when their object is switched on and to end by themselves; the pooled ones also carry a callback
 * bound to their particle system, while the rune pickup has none. Blood can also be added straight
 * to a parent object, without a template.
 */
#include "App/GameResources.h"
#include "Gameplay/BulletTrail.h"
#include "Gameplay/PSCallback.h"
#include "Scenes/EffectTemplates.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/LineRenderer.h"
#include "engine/Scene/ParticleSystemComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

class EffectTemplatesTest : public ::testing::Test {
protected:
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
};

TEST_F(EffectTemplatesTest, TheGameRegistersEveryEffectOfTheRun) {
    App::GameResources::RegisterTemplates();
    for (std::string_view path :
         {EffectTemplates::BulletTrail, EffectTemplates::BulletMuzzle, EffectTemplates::BulletHit,
          EffectTemplates::Blood, EffectTemplates::MassacreBlood, EffectTemplates::RunePickup}) {
        EXPECT_TRUE(Templates::IsRegistered(std::string(path))) << path;
    }
    // The path is spelled out here, so changing the constant alone makes the test fail.
    EXPECT_EQ(EffectTemplates::RunePickup, "Gameplay/RunePickup");
}

TEST_F(EffectTemplatesTest, TheShotLineIsATwoPointWorldLineWithItsTrail) {
    EffectTemplates::Register();
    const Handle<SceneObject> shot = Templates::Instantiate(std::string(EffectTemplates::BulletTrail));
    ASSERT_TRUE(shot);
    auto* trail = shot->GetComponent<::BulletTrail>();
    ASSERT_NE(trail, nullptr);
    // The trail must drive the line on its own object; a reference to another one would leave this
    // line unchanged.
    ASSERT_EQ(trail->lr, shot->GetComponent<LineRenderer>());
    EXPECT_TRUE(trail->lr->useWorldSpace);
    EXPECT_EQ(trail->lr->points.size(), 2u);
    EXPECT_EQ(trail->lr->GetStartColor().a, 0.0f) << "nothing shows before a shot";
}

TEST_F(EffectTemplatesTest, PooledBurstsPlayWhenSwitchedOnAndReturnThemselvesButTheRunePickupDoesNot) {
    EffectTemplates::Register();
    for (std::string_view path :
         {EffectTemplates::BulletMuzzle, EffectTemplates::BulletHit, EffectTemplates::Blood,
          EffectTemplates::MassacreBlood, EffectTemplates::RunePickup}) {
        const Handle<SceneObject> effect = Templates::Instantiate(std::string(path));
        ASSERT_TRUE(effect) << path;
        auto* particles = effect->GetComponent<ParticleSystemComponent>();
        ASSERT_NE(particles, nullptr) << path;
        EXPECT_TRUE(particles->playOnEnable) << path;
        EXPECT_FALSE(particles->GetSettings().looping) << path << " must end, or it never goes back";
        auto* callback = effect->GetComponent<Gameplay::PSCallback>();
        if (path == EffectTemplates::RunePickup) {
            EXPECT_EQ(callback, nullptr) << "the run holds the rune pickup";
        } else {
            ASSERT_NE(callback, nullptr) << path;
            // The callback has to watch the particle system beside it, as it is the end of that
            // system that sends the effect back.
            EXPECT_EQ(callback->ps, particles);
        }
    }
}

TEST_F(EffectTemplatesTest, TheRunePickupBurstsAgainEachTimeItIsSwitchedOn) {
    EffectTemplates::Register();
    const Handle<SceneObject> pickup = Templates::Instantiate(std::string(EffectTemplates::RunePickup));
    auto* particles = pickup->GetComponent<ParticleSystemComponent>();
    // One frame is enough for the burst to emit, as instantiating the object has already switched
    // it on.
    engine.RunFrames(1);
    EXPECT_GT(particles->GetParticleCount(), 0);
    engine.RunFrames(120);
    // The burst must be over before the object is toggled, or the particles counted at the end
    // could be left from the first one.
    EXPECT_FALSE(particles->IsAlive());
    // Switching off and on again is what restarts the burst, through playOnEnable; nothing calls
    // play directly.
    pickup->SetActive(false);
    pickup->SetActive(true);
    engine.RunFrames(1);
    EXPECT_GT(particles->GetParticleCount(), 0);
}

TEST_F(EffectTemplatesTest, OwnedBloodWaitsHiddenUnderItsParent) {
    SceneObject& torso = SceneObject::Create("Torso");
    // With true as the last argument the object becomes the massacre variant, as the name checked
    // below shows.
    ParticleSystemComponent& blood = EffectTemplates::AddBlood(torso, {0.3f, 0.0f}, true);
    EXPECT_EQ(blood.GetSceneObject()->GetParent(), &torso);
    EXPECT_EQ(blood.GetSceneObject()->GetName(), "MassacreBlood");
    EXPECT_FALSE(blood.GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(blood.IsPlaying());
    // The two-dimensional offset becomes the local position under the parent, with z at 0.
    EXPECT_EQ(blood.GetSceneObject()->GetTransform().GetLocalPosition(), (Vector3{0.3f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
