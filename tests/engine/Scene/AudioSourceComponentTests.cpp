/*
 * Checks sound playback from component calls down to what a recording backend was asked to play.
 * The fixture attaches the recorder to the engine's audio context, so tests can read clip names
 * and volumes without a sound device. Time advances through RunFrames, in steps of 1/60 second.
 */
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/AudioSourceComponent.h"
#include "engine/Scene/TweenAudio.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

// The samples are value-initialised to zero, so a clip is silence of the wanted length; a
// fractional sample count is cut off by the cast.
AudioClipPtr MakeClip(const char* id, float seconds) {
    return std::make_shared<AudioClip>(
        id, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recorder = std::make_unique<RecordingAudioBackend>();
        // The raw pointer must be taken before the move empties `recorder`. It stays usable until
        // another backend is attached.
        backend = recorder.get();
        engine.GetSystem<AudioContext>().AttachBackend(std::move(recorder));
    }
    Engine engine;
    RecordingAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, OneShotsPlayAtTheVolumeTimesTheirScaleAndMutingKeepsTheVolume) {
    auto& source = SceneObject::Create("Sfx").AddComponent<AudioSourceComponent>();
    source.SetVolume(0.5f);
    source.PlayOneShot(MakeClip("Hit", 0.2f), 0.5f);
    ASSERT_EQ(backend->GetPlays().size(), 1u);
    EXPECT_EQ(backend->GetPlays()[0].clipId, "Hit");
    // Source volume 0.5 times one-shot scale 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(backend->GetPlays()[0].volume, 0.25f);
    source.SetMute(true);
    EXPECT_TRUE(source.IsMuted());
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.5f);
}

TEST_F(AudioSourceTest, MusicLoopsUntilStoppedAndSoundsEndOnTime) {
    auto& music = SceneObject::Create("Music").AddComponent<AudioSourceComponent>();
    music.SetClip(MakeClip("Theme", 0.5f));
    music.loop = true;
    music.Play();
    auto& sfx = SceneObject::Create("Sfx").AddComponent<AudioSourceComponent>();
    sfx.SetClip(MakeClip("Swish", 0.5f));
    sfx.Play();
    // 60 frames are one second, twice the length of either clip, so looping is what keeps the
    // music playing.
    engine.RunFrames(60);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(sfx.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
    SceneObject& object = SceneObject::Create("Music");
    auto& music = object.AddComponent<AudioSourceComponent>();
    music.SetClip(MakeClip("Theme", 1.0f));
    music.loop = true;
    music.Play();
    // The id is copied out first because the component must not be touched once its object is
    // destroyed.
    const auto id = music.GetSourceId();
    Destroy(&object);
    engine.RunFrames(1);
    EXPECT_FALSE(AudioContext::Get().IsPlaying(id));
}

TEST_F(AudioSourceTest, AttachingAnotherBackendCarriesTheMusicOver) {
    auto& music = SceneObject::Create("Music").AddComponent<AudioSourceComponent>();
    music.SetClip(MakeClip("Theme", 1.0f));
    music.loop = true;
    music.Play();
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    engine.GetSystem<AudioContext>().AttachBackend(std::move(next));
    // No frame has run since the switch, so attaching itself must have restarted the clip.
    ASSERT_EQ(second->GetPlays().size(), 1u);
    EXPECT_EQ(second->GetPlays()[0].clipId, "Theme");
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, AVolumeFadeReachesItsVolume) {
    auto& music = SceneObject::Create("Music").AddComponent<AudioSourceComponent>();
    music.SetVolume(0);
    TweenAudio::VolumeTo(music, 0.8f, 1.0f).SetEase(Ease::InSine);
    // Half of the one-second fade: InSine gives about 0.29 of 0.8 here, strictly between both
    // ends.
    engine.RunFrames(30);
    EXPECT_GT(music.GetVolume(), 0.0f);
    EXPECT_LT(music.GetVolume(), 0.8f);
    // 61 frames in total, one more than the fade needs, so rounding in the summed frame times
    // cannot leave it short.
    engine.RunFrames(31);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.8f);
}

}  // namespace
