/*
 * Plays sequences built from linear float tweens and checks the values and callbacks they produce.
 * Each test lays out a timeline on the fixture's manager, moves time on by hand with Step or
 * Update, or ends the sequence directly, then compares the floats or the words collected by Say.
 * Because callbacks append to one shared list, that list records their order as well as their
 * number.
 */
#include "engine/Tween/Sequence.h"
#include "engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

class SequenceTests : public ::testing::Test {
protected:
    // The accessors hold the float by reference, so it must outlive the last step that moves it.
    // The linear ease makes each expected value simply the elapsed share of the duration.
    Tween Move(float& value, float end, float duration) {
        return tweens.ToFloat([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Gives scaled and unscaled time the same step; tests that need them to differ call Update
    // directly.
    void Step(float seconds) { tweens.Update(seconds, seconds); }
    // Captures the word by value, because the parameter is gone by the time the callback runs.
    std::function<void()> Say(std::string word) {
        return [this, word] { said.push_back(word); };
    }

    TweenManager tweens;
    std::vector<std::string> said;
};

TEST_F(SequenceTests, AppendPlaysOneAfterTheOtherAndJoinPlaysTogether) {
    float a = 0, b = 0, c = 0;
    Sequence s = tweens.CreateSequence();
    // The timeline: a runs from 0 to 1 s, b joins at a's start and ends at 0.5 s, and c runs from
    // 1 to 2 s.
    s.Append(Move(a, 1, 1.0f)).Join(Move(b, 2, 0.5f)).Append(Move(c, 4, 1.0f));
    EXPECT_FLOAT_EQ(s.GetDuration(), 2.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(c, 0.0f);
    // Now at 1.5 s, so c is half done at 2.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 2.0f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(c, 4.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 0) << "the inner tweens die with their sequence";
}

TEST_F(SequenceTests, InsertPlacesATweenAtATimeAndTheDurationCoversIt) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    // The inserted tween runs from 0.5 to 1.5 s and so outlasts the appended one, which ends at 1
    // s. At 0.75 s it has run for a quarter of its second.
    s.Append(Move(a, 1, 1.0f)).Insert(0.5f, Move(b, 1, 1.0f));
    EXPECT_FLOAT_EQ(s.GetDuration(), 1.5f);
    Step(0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(SequenceTests, AJoinedTweenWithADelayStartsLater) {
    float a = 0, b = 0;
    Sequence s = tweens.CreateSequence();
    // The delay counts towards the length: 0.5 s of waiting plus 0.5 s of motion outlast the 0.4 s
    // of a. The relative move by 0 keeps whatever start value it reads.
    s.Append(Move(a, 1, 0.4f)).Join(Move(b, 0, 0.5f).SetDelay(0.5f).SetRelative());
    EXPECT_FLOAT_EQ(s.GetDuration(), 1.0f);
    // Changed after the sequence is built but before b's delay ends. A start value read too early
    // would bring b back to 0.
    b = 5;
    Step(0.6f);
    EXPECT_FLOAT_EQ(b, 5.0f);
}

TEST_F(SequenceTests, CallbacksAndIntervalsRunInTimeOrder) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Say("start"))
        .Append(Move(a, 1, 1.0f).OnComplete(Say("moved")))
        .AppendInterval(0.5f)
        .AppendCallback(Say("end"))
        .InsertCallback(0.5f, Say("half"))
        .OnComplete(Say("done"));
    EXPECT_FLOAT_EQ(s.GetDuration(), 1.5f);
    // A step of no length still runs what sits at time 0.
    Step(0.0f);
    EXPECT_EQ(said, (std::vector<std::string>{"start"}));
    Step(1.2f);
    EXPECT_EQ(said, (std::vector<std::string>{"start", "half", "moved"}));
    // Reaches 1.5 s exactly, where the last callback runs before the sequence's own completion
    // hook.
    Step(0.3f);
    EXPECT_EQ(said, (std::vector<std::string>{"start", "half", "moved", "end", "done"}));
}

TEST_F(SequenceTests, CompletingASequenceRunsEveryInnerCallbackInOrder) {
    float a = 0, b = 0;
    Sequence inner = tweens.CreateSequence();
    inner.AppendCallback(Say("inner start")).Append(Move(b, 3, 1.0f)).AppendCallback(Say("inner end"));
    Sequence s = tweens.CreateSequence();
    // On the outer timeline a fills the first second and the inner sequence the next. "half" is
    // added last but sits at 0.5 s, so it must run before "a".
    s.AppendCallback(Say("outer start"))
        .Append(Move(a, 2, 1.0f).OnComplete(Say("a")))
        .Append(inner)
        .InsertCallback(0.5f, Say("half"))
        .OnComplete(Say("done"));
    s.Pause();
    // No step has run and the sequence is paused, so this one call has to play the whole timeline,
    // nested callbacks included.
    s.Complete();
    EXPECT_EQ(said,
              (std::vector<std::string>{"outer start", "half", "a", "inner start", "inner end", "done"}));
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTests, ACompletionHookCanBeRemovedBeforeCompleting) {
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Say("inside")).AppendInterval(1.0f).OnComplete(Say("hook"));
    // Clears only the sequence's own hook; the callback on the timeline still runs.
    s.OnComplete(nullptr);
    s.Complete();
    EXPECT_EQ(said, (std::vector<std::string>{"inside"}));
}

TEST_F(SequenceTests, KillingASequenceWithoutCompletingRunsNoInnerCallback) {
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(1.0f).AppendCallback(Say("late")).OnKill(Say("killed"));
    Step(0.5f);
    s.Kill();
    // Would pass the 1 s mark of "late" if the sequence were still alive.
    Step(1.0f);
    EXPECT_EQ(said, (std::vector<std::string>{"killed"}));
}

TEST_F(SequenceTests, ARestartLoopReplaysTheCallbacksOfEveryPassEvenInOneStep) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Say("begin")).Append(Move(a, 1, 0.5f)).AppendCallback(Say("end"));
    s.SetLoops(3, LoopType::Restart);
    // A pass lasts 0.5 s, so this step finishes the first and goes 0.25 s into the second, leaving
    // a at half.
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f) << "the second pass starts from the start value again";
    // Covers the rest of the second pass and the whole third, and each must still run its own
    // callbacks.
    Step(5.0f);
    EXPECT_EQ(said, (std::vector<std::string>{"begin", "end", "begin", "end", "begin", "end"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceTests, AYoyoSequencePlaysBackwardsOnOddPasses) {
    float scale = 1, glow = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Move(scale, 1.05f, 0.15f)).Join(Move(glow, 1, 0.15f));
    s.SetLoops(4, LoopType::Yoyo);
    // Passing true counts the loops: four passes of 0.15 s.
    EXPECT_NEAR(s.GetDuration(true), 0.6f, 1e-6f);
    Step(0.15f);
    EXPECT_FLOAT_EQ(glow, 1.0f);
    // Halfway through the second pass, which runs from 1 back to 0.
    Step(0.075f);
    EXPECT_FLOAT_EQ(glow, 0.5f);
    // Time is now 0.725 s, past the end at 0.6 s. An even number of passes finishes back at the
    // start values.
    Step(0.5f);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_FLOAT_EQ(glow, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTests, AnEaseOnTheSequenceShapesItsWholeTimeline) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Move(a, 1, 1.0f));
    s.SetEase(Ease::InQuad);
    // The sequence's ease maps half its time to a quarter of its timeline, and the linear inner
    // tween then gives 0.25.
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTests, AnUnscaledPausedSequencePlaysOnlyWhenToldAndIgnoresTheTimeScale) {
    float a = 0;
    Sequence s = tweens.CreateSequence();
    s.Append(Move(a, 1, 1.0f)).SetUpdate(true).Pause();
    // The scaled step is 0 here and below, so only the unscaled step could move the value, and the
    // pause holds that back.
    tweens.Update(0.0f, 0.5f);
    EXPECT_EQ(a, 0.0f);
    s.Play();
    tweens.Update(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTests, ATweenCannotJoinASecondSequence) {
    float a = 0;
    Tween t = Move(a, 1, 1.0f);
    Sequence first = tweens.CreateSequence();
    Sequence second = tweens.CreateSequence();
    first.Append(t);
    // The tween already belongs to the first sequence, so the second ignores it and stays empty.
    second.Append(t);
    EXPECT_FLOAT_EQ(second.GetDuration(), 0.0f);
}

}  // namespace
}  // namespace Mirefold::Engine
