/*
 * Follows a bullet trail from its first flash, through the fade, to its return to the pool. Each
 * test obtains a trail from the pool or straight from the template, calls Initialize with the two
 * end points, and then steps frames to reach a known moment of the fade. The expected values rest
 * on a fade twelve frames long at normal time scale.
 */
#include "Gameplay/BulletTrail.h"
#include "Scenes/EffectTemplates.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/Scene/LineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Mirefold::Engine;
using Mirefold::Kavo2::Scenes::EffectTemplates;
using Mirefold::Utilities::PoolManager;

class BulletTrailTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so the template registration and the
    // pool object already have a context to live in.
    BulletTrailTest() {
        EffectTemplates::Register();
        pools = &SceneObject::Create("Pools").AddComponent<PoolManager>();
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    PoolManager* pools = nullptr;
};

TEST_F(BulletTrailTest, AShotLineFlashesFromTheMuzzleToTheTargetFadesAndGoesBackToThePool) {
    BulletTrail* trail =
        pools->Get<BulletTrail>(std::string(EffectTemplates::BulletTrail), {1.2f, 1.2f, 0.0f});
    ASSERT_NE(trail, nullptr);
    trail->Initialize({1.2f, 1.2f, 0.0f}, {9.0f, 2.0f, 0.0f});
    const LineRenderer& line = *trail->lr;
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0], (Vector3{1.2f, 1.2f, 0.0f}));
    EXPECT_EQ(line.points[1], (Vector3{9.0f, 2.0f, 0.0f}));
    EXPECT_EQ(line.GetStartColor(), BulletTrail::FlashStart);
    EXPECT_EQ(line.GetEndColor(), BulletTrail::FlashEnd);

    engine.RunFrames(6);  // half the fade: the in-quad ease has gone a quarter of the way
    EXPECT_NEAR(line.GetStartColor().a, 0.75f, 0.02f);
    // Blue climbs towards 1 while alpha falls to 0, both by the same eased share: 0.5 * 0.5 =
    // 0.25, which leaves alpha at 0.75.
    EXPECT_NEAR(line.GetStartColor().b,
                BulletTrail::FlashStart.b + 0.25f * (1.0f - BulletTrail::FlashStart.b), 0.02f);
    EXPECT_TRUE(trail->GetSceneObject()->IsActiveSelf());

    // Thirteen frames in total, one more than the fade needs.
    engine.RunFrames(7);
    EXPECT_EQ(line.GetStartColor(), BulletTrail::FadedStart);
    EXPECT_FALSE(trail->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(pools->FindPool(trail)->GetIdleCount(), 1u);
    // The pool has one idle trail, so the next request must hand out the same object again.
    EXPECT_EQ(pools->Get<BulletTrail>(std::string(EffectTemplates::BulletTrail)), trail);
}

TEST_F(BulletTrailTest, TheFadeFollowsGameTimeSoASlowMotionShotLingers) {
    BulletTrail* trail = pools->Get<BulletTrail>(std::string(EffectTemplates::BulletTrail));
    Time::SetTimeScale(0.1f);
    trail->Initialize({}, {5.0f, 0.0f, 0.0f});
    // At a tenth of the speed 60 frames count as 6, half the fade. The 80 after them bring the
    // total to 14, past the 12 it takes.
    engine.RunFrames(60);
    EXPECT_TRUE(trail->IsFading());
    EXPECT_TRUE(trail->GetSceneObject()->IsActiveSelf());
    engine.RunFrames(80);
    EXPECT_FALSE(trail->GetSceneObject()->IsActiveSelf());
}

TEST_F(BulletTrailTest, ALineNoPoolHandedOutFadesButStaysWhereItIs) {
    // Instantiating the template directly bypasses the pool, so the finished fade has nowhere to
    // return the line and must leave it active and without a parent.
    const Handle<SceneObject> placed = Templates::Instantiate(std::string(EffectTemplates::BulletTrail));
    placed->GetComponent<BulletTrail>()->Initialize({}, {3.0f, 1.0f, 0.0f});
    engine.RunFrames(20);
    EXPECT_TRUE(placed->IsActiveSelf());
    EXPECT_EQ(placed->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(placed->GetComponent<BulletTrail>()->IsFading());
}

}  // namespace
