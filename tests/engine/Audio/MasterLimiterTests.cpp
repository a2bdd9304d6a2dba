/*
 * Checks a look-ahead limiter that delays sound a little so it can turn the level down before a
 * peak arrives. Samples are interleaved and changed in place, so a test keeps a copy of the input
 * and compares it with the output shifted by the latency. One limiter carries its delay and gain
 * from call to call, hence a new one for each signal. The last two tests use the 16-bit path,
 * where sounds are mixed at reduced level and the limiter restores it.
 */
#include "engine/Audio/MasterLimiter.h"
#include "engine/Audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr int Rate = 44100;
constexpr float Pi = 3.14159265f;

/// Interleaved stereo: a sine of `amplitude` at `hertz` for `frames` frames, both channels alike.
std::vector<float> Sine(float amplitude, float hertz, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2.0f * Pi * hertz * static_cast<float>(i) / Rate);
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// The largest magnitude, so negative peaks count as much as positive ones.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Renders a sound from its recipe file. A recipe that gives no clip returns an empty list, which
// the caller has to check.
std::vector<float> ClipSamples(const std::string& id) {
    std::ifstream file(std::string(KAVO2_SOURCE_CONTENT_DIR) + "/SFX/" + id + ".json");
    std::stringstream text;
    text << file.rdbuf();
    const AudioClipPtr clip = Synth::MakeClip(AudioRecipe::Parse(text.str(), id), id);
    return clip ? clip->GetSamples() : std::vector<float>();
}

TEST(MasterLimiter, LeavesSoundUnderTheCeilingExactlyAsItCameOnlyLater) {
    MasterLimiter limiter(Rate, 2);
    const std::vector<float> in = Sine(0.8f, 440.0f, Rate / 4);
    std::vector<float> out = in;
    limiter.Process(out);
    // Latency is counted in frames; times two gives the offset in interleaved stereo samples.
    const auto lag = static_cast<std::size_t>(limiter.GetLatencyFrames()) * 2;
    ASSERT_GT(lag, 0u);
    // Ten milliseconds are 441 frames, or 882 stereo samples.
    ASSERT_LT(lag, 2u * Rate / 100) << "the look-ahead stays under 10 ms";
    for (std::size_t i = 0; i < lag; ++i) EXPECT_EQ(out[i], 0.0f);
    // Exact equality, not nearness: while the gain is 1 the samples may only be moved. Asserted so
    // that one shift error does not print thousands of failures.
    for (std::size_t i = lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag]) << i;
    EXPECT_EQ(limiter.GetGain(), 1.0f);
}

TEST(MasterLimiter, NeverLetsAnythingPastTheCeiling) {
    struct Case {
        const char* what;
        std::vector<float> in;
    };
    std::vector<float> impulse(2 * 2000, 0.0f);
    // Both channels of frame 1000, with silence around it, so the limiter gets no warning except
    // its own look-ahead.
    impulse[2 * 1000] = impulse[2 * 1000 + 1] = 6.0f;
    std::vector<float> bursts;
    // A set seed gives the same noise on each run.
    std::uint32_t seed = 7;
    for (int i = 0; i < Rate / 2; ++i) {  // noise bursts from nothing to eight times full scale
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give 0 up to just under 1, stretched here to -1 up to
        // just under 1.
        const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Steps through 0, 2, 4, 6 and 8 every 2000 frames, then drops back to silence, so the
        // limiter meets both sudden rises and releases.
        const float level = 8.0f * static_cast<float>((i / 2000) % 5) / 4.0f;
        bursts.push_back(noise * level);
        // The right channel has the opposite sign and half the level, so the channels differ.
        bursts.push_back(-noise * level * 0.5f);
    }
    const Case cases[] = {{"a lone spike at six times full scale", impulse},
                          {"a loud tone", Sine(3.0f, 220.0f, Rate / 4)},
                          {"noise bursts", bursts}};
    for (const Case& c : cases) {
        MasterLimiter limiter(Rate, 2);
        std::vector<float> out = c.in;
        limiter.Process(out);
        EXPECT_LE(Peak(out), MasterLimiter::Ceiling) << c.what;
        // Without a lower bound, a limiter that returned silence would pass.
        EXPECT_GT(Peak(out), 0.8f * MasterLimiter::Ceiling) << c.what << ": limited, not silenced";
    }
}

TEST(MasterLimiter, TurnsDownAheadOfAPeakAndComesBackAfterIt) {
    MasterLimiter limiter(Rate, 1);
    const int peakAt = 4000;
    std::vector<float> in(Rate, 0.25f);
    in[static_cast<std::size_t>(peakAt)] = 2.0f;
    std::vector<float> gains;
    // Fed one frame at a time so that the gain can be read after each; this also shows that the
    // delay survives between calls.
    for (float& sample : in) {
        float frame[1] = {sample};
        limiter.Process(std::span<float>(frame, 1));
        sample = frame[0];
        gains.push_back(limiter.GetGain());
    }
    const int lag = limiter.GetLatencyFrames();
    const auto at = static_cast<std::size_t>(peakAt + lag);  // where the peak comes out
    EXPECT_NEAR(in[at], MasterLimiter::Ceiling, 1e-4f);
    EXPECT_LT(gains[at - static_cast<std::size_t>(lag) / 2], 1.0f) << "the gain is already going down";
    // Covers the whole look-ahead before the peak comes out. The gain may stay level or fall
    // there, with a hair's breadth allowed for rounding.
    for (std::size_t i = at - static_cast<std::size_t>(lag); i < at; ++i)
        EXPECT_GE(gains[i], gains[i + 1] - 1e-6f) << "a ramp, not a jump";
    EXPECT_LT(gains[at + Rate / 100], 1.0f) << "released slowly";
    // Half a second is 22050 frames, so the index stays well inside the one-second signal.
    EXPECT_GT(gains[at + Rate / 2], 0.99f) << "back to full level half a second later";
}

TEST(MasterLimiter, TheDevicePathMixesWithHeadroomAndGivesQuietSoundsBackAtTheirLevel) {
    // The third argument is a gain that undoes the mix's headroom; the factor 4 expected below is
    // its value.
    MasterLimiter limiter(Rate, 2, 1.0f / MasterLimiter::MixHeadroom);
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 2000; ++i) {
        // Runs from -1000 to 999, so four times as much stays far below full scale and the limiter
        // has nothing to turn down.
        const auto v = static_cast<std::int16_t>((i * 37) % 2000 - 1000);  // at the mix's headroom
        samples.push_back(v);
        samples.push_back(static_cast<std::int16_t>(-v));
    }
    const std::vector<std::int16_t> in = samples;
    limiter.Process(samples);
    const auto lag = static_cast<std::size_t>(limiter.GetLatencyFrames()) * 2;
    for (std::size_t i = lag; i < samples.size(); ++i) ASSERT_EQ(samples[i], in[i - lag] * 4) << i;
}

/// The loudest moments of a run mixed as the sound device mixes them: every clip at the mix's
/// headroom and its volume, summed in 16 bits (the mixer saturates the sum), then the limiter.
TEST(MasterLimiter, AStrikeOverADeathOverTheReviveNeverReachesFullScale) {
    struct Voice {
        const char* id;
        float volume;
        int startFrame;
    };
    // Gameplay sounds at the gameplay volume (0.9), the interface's revive at 0.9, music at 0.6.
    const Voice voices[] = {{"GameplayMusic", 0.6f, 0},     {"WeaponHit", 0.9f, 100},
                            {"WeaponHit2", 0.9f, 200},      {"EnemyDeath", 0.81f, 150},
                            {"PlayerHit", 0.9f, 300},       {"PlayerDeath", 0.9f, 320},
                            {"Revive", 0.9f, 400},          {"PortalStaggered", 0.9f, 120},
                            {"RuneHitExplosion", 0.9f, 90}, {"GunFire", 0.81f, 110}};
    // Two seconds; anything a clip has beyond that is cut off by the loop below.
    const std::size_t frames = Rate * 2;
    std::vector<std::int32_t> sum(frames * 2, 0);
    std::vector<float> unlimited(frames, 0.0f);
    for (const Voice& v : voices) {
        const std::vector<float> clip = ClipSamples(v.id);
        ASSERT_FALSE(clip.empty()) << v.id;
        for (std::size_t i = 0; i < clip.size() && static_cast<std::size_t>(v.startFrame) + i < frames; ++i) {
            const std::size_t f = static_cast<std::size_t>(v.startFrame) + i;
            // Scaled to the headroom and clamped first, then turned into a 16-bit value at the
            // voice's volume.
            const auto s = static_cast<std::int32_t>(std::lround(
                std::clamp(clip[i] * MasterLimiter::MixHeadroom, -1.0f, 1.0f) * 32767.0f * v.volume));
            // The same sample goes to both channels. The sum is clamped after each voice, not once
            // at the end, so the order of the voices can matter.
            for (int c = 0; c < 2; ++c)
                sum[f * 2 + static_cast<std::size_t>(c)] =
                    std::clamp(sum[f * 2 + static_cast<std::size_t>(c)] + s, -32768, 32767);
            // The same mix at full level and without clamping, kept to prove that this moment
            // really needs limiting.
            unlimited[f] += clip[i] * v.volume;
        }
    }
    ASSERT_GT(Peak(unlimited), 1.0f) << "the moment chosen would clip without the limiter";
    // Narrowing to 16 bits loses nothing, as the sums were clamped to that range.
    std::vector<std::int16_t> device(sum.begin(), sum.end());
    MasterLimiter limiter(Rate, 2, 1.0f / MasterLimiter::MixHeadroom);
    limiter.Process(device);
    const auto loudest = *std::max_element(device.begin(), device.end(), [](std::int16_t a, std::int16_t b) {
        return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
    });
    // One step above the ceiling is allowed for rounding to whole numbers.
    EXPECT_LE(std::abs(static_cast<int>(loudest)), static_cast<int>(MasterLimiter::Ceiling * 32768.0f) + 1);
    EXPECT_LT(std::abs(static_cast<int>(loudest)), 32767);
}

}  // namespace
}  // namespace Mirefold::Engine
