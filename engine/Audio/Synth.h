#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/SfxRecipe.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// Turns recipes into samples. Deterministic: the same recipe gives the same samples. Pure, so it
/// may run on any thread.
class Synth {
public:
    static constexpr int SampleRate = AudioClip::DefaultSampleRate;

    /// A sound effect's samples: `GetFrameCount(recipe)` of them.
    static std::vector<float> Render(const SfxRecipe& recipe);
    /// A piece of music, one seamless loop of its bars: `GetFrameCount(recipe)` samples.
    static std::vector<float> Render(const MusicRecipe& recipe);
    /// How many samples `Render` gives, without rendering them.
    static std::size_t GetFrameCount(const SfxRecipe& recipe);
    static std::size_t GetFrameCount(const MusicRecipe& recipe);
    /// The clip `id` of a valid recipe, its length known at once and its samples rendered on first
    /// need (`AudioClip::GetSamples`).
    static AudioClipPtr MakeClip(const AudioRecipe& recipe, std::string_view id);
    /// The pitch of a note name ("A4" = 440 Hz, "C#3", "Eb5"); 0 for anything else.
    static float NoteFrequency(std::string_view note);
};

}  // namespace Mirefold::Engine
