/*
 * Turns recipe JSON into an `AudioRecipe`, either a sound effect or a piece of music. The helpers
 * throw on a bad value and `Parse` catches, logs and returns an empty recipe, so a caller gets a
 * whole recipe or none. Keys left out keep the defaults of the recipe structs.
 */
#include "engine/Audio/SfxRecipe.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

namespace Mirefold::Engine {
namespace {

using Json = nlohmann::json;

Waveform ParseWave(const std::string& name) {
    if (name == "square") return Waveform::Square;
    if (name == "sawtooth" || name == "saw") return Waveform::Sawtooth;
    if (name == "sine") return Waveform::Sine;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    throw std::invalid_argument("unknown wave \"" + name + "\"");
}

// A missing key leaves `field` alone, so the struct's initialisers are the format's defaults; a
// key of the wrong type is an error, not a default.
void Read(const Json& j, const char* key, float& field) {
    if (!j.contains(key)) return;
    if (!j[key].is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    field = j[key].get<float>();
}

SynthVoice ParseVoice(const Json& j) {
    if (!j.is_object()) throw std::invalid_argument("a voice is not an object");
    SynthVoice v;
    if (j.contains("wave")) v.wave = ParseWave(j.at("wave").get<std::string>());
    Read(j, "attack", v.attack);
    Read(j, "sustain", v.sustain);
    Read(j, "punch", v.punch);
    Read(j, "decay", v.decay);
    Read(j, "frequency", v.frequency);
    Read(j, "minFrequency", v.minFrequency);
    Read(j, "slide", v.slide);
    Read(j, "deltaSlide", v.deltaSlide);
    Read(j, "vibratoDepth", v.vibratoDepth);
    Read(j, "vibratoSpeed", v.vibratoSpeed);
    Read(j, "arpeggioTime", v.arpeggioTime);
    Read(j, "arpeggioMultiplier", v.arpeggioMultiplier);
    Read(j, "duty", v.duty);
    Read(j, "dutySweep", v.dutySweep);
    Read(j, "noise", v.noise);
    Read(j, "lowPass", v.lowPass);
    Read(j, "lowPassSweep", v.lowPassSweep);
    Read(j, "highPass", v.highPass);
    Read(j, "volume", v.volume);
    Read(j, "delay", v.delay);
    if (v.attack < 0 || v.sustain < 0 || v.decay < 0 || v.delay < 0)
        throw std::invalid_argument("envelope times must not be negative");
    // `RenderVoice` takes a frequency of 0 to mean the voice's own, so the voice's own must be a
    // real pitch.
    if (v.frequency <= 0) throw std::invalid_argument("\"frequency\" must be positive");
    if (v.attack + v.sustain + v.decay > 30) throw std::invalid_argument("a voice may last at most 30 s");
    return v;
}

}  // namespace

AudioRecipe AudioRecipe::Parse(std::string_view text, std::string_view source) {
    AudioRecipe recipe;
    try {
        Json j;
        if (std::string error; !Serialization::TryParseJson(text, j, error))
            throw std::invalid_argument(error);
        if (!j.is_object()) throw std::invalid_argument("the recipe is not an object");
        // Any other "type" string is read as a sound effect.
        if (j.value("type", std::string("sfx")) == "music") {
            MusicRecipe m;
            Read(j, "bpm", m.bpm);
            Read(j, "volume", m.volume);
            m.bars = j.value("bars", m.bars);
            // The synth divides by the tempo, and the two ranges together bound the buffer: 64
            // bars at 20 bpm are 1024 steps of 0.75 s, or 768 s.
            if (m.bpm < 20 || m.bpm > 400) throw std::invalid_argument("\"bpm\" must be within 20–400");
            if (m.bars < 1 || m.bars > 64) throw std::invalid_argument("\"bars\" must be within 1–64");
            for (const Json& t : j.at("tracks")) {
                MusicRecipe::Track track;
                track.instrument = ParseVoice(t.at("instrument"));
                for (const Json& bar : t.at("bars")) track.bars.push_back(bar.get<std::string>());
                // The renderer picks a bar by index modulo the track's bar count, which must
                // therefore not be 0.
                if (track.bars.empty()) throw std::invalid_argument("a track has no bars");
                m.tracks.push_back(std::move(track));
            }
            recipe.music = std::move(m);
        } else {
            SfxRecipe s;
            Read(j, "volume", s.volume);
            s.seed = j.value("seed", s.seed);
            if (j.contains("voices")) {
                for (const Json& v : j.at("voices")) s.voices.push_back(ParseVoice(v));
            } else {
                // Short form: without "voices" the recipe object is itself the single voice, and
                // its "volume" sets both the recipe's and the voice's.
                s.voices.push_back(ParseVoice(j));
            }
            if (s.voices.empty()) throw std::invalid_argument("no voices");
            recipe.sfx = std::move(s);
        }
    } catch (const std::exception& e) {
        // The JSON library's own exceptions, such as for a missing "tracks" or a wrong type,
        // derive from `std::exception` and end here too.
        Log::Error("Bad sound recipe " + std::string(source) + ": " + e.what());
        return {};
    }
    return recipe;
}

}  // namespace Mirefold::Engine
