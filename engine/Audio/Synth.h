#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/SfxRecipe.h"

#include <string_view>

namespace Mirefold::Engine {

/// Turns recipes into samples. Deterministic: the same recipe gives the same samples.
class Synth {
public:
    static constexpr int SampleRate = 44100;

    /// A sound effect's samples.
    static AudioClip Render(const SfxRecipe& recipe, std::string_view id = {});
    /// A piece of music, one seamless loop of its bars.
    static AudioClip Render(const MusicRecipe& recipe, std::string_view id = {});
    /// The pitch of a note name ("A4" = 440 Hz, "C#3", "Eb5"); 0 for anything else.
    static float NoteFrequency(std::string_view note);
};

}  // namespace Mirefold::Engine
