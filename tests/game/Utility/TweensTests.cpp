/*
 * Drives the tween helpers with hand-fed time and checks what they leave on scene objects, labels
 * and sprites. The fixture owns an engine and borrows its current tween manager, so animations
 * advance only when a test calls Update, directly or through Step. Chain tests queue short tweens
 * that write their names to a shared log, and the order of that log is what they compare. The
 * other fixture tests sample positions, scales and alphas at chosen moments, while the projectile
 * path is also checked as plain geometry without an engine.
 */
#include "Utility/Tweens.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TextLabel.h"
#include "engine/Scene/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Utilities {
namespace {

using namespace Mirefold::Engine;
using Chain = Tweens::TweenChain;

class TweensTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine must stay above the reference that is
    // fetched from TweenSystem.
    Mirefold::Engine::Engine engine;
    TweenManager& tweens = TweenSystem::Current();

    // Feeds the same delta as game time and as real time; tests that need the two to differ call
    // Update themselves.
    void Step(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) tweens.Update(seconds, seconds);
    }
    /// A value tween from 0 to 1 that logs its end.
    Tween Logged(std::string name, float duration) {
        // Both lambdas share ownership of the float, so it outlives this function for as long as
        // the tween keeps them.
        auto value = std::make_shared<float>(0.0f);
        return tweens.ToFloat([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration)
            .OnComplete([this, name] { said.push_back(name); });
    }

    std::vector<std::string> said;
};

TEST_F(TweensTest, AChainPlaysItsAnimationsOneAfterTheOtherAndCompletesOnceAfterTheLast) {
    int completions = 0;
    Chain chain([&] {
        ++completions;
        said.push_back("done");
    });
    chain.AddAndPlay(Logged("a", 0.5f));
    chain.AddAndPlay(Logged("b", 0.5f));
    chain.AddAndPlay(Logged("c", 0.5f));
    EXPECT_TRUE(chain.IsRunning());

    // The tweens nominally end at 0.5, 1.0 and 1.5 s and the checks fall at 0.6, 1.1 and 1.7 s, so
    // rounding in the summed steps cannot move an end across a check.
    Step(0.1f, 6);  // 0.6 s: only the first has played
    EXPECT_EQ(said, (std::vector<std::string>{"a"}));
    Step(0.1f, 5);
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    Step(0.1f, 6);
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c", "done"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(chain.IsRunning());

    // Drained, it starts again at once and completes again.
    chain.AddAndPlay(Logged("d", 0.2f));
    Step(0.1f, 3);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweensTest, CompletingAChainFinishesEveryQueuedAnimationInOrderAndCompletesOnce) {
    int completions = 0;
    Chain chain([&] {
        ++completions;
        said.push_back("done");
    });
    chain.AddAndPlay(Logged("a", 1.0f));
    chain.AddAndPlay(Logged("b", 1.0f));
    // Leaves the first tween a tenth played and the second still waiting, so Complete has to
    // finish both kinds.
    Step(0.1f);
    chain.Complete();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "done"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(chain.IsRunning());
    Step(1.0f, 3);  // nothing left to end later
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST_F(TweensTest, AChainIgnoresTheGameTimeScale) {
    Chain chain;
    chain.AddAndPlay(Logged("a", 0.5f));
    tweens.Update(0.0f, 0.6f);  // paused game, real time goes on
    EXPECT_EQ(said, (std::vector<std::string>{"a"}));
}

TEST_F(TweensTest, AChainThatIsDestroyedKillsWhatItStillHolds) {
    {
        Chain chain([&] { said.push_back("done"); });
        chain.AddAndPlay(Logged("a", 0.5f));
        chain.AddAndPlay(Logged("b", 0.5f));
        Step(0.1f);
    }
    EXPECT_EQ(tweens.GetActiveCount(), 0);
    // Two seconds outlast both tweens. The empty log shows that destruction kills without
    // completing: neither the tweens' callbacks nor the chain's own one runs.
    Step(1.0f, 2);
    EXPECT_TRUE(said.empty());
}

TEST_F(TweensTest, ASequenceKilledFromOutsideStillLetsTheChainGoOn) {
    int completions = 0;
    Chain chain([&] { ++completions; });
    chain.AddAndPlay(Logged("a", 0.5f));
    chain.AddAndPlay(Logged("b", 0.5f));
    // Nothing has been stepped yet, so the chain must treat the kill itself as an end, and it
    // reports one completion for the two queued tweens.
    tweens.KillAll();
    EXPECT_FALSE(chain.IsRunning());
    EXPECT_EQ(completions, 1);
}

class FloatingTextTest : public TweensTest {
protected:
    // The label is added to this object, so the object has to be declared first.
    SceneObject& object = SceneObject::Create("Damage");
    TextLabel& label = object.AddComponent<TextLabel>("120");
};

TEST_F(FloatingTextTest, DoubleSpeedHalvesEveryDurationAndDelay) {
    // Starting hidden and nearly transparent makes the later checks prove that the animation
    // itself shows the object and resets its alpha.
    object.SetActive(false);
    label.color.a = 0.3f;
    Sequence fast = Tweens::FloatingText(label, 1.0f, 2.0f, 2.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(fast.GetDuration(), 0.5f);

    // A tiny step triggers the start while the scale has barely left 3, hence the wide tolerance
    // on it.
    Step(0.0001f);  // it starts: popped, opaque, shown
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 3.0f, 0.01f);
    EXPECT_NEAR(label.color.a, 1.0f, 1e-4f);

    // Taking the tiny step off again lands the total on 0.15 s, where the scale is still shrinking
    // towards 0.9.
    Step(0.15f - 0.0001f);  // rise over at 0.15 s
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().y, 1.0f, 1e-4f);
    EXPECT_GT(object.GetTransform().GetLocalScale().x, 0.9f);
    Step(0.05f);  // scale phase over at 0.2 s
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 0.9f, 1e-4f);
    Step(0.05f);  // the fade waits until 0.25 s
    EXPECT_NEAR(label.color.a, 1.0f, 1e-4f);
    // Brings the total to 0.5 s, the whole duration, so the fade has run from 0.25 s to the end.
    Step(0.25f);
    EXPECT_NEAR(label.color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(fast.IsActive());
}

TEST_F(FloatingTextTest, TheRandomFactorSlowsItDownToAtMostAFifth) {
    const float normal = Tweens::FloatingText(label, 1.0f, 1.0f, 1.0f, false, 1.0f).GetDuration();
    const float slowest = Tweens::FloatingText(label, 1.0f, 1.0f, 1.0f, false, 0.8f).GetDuration();
    // Without the last argument the factor is drawn by the function. The length is the normal one
    // divided by the factor, 1 / 0.8 = 1.25 s at the slowest, so only bounds can be checked.
    const float drawn = Tweens::FloatingText(label, 1.0f, 1.0f, 1.0f, true).GetDuration();
    EXPECT_FLOAT_EQ(normal, 1.0f);
    EXPECT_FLOAT_EQ(slowest, 1.25f);
    EXPECT_GE(drawn, normal - 1e-5f);
    EXPECT_LE(drawn, slowest + 1e-5f);
}

TEST_F(FloatingTextTest, AShakenNumberEndsWhereItWouldHaveWithoutTheShake) {
    // A start away from zero tells a return to the starting x apart from a return to the origin.
    object.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    Tweens::FloatingText(label, 1.0f, 1.0f, 1.0f, true, 1.0f);
    // 1.5 s in total, well past the 1 s animation.
    Step(0.05f, 30);
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().GetLocalRotation(), 0.0f, 1e-3f);
}

TEST_F(FloatingTextTest, ADestroyedLabelStopsItsAnimation) {
    Sequence s = Tweens::FloatingText(label, 1.0f, 1.0f, 1.0f, false, 1.0f);
    Step(0.1f);
    Destroy(&object);
    // Gives the manager an update in which to drop the tween; at 0.2 s of 1 s it cannot have ended
    // by itself.
    Step(0.1f);
    EXPECT_FALSE(s.IsActive());
}

TEST(ProjectileTween, AnEffectStartingBehindTheOriginTurnsAtAPointCloseToIt) {
    const auto path = Tweens::ProjectilePath(1, {-300.0f, 100.0f, 0.0f});
    ASSERT_EQ(path.size(), 2u);
    // Not far: dx = 200, k = 0.6125, wy = 100 × (1 − k).
    const Vector3 w = path[0].end;
    EXPECT_NEAR(w.x, 200.0f, 1e-4f);
    EXPECT_NEAR(w.y, 38.75f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-6f);
    // The turn lies 200 − (−300) = 500 to the right of the start, and the control point sits
    // halfway, at −50.
    EXPECT_NEAR(path[0].control1.x, -300.0f + 500.0f * 0.5f, 1e-4f);
    // Halfway in height between the turn and the start: 38.75 + 30.625 = 69.375.
    EXPECT_NEAR(path[0].control2.y, 38.75f - (38.75f - 100.0f) * 0.5f, 1e-4f);
    EXPECT_NEAR(path[1].control2.x, 100.0f, 1e-4f);
    EXPECT_EQ(path[1].end, (Vector3{0.0f, 0.0f, 0.0f}));
}

TEST(ProjectileTween, AnEffectStartingBeyondTheOriginTurnsFartherOut) {
    // Far on the left: dx = −200 + −1000, k = 0.8, wy = 50 × 0.8.
    const Vector3 w = Tweens::ProjectilePath(-1, {-1000.0f, 50.0f, 0.0f})[0].end;
    // The tolerance is looser because neighbouring floats near 1200 are already about 1e-4 apart.
    EXPECT_NEAR(w.x, -1200.0f, 1e-3f);
    EXPECT_NEAR(w.y, 40.0f, 1e-4f);
}

TEST_F(TweensTest, AProjectileFliesToItsParentsOriginAtItsSpeedOnRealTime) {
    SceneObject& parent = SceneObject::Create("Hud");
    // Moves the parent off the world origin, so that arriving at local zero differs from arriving
    // at world zero.
    parent.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    SceneObject& effect = parent.CreateChild("Effect");
    effect.GetTransform().SetLocalPosition({-300.0f, 100.0f, 0.0f});
    Tween flight = Tweens::ProjectileTween(1, effect);
    tweens.Update(0.0f, 0.01f);
    const float seconds = flight.GetDuration();
    // A little longer than the straight lines to the turning point and on to the origin.
    EXPECT_GT(seconds, 707.0f / 2750.0f);
    // From the same start as in the path test, the straight lines measure about 503.7 + 203.7 =
    // 707.4 units, flown at 2750 units per second; the curve may add up to 800.
    EXPECT_LT(seconds, 800.0f / 2750.0f);
    // The cap of 100 rounds, 2 s of real time, ends the loop even if the flight never does.
    for (int i = 0; i < 100 && flight.IsActive(); ++i) tweens.Update(0.0f, 0.02f);
    EXPECT_FALSE(flight.IsActive());
    EXPECT_NEAR(effect.GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(effect.GetTransform().GetLocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(TweensTest, GlowAndScalePulsesTwiceAndEndsAtRest) {
    SceneObject& button = SceneObject::Create("Button");
    SceneObject& glowObject = button.CreateChild("Glow");
    glowObject.SetActive(false);
    auto& glow = glowObject.AddComponent<SpriteRenderer>();
    Sequence s = Tweens::GlowAndScale(button, glow);
    EXPECT_NEAR(s.GetDuration(), 0.6f, 1e-5f);
    // The first peak. Two pulses, each 0.15 s up and 0.15 s down, make up the 0.6 s.
    Step(0.15f);
    EXPECT_TRUE(glowObject.IsActiveSelf());
    EXPECT_NEAR(button.GetTransform().GetLocalScale().x, 1.05f, 1e-4f);
    EXPECT_NEAR(glow.color.a, 1.0f, 1e-4f);
    Step(0.15f, 3);
    EXPECT_NEAR(button.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(glow.color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweensTest, GlowAndFadeImageShowsFadesAndHides) {
    SceneObject& icon = SceneObject::Create("Icon");
    icon.SetActive(false);
    auto& image = icon.AddComponent<SpriteRenderer>();
    image.color.a = 0.0f;
    Tweens::GlowAndFadeImage(image, 0.4f);
    Step(0.0001f);
    EXPECT_TRUE(icon.IsActiveSelf());
    EXPECT_NEAR(image.color.a, 1.0f, 1e-3f);
    Step(0.2f);
    EXPECT_GT(image.color.a, 0.0f);
    // The steps add up to 0.4001 s, just past the end, so the hiding has happened too.
    Step(0.2f);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(icon.IsActiveSelf());
}

TEST_F(TweensTest, JumpHopsAndStretchesBackAndForthForever) {
    SceneObject& icon = SceneObject::Create("Icon");
    // A resting height of 5 shows that the hop is relative: the peak is 5 + 12 = 17.
    icon.GetTransform().SetLocalPosition({3.0f, 5.0f, 0.0f});
    Sequence s = Tweens::Jump(TweenTarget(icon));
    Step(0.5f);
    EXPECT_NEAR(icon.GetTransform().GetLocalPosition().y, 17.0f, 1e-3f);
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().y, 1.3f, 1e-4f);
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().x, 1.0f, 1e-6f);
    Step(0.5f);
    EXPECT_NEAR(icon.GetTransform().GetLocalPosition().y, 5.0f, 1e-3f);
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().y, 1.0f, 1e-4f);
    // Five more seconds are five full cycles of 1 s, after which a finite sequence of that length
    // would have ended.
    Step(0.5f, 10);
    EXPECT_TRUE(s.IsActive());
    EXPECT_NEAR(icon.GetTransform().GetLocalPosition().x, 3.0f, 1e-6f);
}

}  // namespace
}  // namespace Mirefold::Utilities
