#include "engine/Audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

MasterLimiter::MasterLimiter(int sampleRate, int channels, float inputGain)
    : _channels(std::max(channels, 1)),
      _inputGain(inputGain),
      _lookAhead(std::max(1, static_cast<int>(std::lround(LookAheadSeconds * std::max(sampleRate, 1))))),
      _release(std::exp(-1.0f / (ReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {
    const std::size_t window = static_cast<std::size_t>(_lookAhead) + 1;
    _delay.assign(window * static_cast<std::size_t>(_channels), 0.0f);
    _needed.assign(window, 1.0f);
    _envelope.assign(window, 1.0f);
}

void MasterLimiter::ProcessFrame(const float* in, float* out) {
    const std::size_t window = _needed.size();
    const auto channels = static_cast<std::size_t>(_channels);
    _at = (_at + 1) % window;
    float* newest = &_delay[_at * channels];
    float peak = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) {
        newest[c] = in[c] * _inputGain;
        peak = std::max(peak, std::abs(newest[c]));
    }
    _needed[_at] = peak > Ceiling ? Ceiling / peak : 1.0f;

    // Every frame's gain is at most what any frame of the look-ahead before it needs, and rises
    // back slowly once the peaks are past.
    float lowest = 1.0f;
    for (const float needed : _needed) lowest = std::min(lowest, needed);
    _held = std::min(lowest, 1.0f - (1.0f - _held) * _release);
    _envelope[_at] = _held;
    double sum = 0.0;  // summed afresh: a running sum would drift off exactly 1 once peaks pass
    for (const float held : _envelope) sum += held;
    // The frame going out is the oldest in the window. Averaged over the window, its gain ramps
    // down ahead of a peak instead of jumping; each gain averaged is at most what that frame needs,
    // so the average is too.
    const float gain = std::min(1.0f, static_cast<float>(sum / static_cast<double>(window)));
    _lastGain = gain;
    const float* oldest = &_delay[((_at + 1) % window) * channels];
    for (std::size_t c = 0; c < channels; ++c)
        out[c] = std::clamp(oldest[c] * gain, -Ceiling, Ceiling);  // only a rounding could need it
}

void MasterLimiter::Process(std::span<float> samples) {
    const auto channels = static_cast<std::size_t>(_channels);
    // A frame's input is read whole before its output is written: in place is safe.
    for (std::size_t i = 0; i + channels <= samples.size(); i += channels)
        ProcessFrame(&samples[i], &samples[i]);
}

void MasterLimiter::Process(std::span<std::int16_t> samples) {
    const auto channels = static_cast<std::size_t>(_channels);
    _scratch.resize(channels * 2);
    float* in = _scratch.data();
    float* out = _scratch.data() + channels;
    for (std::size_t i = 0; i + channels <= samples.size(); i += channels) {
        for (std::size_t c = 0; c < channels; ++c) in[c] = static_cast<float>(samples[i + c]) / 32768.0f;
        ProcessFrame(in, out);
        for (std::size_t c = 0; c < channels; ++c)
            samples[i + c] = static_cast<std::int16_t>(std::lround(out[c] * 32768.0f));
    }
}

}  // namespace Mirefold::Engine
