#include "engine/Audio/Synth.h"
#include "engine/Platform/SdlAudioBackend.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

// The test environment selects SDL's dummy sound driver: the mixer runs, nothing is heard.
TEST(SdlAudioBackend, PlaysAndStopsVoicesOnTheMixer) {
    auto backend = CreateSdlAudioBackend();
    ASSERT_NE(backend, nullptr);
    SfxRecipe recipe;
    recipe.voices.push_back({});
    recipe.voices[0].sustain = 2.0f;
    const AudioClipPtr clip = std::make_shared<AudioClip>(Synth::Render(recipe, "tone"));
    const auto first = backend->Play(clip, 0.5f, false);
    const auto second = backend->Play(clip, 0.5f, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(backend->IsPlaying(first));
    backend->Stop(first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    EXPECT_FALSE(backend->IsPlaying(12345));
}
