/*
 * Renders recipes into float samples, one per frame. `Render` sizes a buffer with `GetFrameCount`,
 * lets `RenderVoice` add each voice or note into it, and bends the sum into range with `SoftClip`.
 * `MakeClip` renders nothing itself: it gives the clip its length and a function that renders on
 * demand, so both must go on using the same `GetFrameCount`. Random numbers come from a seeded
 * stream, so a recipe gives the same samples each time.
 */
#include "engine/Audio/Synth.h"

#include "engine/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Mirefold::Engine {
namespace {

constexpr float TwoPi = 6.28318530718f;

/// Adds `voice` sounding for `holdSeconds` of sustain (the recipe's own when negative) at
/// `frequency` (the voice's own when 0) into `out` from `start`, wrapping around when `wrap`.
void RenderVoice(const SynthVoice& voice, std::vector<float>& out, std::size_t start, float frequency,
                 float holdSeconds, bool wrap, RandomStream& random) {
    const float sr = static_cast<float>(Synth::SampleRate);
    // A hold of 0 is a real length; only a negative one falls back to the recipe.
    const float sustain = holdSeconds >= 0 ? holdSeconds : voice.sustain;
    const float length = voice.attack + sustain + voice.decay;
    const std::size_t count = static_cast<std::size_t>(length * sr);
    const float baseFrequency = frequency > 0 ? frequency : voice.frequency;
    float phase = 0, lowState = 0, highState = 0, highInput = 0;
    // Drawn for every waveform. The stream is shared with the voices rendered afterwards, so
    // adding or removing a draw changes their noise as well.
    float held = random.Range(-1.0f, 1.0f);  // sample-and-hold noise, renewed every period
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / sr;
        float env;
        // With attack 0.1, sustain 0.2, punch 0.5 and decay 0.4, the level is 1.25 at 0.2 s (half
        // the punch left) and 0.5 at 0.5 s (half the decay done).
        if (t < voice.attack)
            env = t / voice.attack;
        else if (t < voice.attack + sustain) {
            const float s = sustain > 0 ? (t - voice.attack) / sustain : 1.0f;
            env = 1.0f + voice.punch * (1.0f - s);
        } else
            env = voice.decay > 0 ? 1.0f - (t - voice.attack - sustain) / voice.decay : 0.0f;
        env = std::max(env, 0.0f);

        // The exponent is in octaves: slide 1 and deltaSlide 2 give 1 + 1 = 2 octaves after a
        // second, taking 440 Hz to 1760 Hz.
        float f = baseFrequency * std::exp2(voice.slide * t + 0.5f * voice.deltaSlide * t * t);
        if (voice.arpeggioTime > 0 && t >= voice.arpeggioTime) f *= voice.arpeggioMultiplier;
        if (voice.vibratoDepth > 0) f *= 1.0f + voice.vibratoDepth * std::sin(TwoPi * voice.vibratoSpeed * t);
        if (f < voice.minFrequency) break;

        const float previous = phase;
        // Phase is accumulated rather than computed from `t`, so a change of pitch bends the wave
        // without a jump. It falls only when a period ends, which is when the held noise is
        // renewed; the pitch thus sets how coarse that noise is.
        phase += f / sr;
        phase -= std::floor(phase);
        if (phase < previous) held = random.Range(-1.0f, 1.0f);
        float x = 0;
        switch (voice.wave) {
            case Waveform::Square: {
                // At a duty of 0 or 1 the wave would be a constant level, without a tone.
                const float duty = std::clamp(voice.duty + voice.dutySweep * t, 0.05f, 0.95f);
                x = phase < duty ? 0.8f : -0.8f;
                break;
            }
            case Waveform::Sawtooth:
                x = 2.0f * phase - 1.0f;
                break;
            case Waveform::Sine:
                x = std::sin(TwoPi * phase);
                break;
            case Waveform::Triangle:
                x = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
                break;
            case Waveform::Noise:
                x = held;
                break;
        }
        if (voice.noise > 0) x = x * (1.0f - voice.noise) + random.Range(-1.0f, 1.0f) * voice.noise;
        if (voice.lowPass > 0) {
            // The cap keeps a rising sweep below half the sample rate; there the filter's
            // coefficient is about 0.94, almost open.
            const float cutoff = std::min(voice.lowPass * std::exp2(voice.lowPassSweep * t), sr * 0.45f);
            lowState += (1.0f - std::exp(-TwoPi * cutoff / sr)) * (x - lowState);
            x = lowState;
        }
        if (voice.highPass > 0) {
            // Follows changes of the input and lets a steady level die away.
            const float a = 1.0f / (1.0f + TwoPi * voice.highPass / sr);
            highState = a * (highState + x - highInput);
            highInput = x;
            x = highState;
        }
        std::size_t at = start + i;
        // In a loop the tail of a late note sounds over the beginning: in a buffer of 1000,
        // position 1005 lands on 5. Without wrapping, all later samples would be outside too, so
        // the voice ends.
        if (at >= out.size()) {
            if (!wrap || out.empty()) break;
            at %= out.size();
        }
        out[at] += x * env * voice.volume;
    }
}

void SoftClip(std::vector<float>& samples, float volume) {
    for (float& s : samples) s = std::tanh(s * volume);
}

}  // namespace

// Returns 0 for anything but a capital letter, an optional accidental and one octave digit from 0
// to 8. "A4" is 12 × 5 + 9 = 69, hence 440 Hz; "Cb4" gives 59, the same as "B3".
float Synth::NoteFrequency(std::string_view note) {
    static constexpr int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = offsets[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    if (i >= note.size() || note[i] < '0' || note[i] > '8' || i + 1 != note.size()) return 0;
    const int octave = note[i] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

std::size_t Synth::GetFrameCount(const SfxRecipe& recipe) {
    float length = 0;
    for (const SynthVoice& v : recipe.voices)
        length = std::max(length, v.delay + v.attack + v.sustain + v.decay);
    // The extra frame keeps the buffer from being empty when all times are 0.
    return static_cast<std::size_t>(length * SampleRate) + 1;
}

// At 120 bpm a step is 0.125 s, so 4 bars are 64 steps, or 8 s.
std::size_t Synth::GetFrameCount(const MusicRecipe& recipe) {
    const float stepSeconds = 60.0f / recipe.bpm / 4.0f;
    const int steps = recipe.bars * 16;
    return static_cast<std::size_t>(steps * stepSeconds * SampleRate);
}

std::vector<float> Synth::Render(const SfxRecipe& recipe) {
    std::vector<float> samples(GetFrameCount(recipe), 0.0f);
    RandomStream random(recipe.seed);
    for (const SynthVoice& v : recipe.voices)
        RenderVoice(v, samples, static_cast<std::size_t>(v.delay * SampleRate), 0, -1, false, random);
    SoftClip(samples, recipe.volume);
    return samples;
}

std::vector<float> Synth::Render(const MusicRecipe& recipe) {
    std::vector<float> samples(GetFrameCount(recipe), 0.0f);
    const float stepSeconds = 60.0f / recipe.bpm / 4.0f;
    const int steps = recipe.bars * 16;
    RandomStream random(7);
    for (const MusicRecipe::Track& track : recipe.tracks) {
        std::vector<std::string> tokens;  // the track's steps over the whole piece
        for (int bar = 0; bar < recipe.bars; ++bar) {
            // A track with fewer bars than the piece repeats: two bars in a piece of four play 0,
            // 1, 0, 1.
            std::istringstream in(track.bars[static_cast<std::size_t>(bar) % track.bars.size()]);
            std::vector<std::string> barTokens;
            for (std::string token; in >> token;) barTokens.push_back(token);
            // Short bars are filled with rests and long ones cut, so `tokens` holds exactly
            // `steps` entries and the indexing below stays in range.
            barTokens.resize(16, ".");
            tokens.insert(tokens.end(), barTokens.begin(), barTokens.end());
        }
        for (int step = 0; step < steps; ++step) {
            const std::string& token = tokens[static_cast<std::size_t>(step)];
            // A "-" was already counted into the note before it, across bar lines too; after a
            // rest it is silent.
            if (token == "." || token == "-") continue;
            const float frequency = token == "x" ? track.instrument.frequency : NoteFrequency(token);
            // An unreadable note is skipped like a rest; passed on as 0 it would sound at the
            // instrument's own pitch.
            if (frequency <= 0) continue;
            int hold = 1;
            while (step + hold < steps && tokens[static_cast<std::size_t>(step + hold)] == "-") ++hold;
            // Attack and sustain together fill the held steps and the decay rings on after them: 3
            // steps of 0.125 s with a 0.025 s attack leave 0.35 s. An instrument without sustain
            // ignores holds. The result must not be negative, which would select the recipe's own
            // sustain.
            const float sustain = std::max(0.0f, hold * stepSeconds - track.instrument.attack) *
                                  (track.instrument.sustain > 0 ? 1.0f : 0.0f);
            RenderVoice(track.instrument, samples, static_cast<std::size_t>(step * stepSeconds * SampleRate),
                        frequency, sustain, true, random);
        }
    }
    SoftClip(samples, recipe.volume);
    return samples;
}

// The render function captures its own copy of the recipe, since it may run after the caller's is
// gone. An empty recipe gives null.
AudioClipPtr Synth::MakeClip(const AudioRecipe& recipe, std::string_view id) {
    if (recipe.music) {
        return std::make_shared<const AudioClip>(
            std::string(id), GetFrameCount(*recipe.music), [music = *recipe.music] { return Render(music); },
            SampleRate, true);
    }
    if (recipe.sfx) {
        return std::make_shared<const AudioClip>(
            std::string(id), GetFrameCount(*recipe.sfx), [sfx = *recipe.sfx] { return Render(sfx); },
            SampleRate, false);
    }
    return nullptr;
}

}  // namespace Mirefold::Engine
