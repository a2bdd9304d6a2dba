/*
 * Plays the test figure's animations through AnimationState and checks the resulting pose and
 * callbacks. A test sets or queues entries on a track, moves time with Update or SetTrackTime,
 * then usually calls ArmOffset, which applies the state to the skeleton and returns one
 * predictable angle. The fixture's callbacks append words to a shared list, so their order can be
 * compared as well as their number. The expected values rest on the figure's data: Attack lasts 1
 * s and turns the arm by 180 degrees, Run lasts 0.5 s and keeps it at 40, and Idle brings it to 20
 * at 1 s.
 */
#include "engine/Core/Log.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

class AnimationStateTests : public ::testing::Test {
protected:
    void SetUp() override {
        data = Testing::LoadFigure();
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
        // The hooks are set before any animation, so the first start is recorded too. The integer
        // value is glued to the event's name: Step with value 1 in Run becomes "Run:Step1".
        state->listeners.onEvent = [this](TrackEntry& entry, const AnimationEvent& event) {
            said.push_back(entry.GetAnimation().name + ":" + event.name + std::to_string(event.intValue));
        };
        state->listeners.onComplete = [this](TrackEntry& entry) {
            said.push_back(entry.GetAnimation().name + ":complete");
        };
        state->listeners.onStart = [this](TrackEntry& entry) {
            said.push_back(entry.GetAnimation().name + ":start");
        };
        state->listeners.onEnd = [this](TrackEntry& entry) {
            said.push_back(entry.GetAnimation().name + ":end");
        };
    }
    // The arm's rotation relative to its set-up pose after applying the state.
    float ArmOffset() {
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
        // The arm's set-up rotation is -90 degrees, so adding 90 makes the set-up pose read as 0.
        return skeleton->FindBone("arm")->rotation + 90.0f;
    }
    int Count(const std::string& word) const {
        return static_cast<int>(std::count(said.begin(), said.end(), word));
    }

    // The skeleton and the state are built from this same data, so the animations address the
    // bones and slots of the skeleton they are applied to.
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> said;
};

TEST_F(AnimationStateTests, SamplingInterpolatesBetweenKeysWithTheirCurves) {
    state->SetAnimation(0, "Attack", false);
    struct Case {
        float time;
        float arm;
        float torsoScaleX;
    };
    // Attack turns the arm at 180 degrees per second and widens the torso by 1 per second, so 0.25
    // s gives 45 and 1.25. The time 5.0 lies past the end of an animation that does not loop, and
    // the last pose holds.
    for (Case c : {Case{0.25f, 45.0f, 1.25f}, Case{0.75f, 135.0f, 1.75f}, Case{5.0f, 180.0f, 2.0f}}) {
        state->GetCurrent(0)->SetTrackTime(c.time);
        EXPECT_NEAR(ArmOffset(), c.arm, 1e-3f) << c.time;
        EXPECT_NEAR(skeleton->FindBone("torso")->scaleX, c.torsoScaleX, 1e-4f) << c.time;
    }
    // Stepped: the hip holds its lift until the next key.
    state->SetAnimation(0, "Run", true)->mixDuration = 0.0f;
    state->Update(0.0f);
    state->GetCurrent(0)->SetTrackTime(0.4f);
    // Called only to apply the state; the angle is not needed.
    ArmOffset();
    EXPECT_NEAR(skeleton->FindBone("hip")->y, 1.1f, 1e-5f);
    state->GetCurrent(0)->SetTrackTime(0.9f);  // looped: 0.4 into the second pass
    ArmOffset();
    EXPECT_NEAR(skeleton->FindBone("hip")->y, 1.1f, 1e-5f);
}

TEST_F(AnimationStateTests, AttachmentAndDrawingOrderKeysApply) {
    state->SetAnimation(0, "Attack", false);
    state->Update(0.6f);
    state->Apply(*skeleton);
    EXPECT_EQ(skeleton->FindSlot("head")->attachment->name, "helmet");
    // Entries are slot indices, first drawn first: slot 2 moves to the front of the list while 0,
    // 1 and 3 keep their order.
    EXPECT_EQ(skeleton->GetDrawOrder(), (std::vector<int>{2, 0, 1, 3}));
}

TEST_F(AnimationStateTests, ACrossFadeWeighsBothAnimationsByTheMixProgress) {
    state->SetDefaultMix(0.2f);
    state->SetAnimation(0, "Idle", true);
    state->Update(1.0f);
    EXPECT_NEAR(ArmOffset(), 20.0f, 1e-4f);
    TrackEntry* run = state->SetAnimation(0, "Run", true);
    EXPECT_FLOAT_EQ(run->mixDuration, 0.2f);
    state->Update(0.1f);
    // Idle at 1.1 s gives 18 degrees, Run gives 40: half way through the mix, 29.
    EXPECT_NEAR(ArmOffset(), 29.0f, 1e-3f);
    // Run lifts the hip by 0.04 at 0.1 s. Idle has no key for it, so the half-done mix weighs that
    // lift against the set-up height: 1.0 + 0.5 * 0.04 = 1.02.
    EXPECT_NEAR(skeleton->FindBone("hip")->y, 1.0f + 0.5f * 0.04f, 1e-5f) << "Run alone keys the hip";
    EXPECT_EQ(Count("Idle:end"), 0);
    state->Update(0.1f);
    EXPECT_NEAR(ArmOffset(), 40.0f, 1e-4f);
    EXPECT_EQ(Count("Idle:end"), 1);
    // Once the 0.2 s mix is over the old entry is let go, and its end is reported once.
    EXPECT_EQ(state->GetCurrent(0)->GetMixingFrom(), nullptr);
}

TEST_F(AnimationStateTests, APairMixOverridesTheDefaultAndZeroCutsStraightAcross) {
    state->SetDefaultMix(0.2f);
    state->SetMix("Idle", "Attack", 0.5f);
    state->SetAnimation(0, "Idle", true);
    EXPECT_FLOAT_EQ(state->SetAnimation(0, "Attack", false)->mixDuration, 0.5f);
    state->SetAnimation(0, "Idle", true);
    state->Update(1.0f);
    TrackEntry* attack = state->SetAnimation(0, "Attack", false);
    // SetAnimation has already filled in the pair's 0.5 s; writing to the returned entry before
    // the next Apply overrides it for this change alone.
    attack->mixDuration = 0.0f;
    EXPECT_NEAR(ArmOffset(), 0.0f, 1e-4f) << "nothing of Idle's 20 degrees is left";
}

TEST_F(AnimationStateTests, AQueuedAnimationStartsWhenThePreviousEnds) {
    state->SetAnimation(0, "Attack", false);
    TrackEntry* idle = state->AddAnimation(0, "Idle", true, 0.0f);
    TrackEntryHandle idleHandle = idle->GetHandle();
    // A delay of 0 means "when the previous one ends", which here resolves to Attack's full 1 s
    // because no mix has been set.
    EXPECT_FLOAT_EQ(idle->GetDelay(), 1.0f);
    state->Update(0.9f);
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Attack");
    state->Update(0.35f);
    // The step from 0.9 to 1.25 overshoots the change by 0.25 s, and Idle is given that remainder,
    // so no play time is lost. The entry is looked up by its handle, which stays meaningful even
    // after an entry is gone.
    ASSERT_EQ(state->GetCurrent(0), state->Get(idleHandle));
    EXPECT_NEAR(state->GetCurrent(0)->GetTrackTime(), 0.25f, 1e-5f);
    EXPECT_EQ(said, (std::vector<std::string>{"Attack:start", "Attack:Speed0", "Attack:Fatality0",
                                              "Attack:complete", "Idle:start", "Attack:end"}));
}

TEST_F(AnimationStateTests, AQueueDelayCountsFromTheStartOrBeforeTheEndWithTheMix) {
    state->SetAnimation(0, "Attack", false);
    EXPECT_FLOAT_EQ(state->AddAnimation(0, "Idle", true, 0.4f)->GetDelay(), 0.4f);
    state->SetDefaultMix(0.25f);
    state->SetAnimation(0, "Attack", false);
    // A delay below zero counts back from the point where the mix must begin: 1.0 - 0.25 - 0.1 =
    // 0.65. A positive one, as above, is taken as it stands from the start of the previous entry.
    EXPECT_FLOAT_EQ(state->AddAnimation(0, "Idle", true, -0.1f)->GetDelay(), 0.65f);
    state->Update(0.7f);
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Idle");
    EXPECT_NE(state->GetCurrent(0)->GetMixingFrom(), nullptr)
        << "mixing the attack out over its last quarter";
}

TEST_F(AnimationStateTests, SettingAnAnimationDropsTheQueueAndUnknownNamesAreLogged) {
    state->SetAnimation(0, "Attack", false);
    TrackEntryHandle queued = state->AddAnimation(0, "Idle", true, 0.0f)->GetHandle();
    state->SetAnimation(0, "Run", true);
    state->Update(0.0f);
    EXPECT_EQ(state->Get(queued), nullptr) << "a stale handle reads as absent";
    LogCapture log;
    // An unknown name returns null and leaves the track playing, so a caller must check the result
    // before using it.
    EXPECT_EQ(state->SetAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(log.Count("no animation 'Dance'"), 1);
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Run");
}

TEST_F(AnimationStateTests, EventsFireOncePerPassAcrossLoopsAndLargeSteps) {
    // The same stretch of play in one big step and in many small ones fires the same events.
    state->SetAnimation(0, "Run", true);
    // The two steps add up to 2.125 s, four whole passes of 0.5 s and a quarter of a fifth. Step1
    // sits at the start of a pass and so fires a fifth time, while Step2 comes later in the pass
    // and fires four times.
    state->Update(0.125f);
    state->Update(2.0f);
    std::vector<std::string> big = said;
    EXPECT_EQ(Count("Run:Step1"), 5);  // at 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(Count("Run:Step2"), 4);
    EXPECT_EQ(Count("Run:complete"), 4);

    said.clear();
    state->SetAnimation(0, "Run", true);
    // 68 steps of 1/32 s make exactly 2.125 s, and 1/32 has no rounding error in binary, so both
    // runs stop at the same time.
    for (int i = 0; i < 68; ++i) state->Update(0.03125f);
    // This end belongs to the first Run, replaced by the second, and has no counterpart in the big
    // run.
    said.erase(std::remove(said.begin(), said.end(), "Run:end"), said.end());
    big.erase(big.begin());  // its own start
    said.erase(said.begin());
    EXPECT_EQ(said, big);
}

TEST_F(AnimationStateTests, ATrackCanBeScrubbedByHand) {
    TrackEntry* attack = state->SetAnimation(0, "Attack", false);
    attack->listeners.onEvent = [this](TrackEntry&, const AnimationEvent& event) {
        said.push_back("entry:" + event.name);
    };
    attack->SetTrackTime(0.1f);
    state->Update(0.15f);
    EXPECT_EQ(said, (std::vector<std::string>{"Attack:start", "entry:Speed", "Attack:Speed0"}))
        << "the entry's own hook runs before the state's";
    EXPECT_NEAR(ArmOffset(), 45.0f, 1e-3f);
    EXPECT_EQ(Count("Attack:Speed0"), 1);
    // Stepping back and forth over a stretch already played fires nothing again.
    attack->SetTrackTime(0.1f);
    // A step of zero lets the state take in the new position without moving it further.
    state->Update(0.0f);
    attack->SetTrackTime(0.25f);
    state->Update(0.0f);
    EXPECT_EQ(Count("Attack:Speed0"), 1);
    EXPECT_NEAR(ArmOffset(), 45.0f, 1e-3f);
}

TEST_F(AnimationStateTests, TimeScalesMultiplyAndEventsCarryTheirValues) {
    std::vector<AnimationEvent> events;
    // This replaces the fixture's hook, so events are kept whole here and no longer added to the
    // word list.
    state->listeners.onEvent = [&](TrackEntry&, const AnimationEvent& e) { events.push_back(e); };
    state->timeScale = 2.0f;
    TrackEntry* attack = state->SetAnimation(0, "Attack", false);
    attack->timeScale = 0.5f;
    state->Update(0.3f);
    // The scales multiply: 2 * 0.5 = 1 gives 0.3 s. After the change 2 * 2 = 4 turns the next 0.1
    // s into 0.4, for 0.7 in all.
    EXPECT_NEAR(attack->GetTrackTime(), 0.3f, 1e-6f);
    attack->timeScale = 2.0f;
    state->Update(0.1f);
    EXPECT_NEAR(attack->GetTrackTime(), 0.7f, 1e-6f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Speed");
    EXPECT_FLOAT_EQ(events[0].floatValue, 1.5f);
    EXPECT_EQ(events[1].name, "Fatality");
    EXPECT_EQ(events[1].stringValue, "blood");
}

TEST_F(AnimationStateTests, AHigherTrackLaysItsKeysOverTheTrackBelow) {
    state->SetAnimation(0, "Run", true);
    TrackEntry* overlay = state->SetAnimation(1, "Attack", false);
    overlay->alpha = 0.5f;
    overlay->SetTrackTime(0.5f);
    // Run keys the arm at 40, Attack at 90: half of the overlay's difference on top.
    EXPECT_NEAR(ArmOffset(), 65.0f, 1e-3f);
    state->ClearTrack(1);
    EXPECT_NEAR(ArmOffset(), 40.0f, 1e-3f);
    state->ClearTracks();
    // With no track left to key the arm, Apply must bring it back to the set-up pose instead of
    // leaving the last angle.
    EXPECT_NEAR(ArmOffset(), 0.0f, 1e-3f);
}

TEST_F(AnimationStateTests, AnEmptyAnimationFadesTheTrackToTheSetupPose) {
    state->SetAnimation(0, "Run", true);
    state->Update(0.1f);
    state->SetEmptyAnimation(0, 0.4f);
    state->Update(0.2f);
    // Halfway through the 0.4 s fade, half of Run's 40 degrees is left.
    EXPECT_NEAR(ArmOffset(), 20.0f, 1e-3f);
    state->Update(0.2f);
    EXPECT_NEAR(ArmOffset(), 0.0f, 1e-3f);
}

TEST_F(AnimationStateTests, AListenerMayStartAnotherAnimation) {
    state->listeners.onComplete = [this](TrackEntry& entry) {
        // The track is changed from inside Update's own callback, so Update must cope with its
        // current entry being replaced while it is still at work.
        if (entry.GetAnimation().name == "Attack") state->SetAnimation(0, "Idle", true);
    };
    state->SetAnimation(0, "Attack", false);
    state->Update(1.0f);
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "Idle");
    state->Update(0.5f);
    EXPECT_NEAR(ArmOffset(), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace Mirefold::Engine

namespace Mirefold::Engine {
namespace {

TEST(AnimationStateGuardTests, ABrokenStepLeavesThePoseAlone) {
    auto data = Testing::LoadFigure();
    Skeleton skeleton(data);
    AnimationState state(data);
    TrackEntry* idle = state.SetAnimation(0, "Idle", true);
    // A single NaN added to the track time would stay there through every later step, so such
    // steps must be dropped whole and the time remain exactly 0.
    state.Update(NAN);
    state.Update(INFINITY);
    EXPECT_EQ(idle->GetTrackTime(), 0.0f);
    // The hand hangs from the arm, so a non-finite sine or cosine of this huge angle would show in
    // its position.
    skeleton.FindBone("arm")->rotation = 1e30f;
    skeleton.UpdateWorldTransform();
    EXPECT_TRUE(std::isfinite(skeleton.FindBone("hand")->GetWorldPosition().x));
}

}  // namespace
}  // namespace Mirefold::Engine
