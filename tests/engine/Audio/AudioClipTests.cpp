/*
 * Checks the two ways to make an audio clip: from finished samples, or from a promised frame count
 * and a function that makes the samples when they are first asked for.
 */
#include "engine/Audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Mirefold::Engine;

TEST(AudioClip, AClipOfSamplesHasThemAtOnceAndIsAsLongAsThey) {
    const AudioClip clip("Hit", std::vector<float>(22050, 0.5f));
    EXPECT_TRUE(clip.HasSamples());
    EXPECT_EQ(clip.GetFrameCount(), 22050u);
    EXPECT_FLOAT_EQ(clip.GetDuration(), 0.5f);
    EXPECT_EQ(clip.GetSamples().size(), 22050u);
    EXPECT_FALSE(clip.loop);
}

TEST(AudioClip, AMadeClipKnowsItsLengthAndMakesItsSamplesOnceOnFirstNeedWhoeverAsks) {
    // Declared before the clip, whose function refers to it, and atomic because that function may
    // run on any of the asking threads.
    std::atomic<int> runs{0};
    const AudioClip clip(
        "Music", 44100 * 2,
        [&runs] {
            ++runs;
            return std::vector<float>(44100 * 2, 0.25f);
        },
        44100, true);
    EXPECT_FLOAT_EQ(clip.GetDuration(), 2.0f);
    EXPECT_TRUE(clip.loop);
    EXPECT_FALSE(clip.HasSamples());
    EXPECT_EQ(runs.load(), 0);

    std::vector<std::thread> askers;
    // Sized up front so that each thread writes its own element and no lock is needed.
    std::vector<const std::vector<float>*> answers(4);
    for (std::size_t i = 0; i < answers.size(); ++i)
        askers.emplace_back([&, i] { answers[i] = &clip.GetSamples(); });
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(clip.HasSamples());
    // Equal addresses show that all callers share one buffer instead of getting copies.
    for (const auto* samples : answers) EXPECT_EQ(samples, &clip.GetSamples());
    EXPECT_EQ(clip.GetSamples().size(), 88200u);
    EXPECT_FLOAT_EQ(clip.GetSamples().back(), 0.25f);
}
