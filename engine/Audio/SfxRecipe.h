#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

enum class Waveform { Square, Sawtooth, Sine, Triangle, Noise };

/// One voice of a sound effect, in the spirit of sfxr: a waveform with an envelope, a pitch that
/// slides, vibrato, an arpeggio jump, noise mixed in, and two one-pole filters. Seconds, hertz,
/// octaves per second.
struct SynthVoice {
    Waveform wave = Waveform::Square;
    float attack = 0.0f;
    float sustain = 0.1f;
    float punch = 0.0f;  // extra loudness at the start of the sustain, fading over it
    float decay = 0.2f;
    float frequency = 440.0f;
    float minFrequency = 20.0f;  // the voice ends when its pitch slides below
    float slide = 0.0f;          // octaves per second
    float deltaSlide = 0.0f;     // octaves per second²
    float vibratoDepth = 0.0f;   // fraction of the pitch
    float vibratoSpeed = 0.0f;   // hertz
    float arpeggioTime = 0.0f;   // seconds; 0 = none
    float arpeggioMultiplier = 1.0f;
    float duty = 0.5f;          // square waves
    float dutySweep = 0.0f;     // per second
    float noise = 0.0f;         // 0 = pure tone, 1 = pure noise
    float lowPass = 0.0f;       // cut-off hertz; 0 = open
    float lowPassSweep = 0.0f;  // octaves per second
    float highPass = 0.0f;      // cut-off hertz; 0 = none
    float volume = 0.5f;
    float delay = 0.0f;  // seconds after the effect starts
};

/// A sound effect: voices summed. Read from "content/SFX/<id>.json".
struct SfxRecipe {
    std::vector<SynthVoice> voices;
    float volume = 1.0f;
    std::uint64_t seed = 1;
};

/// A looping piece for a small step sequencer: tracks of notes (sixteen steps a bar) played by
/// a `SynthVoice` each ("C4", "F#3", "Bb2"; "." rests, "-" holds the previous note, "x" strikes
/// the instrument's own pitch).
struct MusicRecipe {
    struct Track {
        SynthVoice instrument;
        std::vector<std::string> bars;  // each: 16 space-separated steps; repeated to the piece's length
    };
    float bpm = 110.0f;
    int bars = 4;
    float volume = 0.8f;
    std::vector<Track> tracks;
};

/// A parsed recipe file: a sound effect or a piece of music ("type": "music").
struct AudioRecipe {
    std::optional<SfxRecipe> sfx;
    std::optional<MusicRecipe> music;

    /// Parses recipe JSON; on bad input logs one error naming `source` and the reason, and
    /// returns an empty recipe.
    static AudioRecipe Parse(std::string_view json, std::string_view source);
    bool IsValid() const { return sfx.has_value() || music.has_value(); }
};

}  // namespace Mirefold::Engine
