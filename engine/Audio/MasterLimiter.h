#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Mirefold::Engine {

/// The last stage of the sound device's mix. Clips are mixed at `MixHeadroom` of their level, so
/// that several loud sounds at once (a strike over a kill over the music) add up without the
/// mixer's sum saturating; the limiter brings the mix back to its level and turns down, smoothly
/// and only for as long as needed, whatever would pass `Ceiling`. It looks a little ahead, so that
/// the gain is already down when a peak arrives, and lets the gain back up over `ReleaseSeconds`.
/// Below the ceiling the sound comes out exactly as it went in, `GetLatencyFrames` later. Frames
/// are interleaved; every channel of a frame gets the same gain. One instance per stream; not
/// thread-safe (the device calls it from its own thread only).
class MasterLimiter {
public:
    /// The level clips are mixed at before the limiter: four full-scale sounds fit at once.
    static constexpr float MixHeadroom = 0.25f;
    /// The limiter's output never passes this (about -1 dB under full scale).
    static constexpr float Ceiling = 0.891f;
    static constexpr float LookAheadSeconds = 0.0015f;
    static constexpr float ReleaseSeconds = 0.08f;

    /// A limiter for `channels` interleaved channels at `sampleRate`; its input is multiplied by
    /// `inputGain` first (the device path gives 1 / `MixHeadroom`).
    MasterLimiter(int sampleRate, int channels, float inputGain = 1.0f);

    /// Limits `samples` (whole frames; full scale is 1) in place.
    void Process(std::span<float> samples);
    /// The same for the device's 16-bit samples.
    void Process(std::span<std::int16_t> samples);

    /// How many frames the output lags the input.
    int GetLatencyFrames() const { return _lookAhead; }
    /// The gain applied to the last frame out: 1 when nothing is being limited.
    float GetGain() const { return _lastGain; }

private:
    void ProcessFrame(const float* in, float* out);

    int _channels;
    float _inputGain;
    int _lookAhead;
    float _release;                // per frame: how much of the remaining reduction is kept
    std::vector<float> _delay;     // the last `_lookAhead` + 1 input frames, after the input gain
    std::vector<float> _needed;    // the gain each of those frames needs
    std::vector<float> _envelope;  // the held and released gain of each
    std::size_t _at = 0;           // the ring slot of the newest frame
    float _held = 1.0f;
    float _lastGain = 1.0f;
    std::vector<float> _scratch;
};

}  // namespace Mirefold::Engine
