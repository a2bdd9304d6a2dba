/*
 * Exercises a TweenManager on its own, with time passed to Update by hand as a scaled and an
 * unscaled step. Tweens read and write test variables through a getter and a setter, and the
 * returned handles are used to configure, pause, complete or kill them. The tests cover timing,
 * loops, callbacks, the lifetime of handles and linked objects, and then shakes and paths. Shakes
 * draw on the global Random, so their helper seeds it before each run.
 */
#include "engine/Core/Random.h"
#include "engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

// A value with a setter that counts its writes, so tests can tell "untouched" from "unchanged".
struct Box {
    float value = 0.0f;
    int writes = 0;
};

// Uses a linear ease so that expected values follow directly from elapsed time. The box is held by
// reference and must outlive every step that can still reach it.
Tween FloatTo(TweenManager& tweens, Box& box, float end, float duration) {
    return tweens
        .ToFloat([&box] { return box.value; },
                 [&box](float v) {
                     box.value = v;
                     ++box.writes;
                 },
                 end, duration)
        .SetEase(Ease::Linear);
}

void Step(TweenManager& tweens, float seconds, int frames) {
    for (int i = 0; i < frames; ++i) tweens.Update(seconds, seconds);
}

TEST(TweenManagerTests, AFloatTweenRunsFromItsStartToItsEndOverItsDuration) {
    TweenManager tweens;
    Box box{2.0f};
    bool completed = false;
    Tween tween = FloatTo(tweens, box, 10.0f, 1.0f).OnComplete([&] { completed = true; });
    // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(box.value, 4.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.value, 8.0f);
    EXPECT_FALSE(completed);
    // Brings the time to 1.25 s; the value stops at the end instead of running past it.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST(TweenManagerTests, TheDefaultEaseIsOutQuad) {
    TweenManager tweens;
    Box box;
    tweens.ToFloat([&] { return box.value; }, [&](float v) { box.value = v; }, 1.0f, 1.0f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.value, 0.75f);
}

TEST(TweenManagerTests, TheStartValueIsReadWhenTheDelayEnds) {
    TweenManager tweens;
    Box box;
    FloatTo(tweens, box, 10.0f, 1.0f).SetDelay(0.5f);
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(box.writes, 0);
    box.value = 6.0f;  // moved by something else during the delay
    tweens.Update(0.25f, 0.25f);
    // Halfway from the late start value 6 to 10 is 8; a start read at creation would have given 5.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.value, 8.0f);
}

TEST(TweenManagerTests, LoopsRepeatFromTheStartOrBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each 0.5 s step
    };
    // At the end of a pass the value shown is that pass's end, 10, and not the start of the next.
    // Incremental starts its second pass from there and climbs to 20, while Yoyo returns to 0.
    const Case cases[] = {
        {LoopType::Restart, 2, {5.0f, 10.0f, 5.0f, 10.0f}},
        {LoopType::Yoyo, 2, {5.0f, 10.0f, 5.0f, 0.0f}},
        {LoopType::Incremental, 2, {5.0f, 10.0f, 15.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        TweenManager tweens;
        Box box;
        Tween tween = FloatTo(tweens, box, 10.0f, 1.0f).SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            tweens.Update(0.5f, 0.5f);
            seen.push_back(box.value);
        }
        // Exact comparison works because the steps and all expected values are exact in binary
        // floating point.
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
        EXPECT_FALSE(tween.IsActive()) << "two passes of one second are over after two seconds";
    }
}

TEST(TweenManagerTests, AnEndlessYoyoKeepsGoingAndCountsItsPasses) {
    TweenManager tweens;
    Box box;
    int passes = 0;
    Tween tween =
        FloatTo(tweens, box, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++passes; });
    // 0.125 is exact in binary, so the summed time meets each pass boundary without drift.
    Step(tweens, 0.125f, 20);  // 2.5 s: five passes
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(passes, 5);
    EXPECT_NEAR(box.value, 1.0f, 1e-4f) << "an odd number of passes ends at the far end";
    tweens.Update(3.0f, 3.0f);  // six passes in one step
    // The hook runs once per pass even when one step spans several: 5 + 3.0 / 0.5 = 11.
    EXPECT_EQ(passes, 11);
}

TEST(TweenManagerTests, ARelativeTweenMovesByItsValue) {
    TweenManager tweens;
    Box box{3.0f};
    FloatTo(tweens, box, 12.0f, 1.0f).SetRelative();
    // Here 12 is a distance and not a target, so the box ends at 3 + 12 = 15.
    tweens.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(box.value, 15.0f);
}

TEST(TweenManagerTests, AnUnscaledTweenIgnoresTheTimeScale) {
    TweenManager tweens;
    Box scaled, unscaled;
    FloatTo(tweens, scaled, 1.0f, 1.0f);
    FloatTo(tweens, unscaled, 1.0f, 1.0f).SetUpdate(true);
    tweens.Update(0.0f, 0.5f);  // time scale 0
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
}

TEST(TweenManagerTests, KillingLeavesTheValueWhereItIsAndCompletingJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        TweenManager tweens;
        Box box;
        std::vector<std::string> calls;
        Tween tween =
            FloatTo(tweens, box, 10.0f, 1.0f).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
                calls.push_back("kill");
            });
        tweens.Update(0.3f, 0.3f);
        // With true, the kill first writes the end value and runs OnComplete, then OnKill. With
        // false it runs only OnKill and leaves the 3 reached after 0.3 s.
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        if (complete) {
            EXPECT_FLOAT_EQ(box.value, 10.0f);
            EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
        } else {
            EXPECT_FLOAT_EQ(box.value, 3.0f);
            EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
        }
        tweens.Update(1.0f, 1.0f);
        EXPECT_EQ(calls.size(), complete ? 2u : 1u) << "a dead tween runs nothing more";
    }
}

TEST(TweenManagerTests, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    TweenManager tweens;
    Box box{4.0f};
    // Completing skips the 5 s delay but not the reading of the start value, which the relative
    // move needs: 4 + 2 = 6. Without that read the result would not include the 4.
    FloatTo(tweens, box, 2.0f, 1.0f).SetRelative().SetDelay(5.0f).Complete();
    EXPECT_FLOAT_EQ(box.value, 6.0f);
}

TEST(TweenManagerTests, APausedTweenWaitsUntilItPlaysAgain) {
    TweenManager tweens;
    Box box;
    Tween tween = FloatTo(tweens, box, 1.0f, 1.0f).Pause();
    EXPECT_FALSE(tween.IsPlaying());
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(box.writes, 0);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    // Time spent paused does not count, so only this half second shows in the value.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
}

TEST(TweenManagerTests, AStaleHandleIsDetectedEvenWhenItsSlotIsReused) {
    TweenManager tweens;
    Box a, b;
    Tween old = FloatTo(tweens, a, 1.0f, 1.0f);
    old.Kill();
    Tween reused = FloatTo(tweens, b, 1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(reused.IsActive());
    old.Kill();  // must not touch the new tween
    // If the old handle reached the new tween, this delay would hold it back and b would still be
    // 0 after the step below.
    old.SetDelay(10.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST(TweenManagerTests, ATweenTiedToADeadObjectStopsBeforeTouchingIt) {
    TweenManager tweens;
    auto owner = std::make_shared<Box>();
    bool alive = true;
    bool killed = false;
    // The accessors capture a raw pointer because a captured shared_ptr would keep the box alive,
    // and the link would then never see its owner die.
    Box* raw = owner.get();
    Tween byOwner =
        tweens.ToFloat([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f, 1.0f)
            .SetLink(std::weak_ptr<const void>(owner));
    Box other;
    Tween byPredicate =
        FloatTo(tweens, other, 1.0f, 1.0f).SetLink([&] { return alive; }).OnKill([&] { killed = true; });
    tweens.Update(0.1f, 0.1f);
    owner.reset();  // ASan reports any later write through `raw`
    alive = false;
    tweens.Update(0.1f, 0.1f);
    EXPECT_FALSE(byOwner.IsActive());
    EXPECT_FALSE(byPredicate.IsActive());
    EXPECT_TRUE(killed);
    // The single write comes from the first update. In the second the predicate is asked before
    // the setter, so nothing more is written.
    EXPECT_EQ(other.writes, 1);
}

TEST(TweenManagerTests, KillTargetRemovesEveryTweenOfThatTargetOnly) {
    TweenManager tweens;
    Box a, b, c;
    // Targets are told apart by address alone; the values of these ints play no part.
    int target = 0, otherTarget = 0;
    FloatTo(tweens, a, 1.0f, 1.0f).SetTarget(&target);
    FloatTo(tweens, b, 1.0f, 1.0f).SetTarget(&target);
    Tween kept = FloatTo(tweens, c, 1.0f, 1.0f).SetTarget(&otherTarget);
    // Returns how many tweens it killed.
    EXPECT_EQ(tweens.KillTarget(&target), 2);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 1);
}

TEST(TweenManagerTests, ADelayedCallRunsOnceAfterItsDelay) {
    TweenManager tweens;
    int calls = 0;
    // The last argument puts the call on unscaled time, which is why it fires below although every
    // scaled step is 0.
    tweens.DelayedCall(
        0.5f, [&] { ++calls; }, true);
    tweens.Update(0.0f, 0.3f);
    EXPECT_EQ(calls, 0);
    tweens.Update(0.0f, 0.3f);
    EXPECT_EQ(calls, 1);
    tweens.Update(0.0f, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(TweenManagerTests, ATweenMadeInACallbackStepsFromTheNextUpdate) {
    TweenManager tweens;
    Box box;
    tweens.DelayedCall(0.1f, [&] { FloatTo(tweens, box, 1.0f, 1.0f); });
    // The call is due at 0.1 s, but the 0.4 s left in this step are not handed on to the tween it
    // creates.
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(box.writes, 0);
    tweens.Update(0.5f, 0.5f);
    // Half of the one-second tween: only the second update counts.
    EXPECT_FLOAT_EQ(box.value, 0.5f);
}

TEST(TweenManagerTests, ATweenStartedByACompletionHookInTheFreedSlotLivesOn) {
    // A hook that kills its own tween and starts the next one (a fade chained to a fade) gets the
    // freed slot back; finishing the first tween must not take the second with it.
    for (bool byUpdate : {false, true}) {
        TweenManager tweens;
        Box first;
        Box second;
        Tween next;
        Tween tween = FloatTo(tweens, first, 1.0f, 0.5f);
        // The hook captures its own tween's handle by reference, so it can kill that tween while
        // its completion is still in progress.
        tween.OnComplete([&] {
            tween.Kill();
            next = FloatTo(tweens, second, 1.0f, 1.0f);
        });
        // Completion is reached by two routes, a step past the 0.5 s duration and a direct call,
        // and both must cope with a slot that changes hands during the hook.
        if (byUpdate) {
            tweens.Update(0.6f, 0.6f);
        } else {
            tween.Complete();
        }
        ASSERT_TRUE(next.IsActive()) << (byUpdate ? "completed by the update" : "completed at once");
        // Together these steps give the second tween 0.75 s of its second, so it must have moved
        // and still be running.
        tweens.Update(0.5f, 0.5f);
        tweens.Update(0.25f, 0.25f);
        EXPECT_GT(second.value, 0.0f);
        EXPECT_TRUE(next.IsActive());
    }
}

TEST(TweenManagerTests, VectorAndColourTweensMoveEveryChannel) {
    TweenManager tweens;
    Vector3 position{1, 2, 3};
    Color color{0, 0, 0, 0};
    tweens.ToVector3([&] { return position; }, [&](Vector3 v) { position = v; }, {3, 4, 5}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.ToColor([&] { return color; }, [&](Color c) { color = c; }, {1, 0.5f, 0.25f, 1}, 1.0f)
        .SetEase(Ease::Linear);
    // Halfway, each channel should hold the mean of its own start and end, so a skipped or swapped
    // channel shows up.
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(position, Vector3(2, 3, 4));
    EXPECT_EQ(color, Color(0.5f, 0.25f, 0.125f, 0.5f));
}

// Shakes

struct ShakeRun {
    // The position after each update, including those after the shake is over.
    std::vector<Vector3> values;
};

// Plays one shake around a rest position of (10, 20, 0) and records it. Seeding comes before the
// shake is created, so all its random numbers depend on the seed alone and not on earlier tests.
ShakeRun RunShake(const ShakeSettings& settings, float duration, std::int32_t seed) {
    Random::InitState(seed);
    TweenManager tweens;
    Vector3 position{10, 20, 0};
    ShakeRun run;
    tweens.Shake([&] { return position; }, [&](Vector3 v) { position = v; }, duration, settings);
    // The duration takes 30 steps; the extra 10 make sure the shake has ended, so the last sample
    // is the resting value whatever the rounding.
    for (int i = 0; i < 40; ++i) {
        tweens.Update(duration / 30.0f, duration / 30.0f);
        run.values.push_back(position);
    }
    return run;
}

TEST(TweenManagerTests, AShakeEndsExactlyAtRestAndStaysWithinItsStrength) {
    ShakeSettings settings;
    settings.strength = {50, 0, 0};
    settings.vibrato = 50;
    settings.randomness = 90;
    for (bool fadeOut : {true, false}) {
        settings.fadeOut = fadeOut;
        ShakeRun run = RunShake(settings, 0.25f, 7);
        // Must hold without fading too, where the strength does not die away before the end.
        EXPECT_EQ(run.values.back(), Vector3(10, 20, 0));
        float largest = 0.0f;
        for (Vector3 v : run.values) {
            EXPECT_LE(std::abs(v.x - 10.0f), 50.0f + 1e-3f);
            EXPECT_FLOAT_EQ(v.y, 20.0f) << "no strength on y";
            largest = std::max(largest, std::abs(v.x - 10.0f));
        }
        // Guards against a shake that never moves, which would pass all the limits above.
        EXPECT_GT(largest, 5.0f) << "it does shake";
    }
}

TEST(TweenManagerTests, AShakeIsTheSameForTheSameSeedAndSnapsWhenAsked) {
    ShakeSettings settings;
    settings.strength = {3, 3, 30};
    settings.snapping = true;
    ShakeRun first = RunShake(settings, 0.5f, 11);
    ShakeRun second = RunShake(settings, 0.5f, 11);
    EXPECT_EQ(first.values, second.values);
    for (Vector3 v : first.values) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.z, std::round(v.z));
    }
    // Shows that the seed matters; without this, a shake that used no randomness would pass as
    // well.
    EXPECT_NE(first.values, RunShake(settings, 0.5f, 12).values);
}

// Paths

TEST(TweenManagerTests, APathCoversEqualDistancesInEqualTimes) {
    TweenManager tweens;
    Vector3 position{0, 0, 0};
    // A slow start and a fast middle in parameter space: only an arc-length table evens it out.
    std::vector<BezierSegment> path = {
        {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}},
        {{100, 180, 0}, {20, 200, 0}, {0, 200, 0}},
    };
    // No ease is set, yet equal times must give equal distances, so a path must not pick up the
    // OutQuad that ToFloat uses by default.
    Tween tween = tweens.Path([&] { return position; }, [&](Vector3 v) { position = v; }, path, 2.0f, 40);
    std::vector<Vector3> samples{position};
    // 32 steps of 0.0625 s add up to exactly 2 s, so the last one lands on the end, the third
    // point of the last segment.
    for (int i = 0; i < 32; ++i) {
        tweens.Update(0.0625f, 0.0625f);
        samples.push_back(position);
    }
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(position, Vector3(0, 200, 0));
    // The first step is the yardstick: each later one may differ from it by at most 2 percent.
    float first = Vector3::Distance(samples[0], samples[1]);
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(samples[i], samples[i + 1]), first, first * 0.02f) << "step " << i;
    }
}

TEST(TweenManagerTests, ASpeedBasedPathTakesItsLengthOverItsSpeed) {
    TweenManager tweens;
    Vector3 position{-300, 100, 0};
    // The projectile's flight: two segments through a turning point, on unscaled time.
    std::vector<BezierSegment> path = {
        {{-50, 100, 0}, {200, 69.375f, 0}, {200, 38.75f, 0}},
        {{200, 19.375f, 0}, {100, 0, 0}, {0, 0, 0}},
    };
    // Once the tween is speed based, the 2750 is read as units per second instead of a duration.
    Tween tween = tweens.Path([&] { return position; }, [&](Vector3 v) { position = v; }, path, 2750.0f, 10)
                      .SetSpeedBased()
                      .SetUpdate(true);
    float length = 0.0f;
    Vector3 last = position;
    float duration = 0.0f;
    // The cap keeps a tween that never finishes from hanging the test.
    for (int i = 0; i < 1000 && tween.IsActive(); ++i) {
        // Read after the first update, when the tween has started and its length over its speed is
        // settled. Waiting longer would risk asking a finished tween.
        if (i == 1) duration = tween.GetDuration();
        tweens.Update(0.0f, 0.001f);
        length += Vector3::Distance(last, position);
        last = position;
    }
    EXPECT_EQ(position, Vector3(0, 0, 0));
    EXPECT_FALSE(tween.IsActive());
    // Distance travelled must equal speed times duration. The sum of short straight steps falls
    // slightly below the curve's true length, hence the tolerance.
    EXPECT_NEAR(length, 2750.0f * duration, 2.0f);
    // Rules out the case where length and duration are both 0, which would satisfy the check
    // above.
    EXPECT_GT(length, 700.0f);
}

}  // namespace
}  // namespace Mirefold::Engine

namespace Mirefold::Engine {
namespace {

TEST(TweenManagerTests, BrokenTimesReadAsNone) {
    TweenManager tweens;
    Box box;
    FloatTo(tweens, box, 1.0f, NAN).SetDelay(INFINITY);
    // The step is broken too, and counts as 0. A tween whose duration and delay both read as 0
    // still finishes on it.
    tweens.Update(NAN, INFINITY);
    EXPECT_FLOAT_EQ(box.value, 1.0f) << "an instant tween with no delay, on the first finite step";
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

}  // namespace
}  // namespace Mirefold::Engine
