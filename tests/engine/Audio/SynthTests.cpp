/*
 * Checks the path from a JSON recipe to audible samples: parsing, note names, rendering of effects
 * and music, and the clip built from them. Small recipes are put together in code to test one rule
 * each, and bad JSON must be refused with a useful log line. A parameterised test then takes the
 * game's own recipe files through the same steps and compares the length a clip promises with what
 * is rendered.
 */
#include "engine/Audio/Synth.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Mirefold::Engine;

namespace {

float SynthPeak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Reads a recipe from the content directory. A file that cannot be opened leaves the text empty,
// so the problem shows in the recipe that Parse returns.
AudioRecipe ParseFile(const std::string& id) {
    std::ifstream file(std::string(KAVO2_SOURCE_CONTENT_DIR) + "/SFX/" + id + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return AudioRecipe::Parse(text.str(), id);
}

}  // namespace

TEST(Synth, AVoiceSoundsForItsEnvelopeAndRepeatsExactly) {
    SfxRecipe recipe;
    SynthVoice v;
    v.wave = Waveform::Noise;
    v.frequency = 5000;
    // The three stages add up to the length expected below: 0.01 + 0.05 + 0.1 = 0.16 seconds.
    v.attack = 0.01f, v.sustain = 0.05f, v.decay = 0.1f;
    recipe.voices = {v};
    const std::vector<float> a = Synth::Render(recipe), b = Synth::Render(recipe);
    EXPECT_NEAR(static_cast<float>(a.size()) / Synth::SampleRate, 0.16f, 0.001f);
    EXPECT_GT(SynthPeak(a), 0.1f);
    // Noise has to come out the same on each render, sample for sample.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.front(), 0.0f);  // the attack starts from silence
}

TEST(Synth, NotesNameTheirPitch) {
    EXPECT_FLOAT_EQ(Synth::NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(Synth::NoteFrequency("C4"), 261.63f, 0.01f);
    // Fifteen semitones below A4: 440 * 2^(-15/12) is about 185.
    EXPECT_NEAR(Synth::NoteFrequency("F#3"), 185.0f, 0.01f);
    EXPECT_NEAR(Synth::NoteFrequency("Bb2"), 116.54f, 0.01f);
    // A letter that is no note and an octave of two digits both give 0 instead of an error.
    EXPECT_EQ(Synth::NoteFrequency("H4"), 0.0f);
    EXPECT_EQ(Synth::NoteFrequency("A44"), 0.0f);
}

TEST(Synth, MusicLoopsForItsBarsAtItsTempo) {
    MusicRecipe m;
    m.bpm = 120;
    m.bars = 2;
    MusicRecipe::Track t;
    t.instrument.wave = Waveform::Sine;
    // Sixteen steps make one bar. Only one bar is written although the piece has two, so the
    // length must come from the bar count and not from the text.
    t.bars = {"C4 - - - E4 . . . G4 . . . . . . ."};
    m.tracks = {t};
    AudioRecipe recipe;
    recipe.music = m;
    const AudioClipPtr clip = Synth::MakeClip(recipe, "loop");
    EXPECT_TRUE(clip->loop);
    EXPECT_NEAR(clip->GetDuration(), 4.0f, 0.01f);  // 2 bars of 4 beats at 2 beats a second
    EXPECT_GT(SynthPeak(clip->GetSamples()), 0.05f);
}

TEST(AudioRecipe, BadRecipesAreLoggedAndRejected) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {{"{", "parse"},
                          {R"({"wave": "kazoo"})", "unknown wave"},
                          {R"({"frequency": "high"})", "not a number"},
                          {R"({"decay": -1})", "negative"},
                          {R"({"type": "music", "bpm": 5, "tracks": []})", "bpm"},
                          {R"({"voices": []})", "no voices"}};
    for (const Case& c : cases) {
        // A new capture for each case, so the count below starts from zero.
        LogCapture log;
        EXPECT_FALSE(AudioRecipe::Parse(c.json, "SFX/Test.json").IsValid()) << c.json;
        // Asserted because the lines below read the first error, which must exist.
        ASSERT_EQ(log.GetErrors().size(), 1u) << c.json;
        EXPECT_NE(log.GetErrors()[0].find("SFX/Test.json"), std::string::npos);
        EXPECT_NE(log.GetErrors()[0].find(c.reason), std::string::npos) << log.GetErrors()[0];
    }
}

class GameSounds : public ::testing::TestWithParam<const char*> {};

TEST_P(GameSounds, EverySoundOfTheGameHasARecipeThatIsHeard) {
    LogCapture log;
    const AudioRecipe recipe = ParseFile(GetParam());
    ASSERT_TRUE(recipe.IsValid()) << GetParam();
    const AudioClipPtr clip = Synth::MakeClip(recipe, GetParam());
    // Players time the clip by its length before anything is rendered: it must be the rendered one.
    const std::size_t promised = clip->GetFrameCount();
    // Both taken before the samples are made, so that they can be held against the result
    // afterwards.
    const float duration = clip->GetDuration();
    EXPECT_FALSE(clip->HasSamples());
    const std::vector<float>& samples = clip->GetSamples();
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_EQ(samples.size(), promised);
    EXPECT_EQ(clip->GetDuration(), duration);
    EXPECT_GT(SynthPeak(samples), 0.1f);
    // Above full scale the sound would clip, even when played alone.
    EXPECT_LE(SynthPeak(samples), 1.0f);
    EXPECT_TRUE(log.GetErrors().empty());
}

// Each sound id also serves as the test's name, which works because the ids consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Content, GameSounds,
    ::testing::Values("ButtonPress", "PopupOpen", "RewardPopup", "RewardAppear", "TalentHighlight",
                      "TalentSelect", "Revive", "GameStarted", "UnarmedSwish", "UnarmedSwish2",
                      "UnarmedSwish3", "GunFire", "GunFire2", "GunFire3", "WeaponSwish", "WeaponSwish2",
                      "WeaponSwish3", "UnarmedHit", "UnarmedHit2", "UnarmedHit3", "GunHit", "WeaponHit",
                      "WeaponHit2", "WeaponHit3", "PlayerHit", "PlayerDeath", "EnemyDeath", "EnemyDeath2",
                      "EnemyDeath3", "BossLand", "PortalStaggered", "RuneHitProjectile", "RuneHitExplosion",
                      "GameplayWin", "GameplayLose", "Skill", "SkillExplosion", "MenuMusic", "GameplayMusic"),
    [](const auto& info) { return std::string(info.param); });
