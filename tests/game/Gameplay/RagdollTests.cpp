/*
 * Plays out the life of ragdolls taken from the pool: one takes over the pose of a killed figure,
 * is thrown by the blow, bleeds, changes colour, fades, and then goes back to the pool or, after a
 * critical kill, is destroyed. Every scene brings its own engine, street, pool and posed figure,
 * and the tests advance it in fixed frames of real time. The parts of the ragdoll, the bones of
 * the figure and the parts list of the skeleton share one order, so a single index is used for all
 * of them.
 */
#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Managers/RagdollPoolManager.h"
#include "Gameplay/Ragdoll.h"
#include "Scenes/CollisionLayers.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using namespace Mirefold::Engine;
using Scenes::RagdollTemplate;

constexpr float Frame = 1.0f / 60.0f;

/// A street, the ragdoll pool and a killed enemy standing at x = 2, facing left.
struct RagdollScene {
    RagdollScene() {
        // Comes first, since the figure's skeleton and the parts list below are looked up under
        // the name that this template uses.
        RagdollTemplate::Register();
        SceneObject& street = SceneObject::Create("Street");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the enemy stands.
        street.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& box = street.AddComponent<BoxCollider2D>();
        box.SetSize({200.0f, 1.0f});
        box.SetFilter(Scenes::CollisionLayers::StreetFilter());

        SceneObject& services = SceneObject::Create("Ragdolls");
        holder = &services.CreateChild("Spare").GetTransform();
        pool = &services.AddComponent<RagdollPoolManager>();
        pool->parentTransform = holder;

        SceneObject& enemy = SceneObject::Create("Enemy");
        enemy.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        figure = &enemy.AddComponent<IngameCharacter>();
        figure->skeleton = &enemy.AddComponent<SkeletonAnimation>(RagdollTemplate::Skeleton);
        figure->skeleton->SetFlipX(true);
        figure->skeleton->GetState()->SetAnimation(0, "Sword1hFatality", false);
        // Moves 0.2 s into the animation, so the figure is caught in mid-movement when the ragdoll
        // takes over its pose.
        figure->skeleton->Step(0.2f);
        const auto list = SkeletonCache::Get().LoadRagdoll(RagdollTemplate::Skeleton);
        // Fills the bones in the order of the ragdoll's parts, so that bone i of the figure
        // belongs to body i of the ragdoll. Any other order would put the parts in the wrong
        // places.
        for (const RagdollPart& part : list->parts)
            figure->bones.push_back(
                &figure->skeleton->GetSkeleton()->GetBones()[static_cast<std::size_t>(part.boneIndex)]);
    }

    /// Runs frames of 1/60 s of real time for `seconds` of real time.
    void Run(float seconds) {
        // Rounds to the nearest frame. A quotient such as 0.05 / (1/60) may come out just below 3,
        // and cutting it off would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / Frame)); ++i) engine.Step(Frame);
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Transform* holder = nullptr;
    RagdollPoolManager* pool = nullptr;
    IngameCharacter* figure = nullptr;
};

// Both conditions count: an effect may sit on an active object without playing, or belong to a
// ragdoll that is switched off.
bool IsShown(const ParticleSystemComponent* effect) {
    return effect->GetSceneObject()->IsActiveInHierarchy() && effect->IsAlive();
}

/// How far each part's origin has come off the point of its parent where its joint held it in
/// the pose `at` (body positions and rotations then); the largest gap.
float LargestJointGap(const Ragdoll& ragdoll, const std::vector<std::pair<Vector2, float>>& at) {
    const auto list = SkeletonCache::Get().LoadRagdoll(RagdollTemplate::Skeleton);
    // Turns the offset back by the body's angle: for a body at 90 degrees, a point one unit above
    // its origin becomes (1, 0) in the body's own frame.
    auto toLocal = [](Vector2 origin, float degrees, Vector2 world) {
        const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
        const Vector2 d = world - origin;
        return Vector2{c * d.x + s * d.y, -s * d.x + c * d.y};
    };
    // The exact reverse of toLocal: (1, 0) on a body at 90 degrees lands one unit above its origin
    // again.
    auto toWorld = [](Vector2 origin, float degrees, Vector2 local) {
        const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
        return origin + Vector2{c * local.x - s * local.y, s * local.x + c * local.y};
    };
    float largest = 0.0f;
    for (std::size_t i = 0; i < list->parts.size(); ++i) {
        const int parent = list->parts[i].parent;
        // A part without a parent hangs on no joint, so it has no gap to measure.
        if (parent < 0) continue;
        const auto& [parentAt, parentTurn] = at[static_cast<std::size_t>(parent)];
        // Where the part sat on its parent in the old pose. Carrying that point along with the
        // parent's present position and rotation tells where an intact joint would still hold the
        // part.
        const Vector2 held = toLocal(parentAt, parentTurn, at[i].first);
        const Rigidbody2D& parentBody = *ragdoll.ragdollBones[static_cast<std::size_t>(parent)];
        const Vector2 now = toWorld(parentBody.GetPosition(), parentBody.GetRotation(), held);
        largest = std::max(largest, (ragdoll.ragdollBones[i]->GetPosition() - now).Length());
    }
    return largest;
}

// Taken right after Activate, before any frame runs, this is the reference for measuring later
// gaps.
std::vector<std::pair<Vector2, float>> PoseOf(const Ragdoll& ragdoll) {
    std::vector<std::pair<Vector2, float>> pose;
    for (const Rigidbody2D* body : ragdoll.ragdollBones)
        pose.emplace_back(body->GetPosition(), body->GetRotation());
    return pose;
}

bool ColorNear(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

/// A normal kill, played out at each time scale: the whole life runs on real time.
class RagdollLifeTest : public ::testing::TestWithParam<float> {
protected:
    RagdollScene scene;
};

TEST_P(RagdollLifeTest, ANormalKillFliesAssembledGreysBleedsFadesAndIsBackInThePoolOnRealTime) {
    Ragdoll* ragdoll = scene.pool->Get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(ragdoll->GetSceneObject()->IsActiveSelf()) << "a spare ragdoll waits switched off";
    // The scale changes only game time. Run keeps stepping in real time, so the same waits must
    // give the same results at both scales.
    Time::SetTimeScale(GetParam());
    // A unit vector (0.64 + 0.36 = 1), so the speed limits below are plain multiples of HitSpeed.
    const Vector2 hit{0.8f, 0.6f};
    ragdoll->Activate(hit, *scene.figure, 0, false);
    const auto pose = PoseOf(*ragdoll);

    ASSERT_TRUE(ragdoll->GetSceneObject()->IsActiveInHierarchy());
    ASSERT_EQ(ragdoll->ragdollBones.size(), scene.figure->bones.size());
    for (std::size_t i = 0; i < ragdoll->ragdollBones.size(); ++i) {
        const Vector3 bone = scene.figure->skeleton->GetBoneWorldPosition(*scene.figure->bones[i]);
        const Vector3 part = ragdoll->ragdollBones[i]->GetTransform().GetPosition();
        EXPECT_NEAR(part.x, bone.x, 1e-4f);
        EXPECT_NEAR(part.y, bone.y, 1e-4f);
        EXPECT_FLOAT_EQ(part.z, Ragdoll::PartZ);
        EXPECT_TRUE(ragdoll->ragdollBones[i]->IsSimulated());
    }
    const Vector2 pushed = ragdoll->ragdollBones[Ragdoll::HitPart]->GetVelocity();
    // The cross product of push and blow is zero when both lie on one line, whatever the random
    // speed is.
    EXPECT_NEAR(pushed.x * hit.y - pushed.y * hit.x, 0.0f, 1e-4f) << "bone 2 flies along the blow";
    EXPECT_GE(pushed.Length(), 0.7f * Ragdoll::HitSpeed - 1e-3f);
    EXPECT_LE(pushed.Length(), 1.0f * Ragdoll::HitSpeed + 1e-3f);
    EXPECT_TRUE(ColorNear(ragdoll->srs.front()->color, Color::White()));

    // The clock since the blow reads 0.05 s after this wait, then 0.15, 0.65, 3.05 and 3.35 s. The
    // blood is thus checked on both sides of its 0.1 s delay.
    scene.Run(0.05f);
    EXPECT_FALSE(IsShown(ragdoll->bloodFx));
    scene.Run(0.1f);
    EXPECT_TRUE(IsShown(ragdoll->bloodFx)) << "it bleeds 0.1 s after the blow";
    for (const ParticleSystemComponent* effect : ragdoll->massacreBloodFxs) EXPECT_FALSE(IsShown(effect));

    scene.Run(0.5f);
    for (const SpriteRenderer* sprite : ragdoll->srs)
        EXPECT_TRUE(ColorNear(sprite->color, Ragdoll::DeadColor));
    for (const HingeJoint2D* joint : ragdoll->GetJoints()) EXPECT_TRUE(joint->IsConnected());
    // Every part but the root has a joint to its parent, hence one joint fewer than bodies.
    EXPECT_EQ(ragdoll->GetJoints().size(), ragdoll->ragdollBones.size() - 1);

    // Waits up to 3.05 s after the blow, taking off the 0.65 s already played. The fade has begun
    // but the ragdoll is not back yet, so the pool counts no spare.
    scene.Run(3.05f - 0.65f);
    EXPECT_TRUE(ragdoll->GetSceneObject()->IsActiveSelf());
    EXPECT_LT(ragdoll->srs.front()->color.a, 1.0f) << "fading out after 3 s";
    EXPECT_LT(LargestJointGap(*ragdoll, pose), 0.05f) << "in one piece";
    EXPECT_EQ(scene.pool->GetIdleCount(), 0u);

    // By now the fade is over and the ragdoll has to be fully reset: switched off, under the
    // holder again, and with bodies that no longer take part in the physics.
    scene.Run(0.3f);
    EXPECT_FALSE(ragdoll->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(ragdoll->GetTransform().GetParent(), scene.holder);
    EXPECT_FALSE(IsShown(ragdoll->bloodFx));
    for (const Rigidbody2D* body : ragdoll->ragdollBones) EXPECT_FALSE(body->IsSimulated());
    EXPECT_EQ(scene.pool->GetIdleCount(), 1u);
    EXPECT_EQ(scene.pool->Get(), ragdoll) << "the next kill reuses it";
}

// At 0.1 the whole 3.35 s would be only about a third of a second of game time, so any step timed
// by game time would be missing at its check.
INSTANTIATE_TEST_SUITE_P(TimeScales, RagdollLifeTest, ::testing::Values(1.0f, 0.1f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is put into words.
                             return info.param == 1.0f ? std::string("RealTime") : std::string("SlowMotion");
                         });

// For the tests that need no second time scale. Each test gets a new scene and therefore an empty
// pool.
class RagdollTest : public ::testing::Test {
protected:
    RagdollScene scene;
};

TEST_F(RagdollTest, ACriticalKillBreaksApartTurnsBlackUsesTheMassacreBloodAndIsDestroyed) {
    Ragdoll* ragdoll = scene.pool->Get();
    // The ragdoll is destroyed before the test ends, which would leave the raw pointer dangling.
    // The handle can still be asked afterwards.
    const Handle<Ragdoll> handle(ragdoll);
    ragdoll->Activate({-1.0f, 0.4f}, *scene.figure, 0, true);
    const auto pose = PoseOf(*ragdoll);
    EXPECT_TRUE(ragdoll->IsMassacre());
    EXPECT_TRUE(ragdoll->IsBroken());
    scene.Run(0.15f);
    EXPECT_FALSE(IsShown(ragdoll->bloodFx));
    // Without this the loop below would pass on an empty list of effects.
    ASSERT_FALSE(ragdoll->massacreBloodFxs.empty());
    for (const ParticleSystemComponent* effect : ragdoll->massacreBloodFxs) EXPECT_TRUE(IsShown(effect));
    for (const Rigidbody2D* body : ragdoll->ragdollBones)
        EXPECT_EQ(body->GetComponent<HingeJoint2D>(), nullptr);

    scene.Run(0.6f);
    for (const SpriteRenderer* sprite : ragdoll->srs)
        EXPECT_TRUE(ColorNear(sprite->color, Ragdoll::MassacreColor));
    // The same measure stays under 0.05 for a whole ragdoll, so 0.3 clearly tells loose pieces
    // from slack in the joints.
    EXPECT_GT(LargestJointGap(*ragdoll, pose), 0.3f) << "the pieces fly apart";

    // Brings the time to 3.45 s after the blow, past the point where a whole ragdoll would be back
    // in the pool.
    scene.Run(2.7f);
    EXPECT_FALSE(handle) << "a broken ragdoll is not kept";
    EXPECT_EQ(scene.pool->GetIdleCount(), 0u);
    Ragdoll* next = scene.pool->Get();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsBroken()) << "the pool makes a whole one instead";
    EXPECT_EQ(next->GetJoints().size(), next->ragdollBones.size() - 1);
}

TEST_F(RagdollTest, AFigureWithoutASkeletonGivesNoPoseAndTheRagdollGoesStraightBack) {
    Ragdoll* ragdoll = scene.pool->Get();
    SceneObject& ghost = SceneObject::Create("Ghost");
    // The new figure has no skeleton, so Activate returns the ragdoll within the call itself; the
    // checks below pass before any frame has run.
    ragdoll->Activate({1.0f, 0.0f}, ghost.AddComponent<IngameCharacter>(), 0, false);
    EXPECT_FALSE(ragdoll->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(scene.pool->GetIdleCount(), 1u);
    // Longer than the entire life of a normal ragdoll, so a timer started by mistake would have
    // run out by then.
    scene.Run(4.0f);
    EXPECT_EQ(scene.pool->GetIdleCount(), 1u) << "no timer of a ragdoll that never flew";
}

/// The positions of the pieces of a critical kill 1 s after the blow, with the shared generator
/// seeded with `seed`.
std::vector<Vector2> FlyMassacre(int seed) {
    RagdollScene scene;
    // Seeded after the scene is built, so random numbers drawn during the setup cannot shift the
    // ones that decide the flight.
    Random::InitState(seed);
    Ragdoll* ragdoll = scene.pool->Get();
    ragdoll->Activate({1.0f, 0.5f}, *scene.figure, 0, true);
    scene.Run(1.0f);
    std::vector<Vector2> positions;
    // Copies the positions out, because the scene and its bodies are gone once the function
    // returns.
    for (const Rigidbody2D* body : ragdoll->ragdollBones) positions.push_back(body->GetPosition());
    return positions;
}

TEST(RagdollDeterminismTest, ACriticalKillFliesTheSameWayForTheSameSeed) {
    const std::vector<Vector2> first = FlyMassacre(11);
    EXPECT_EQ(FlyMassacre(11), first);
    // A different seed has to give another flight; otherwise equal results above could simply mean
    // that nothing is random.
    EXPECT_NE(FlyMassacre(12), first);
}

TEST_F(RagdollTest, ThePoolReusesTheLastReturnedSkipsDestroyedOnesAndNeverStacksOneTwice) {
    Ragdoll* a = scene.pool->Get();
    Ragdoll* b = scene.pool->Get();
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetTransform().GetParent(), scene.holder);
    scene.pool->Destroy(a);
    // Returning the same ragdoll again, or a null one, is ignored. If it were stacked twice, two
    // later kills would share one ragdoll.
    scene.pool->Destroy(a);
    scene.pool->Destroy(nullptr);
    EXPECT_EQ(scene.pool->GetIdleCount(), 1u);
    scene.pool->Destroy(b);
    // The pool works as a stack: a went in before b, so b comes out first.
    EXPECT_EQ(scene.pool->Get(), b);
    EXPECT_EQ(scene.pool->Get(), a);
    EXPECT_NE(scene.pool->Get(), a) << "a ragdoll in use is never handed out twice";

    scene.pool->Destroy(a);
    // Destroys the object behind the pool's back while it lies there as a spare. After one frame
    // the pool must no longer count it, and Get must make a new one.
    Destroy(a->GetSceneObject());
    scene.Run(Frame);
    EXPECT_EQ(scene.pool->GetIdleCount(), 0u);
    Ragdoll* fresh = scene.pool->Get();
    ASSERT_NE(fresh, nullptr);
    // b was handed out above and never returned, so it must not come back here.
    EXPECT_NE(fresh, b);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
