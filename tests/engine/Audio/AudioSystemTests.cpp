/*
 * Checks the audio system's sources, clips, volumes and mutes without a sound device. The fixture
 * hands the system a recording backend and keeps a plain pointer to it, so a test acts through the
 * system and reads what reached the backend. Time moves only when a test calls Update with an
 * absolute time in seconds, which makes the end of a sound exact.
 */
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves the local pointer empty. The audio system owns the
        // backend from then on, so this pointer is good only as long as audio lives.
        recorder = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend), KAVO2_SOURCE_CONTENT_DIR);
    }
    RecordingAudioBackend* recorder;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace

TEST_F(AudioSystemTest, OneShotsAreRecordedWithTheirVolumeAndTimeAndMayOverlap) {
    const auto sounds = audio->CreateSource("sounds");
    audio->SetVolume(sounds, 0.5f);
    const AudioClipPtr hit = audio->LoadClip("WeaponHit");
    ASSERT_NE(hit, nullptr);
    // Sets the clock that both plays below are stamped with.
    audio->Update(1.25);
    audio->PlayOneShot(sounds, hit, 0.8f);
    audio->PlayOneShot(sounds, hit, 1.0f);
    ASSERT_EQ(recorder->GetPlays().size(), 2u);
    EXPECT_EQ(recorder->GetPlays()[0].clipId, "WeaponHit");
    // The source's volume times the shot's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(recorder->GetPlays()[0].volume, 0.4f);
    EXPECT_DOUBLE_EQ(recorder->GetPlays()[0].time, 1.25);
    EXPECT_FLOAT_EQ(recorder->GetPlays()[1].volume, 0.5f);
}

TEST_F(AudioSystemTest, ClipsAreReadOnceAndMissingOnesLogOnce) {
    LogCapture log;
    // Both calls must give the same clip object, not two equal ones.
    EXPECT_EQ(audio->LoadClip("ButtonPress"), audio->LoadClip("ButtonPress"));
    EXPECT_EQ(audio->LoadClip("NoSuchSound"), nullptr);
    EXPECT_EQ(audio->LoadClip("NoSuchSound"), nullptr);
    // Two failed loads of one id leave a single error. The HasClip calls come after this check, so
    // it says nothing about whether they log.
    EXPECT_EQ(log.GetErrors().size(), 1u);
    EXPECT_TRUE(audio->HasClip("GameplayMusic"));
    EXPECT_FALSE(audio->HasClip("NoSuchSound"));
}

TEST_F(AudioSystemTest, MusicLoopsUntilStoppedAndAOneShotEndsWithItsClip) {
    const auto music = audio->CreateSource("music");
    audio->Play(music, audio->LoadClip("MenuMusic"), true);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_TRUE(recorder->GetPlays().back().loop);
    // Far ahead in time, so that a music clip played once would be over.
    audio->Update(1000.0);
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));

    const auto once = audio->CreateSource("once");
    audio->Play(once, audio->LoadClip("ButtonPress"), false);
    EXPECT_TRUE(audio->IsPlaying(once));
    // The clock is absolute: this is one second after the previous update, longer than the button
    // sound.
    audio->Update(1001.0);
    EXPECT_FALSE(audio->IsPlaying(once));
}

TEST_F(AudioSystemTest, MutingSilencesWithoutStoppingAndKeepsTheVolume) {
    const auto music = audio->CreateSource("music");
    audio->SetVolume(music, 0.7f);
    audio->Play(music, audio->LoadClip("MenuMusic"), true);
    // Reads voice 1, the music's, as it is the first thing played on a fresh system. This is the
    // volume the backend hears, while GetVolume on the system gives the one that was set.
    const auto voiceVolume = [&] { return recorder->GetVolume(1); };
    EXPECT_FLOAT_EQ(voiceVolume(), 0.7f);
    audio->SetMute(music, true);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FLOAT_EQ(voiceVolume(), 0.0f);
    audio->SetVolume(music, 0.3f);  // a fade goes on while muted
    EXPECT_FLOAT_EQ(audio->GetVolume(music), 0.3f);
    EXPECT_FLOAT_EQ(voiceVolume(), 0.0f);
    audio->SetMute(music, false);
    EXPECT_FLOAT_EQ(voiceVolume(), 0.3f);
}

TEST_F(AudioSystemTest, APlayOnAMutedSourceIsStillRecordedSilently) {
    const auto sounds = audio->CreateSource("sounds");
    audio->SetMute(sounds, true);
    audio->PlayOneShot(sounds, audio->LoadClip("GunFire"));
    ASSERT_EQ(recorder->GetPlays().size(), 1u);
    EXPECT_FLOAT_EQ(recorder->GetPlays()[0].volume, 0.0f);
}

TEST_F(AudioSystemTest, TheRecorderTimesEveryClipByItsLengthWithoutSynthesisingIt) {
    const auto sounds = audio->CreateSource("sounds");
    const auto music = audio->CreateSource("music");
    const AudioClipPtr hit = audio->LoadClip("WeaponHit");
    const AudioClipPtr menu = audio->LoadClip("MenuMusic");
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(hit->GetDuration(), 0.05f);
    audio->Play(music, menu, true);
    audio->Update(2.0);
    audio->Play(sounds, hit, false);
    // Just short of the end and then exactly at it: the sound must still play at 99% of its length
    // and be over at 100%.
    audio->Update(2.0 + hit->GetDuration() * 0.99);
    EXPECT_TRUE(audio->IsPlaying(sounds));
    audio->Update(2.0 + hit->GetDuration());
    EXPECT_FALSE(audio->IsPlaying(sounds)) << "a sound ends when its clip would";
    EXPECT_TRUE(audio->IsPlaying(music));
    // The end was worked out from the promised length alone, so the samples were never made.
    EXPECT_FALSE(hit->HasSamples()) << "nothing plays it, so nothing is synthesised";
    EXPECT_FALSE(menu->HasSamples());
}
