/*
 * Plays clips through SDL's disk and dummy drivers, so no sound card is needed. Each test picks
 * the driver through the environment before it creates the backend, and skips itself if SDL offers
 * no disk driver. Clips are synthesised on another thread, so the tests wait for their samples and
 * then check which voices count as playing.
 */
#include "engine/Audio/Synth.h"
#include "engine/Platform/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

using namespace Mirefold::Engine;

namespace {

/// Selects an SDL sound driver for one test and puts the test environment's back afterwards.
class SoundDriver {
public:
    explicit SoundDriver(const char* name) {
        // The old value is copied into a string first, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) _previous = previous;
        ::setenv("SDL_AUDIODRIVER", name, 1);
        // The disk driver is a device that writes what it plays to a file instead of a sound card.
        const auto file = std::filesystem::temp_directory_path() / "kavo2_sound.raw";
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    ~SoundDriver() {
        // An empty optional means the variable was not set before, so it is removed rather than
        // left as an empty string.
        if (_previous)
            ::setenv("SDL_AUDIODRIVER", _previous->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> _previous;
};

/// A clip of `seconds` of silence whose maker counts its runs and remembers its thread.
struct CountedClip {
    // Atomic because the maker writes these on its own thread while the test reads them.
    std::atomic<int> runs{0};
    std::atomic<std::thread::id> thread{};
    AudioClipPtr clip;

    explicit CountedClip(float seconds) {
        const auto frames = static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate);
        // The maker keeps a pointer to this object, so the object must stay in place until the
        // maker has run. Each sample it returns is 0.25.
        clip = std::make_shared<AudioClip>("tone", frames, [this, frames] {
            ++runs;
            thread = std::this_thread::get_id();
            return std::vector<float>(frames, 0.25f);
        });
    }
};

// Polls up to 500 times with 2 ms sleeps, so about a second at least, then asks once more. A clip
// that is never made fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

}  // namespace

TEST(SdlAudioBackend, SDLsDummyDriverGivesNoBackendSoTheRecorderPlaysAndNothingIsSynthesised) {
    // Needs a name: an unnamed temporary would restore the environment before the backend is
    // created.
    const SoundDriver driver("dummy");
    EXPECT_EQ(CreateSdlAudioBackend(), nullptr);
}

TEST(SdlAudioBackend, ADeviceMakesAPreparedClipOffTheFrameThreadOnceAndPlaysIt) {
    const SoundDriver driver("disk");
    auto backend = CreateSdlAudioBackend();
    if (!backend) GTEST_SKIP() << "SDL has no disk sound driver here";
    EXPECT_STREQ(backend->GetName(), "sdl_mixer");
    CountedClip tone(2.0f);
    backend->Prepare(tone.clip);
    ASSERT_TRUE(WaitFor([&] { return tone.clip->HasSamples(); }));
    EXPECT_NE(tone.thread.load(), std::this_thread::get_id());

    const auto first = backend->Play(tone.clip, 0.5f, false);
    // The same clip played twice gives two voices with their own handles, so stopping the first
    // leaves the second playing.
    const auto second = backend->Play(tone.clip, 0.5f, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsPlaying(first));
    backend->Stop(first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    // A handle that was not given out counts as not playing.
    EXPECT_FALSE(backend->IsPlaying(12345));
    // One preparation and two plays share a single synthesis.
    EXPECT_EQ(tone.runs.load(), 1);
}

TEST(SdlAudioBackend, AVoiceStartedBeforeItsSamplesPlaysFromTheStartOnceTheyAreMade) {
    const SoundDriver driver("disk");
    auto backend = CreateSdlAudioBackend();
    if (!backend) GTEST_SKIP() << "SDL has no disk sound driver here";
    CountedClip music(3.0f);
    // Nothing was prepared, so Play itself has to set off the synthesis. It returns a usable
    // handle at once, which accepts a volume change before any samples exist.
    const auto voice = backend->Play(music.clip, 0.5f, true);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice)) << "it counts as playing while its samples are made";
    backend->SetVolume(voice, 0.25f);
    ASSERT_TRUE(WaitFor([&] { return music.clip->HasSamples(); }));
    // Run once the samples are ready, so the backend can act on the waiting voice.
    backend->Update(0.0);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));

    CountedClip dropped(3.0f);
    const auto stopped = backend->Play(dropped.clip, 0.5f, false);
    backend->Stop(stopped);
    EXPECT_FALSE(backend->IsPlaying(stopped));
    // The clip is still made after its voice was stopped. Waiting for it also keeps the maker from
    // running after this local is gone.
    ASSERT_TRUE(WaitFor([&] { return dropped.clip->HasSamples(); }));
    backend->Update(0.0);
    EXPECT_FALSE(backend->IsPlaying(stopped)) << "a voice stopped while waiting never starts";
}
