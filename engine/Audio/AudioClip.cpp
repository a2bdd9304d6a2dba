#include "engine/Audio/AudioClip.h"

#include <cassert>

namespace Mirefold::Engine {

AudioClip::AudioClip(std::string clipId, std::vector<float> samples, int rate, bool loops)
    : id(std::move(clipId)),
      sampleRate(rate),
      loop(loops),
      _frameCount(samples.size()),
      _samples(std::move(samples)) {
    std::call_once(_made, [] {});
    _ready.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string clipId, std::size_t frameCount, SampleMaker make, int rate, bool loops)
    : id(std::move(clipId)), sampleRate(rate), loop(loops), _frameCount(frameCount), _make(std::move(make)) {}

const std::vector<float>& AudioClip::GetSamples() const {
    std::call_once(_made, [this] {
        if (_make) _samples = _make();
        _make = nullptr;  // what it captured (a recipe) is no longer needed
        // The length was promised before the samples existed, and voices end by it.
        assert(_samples.size() == _frameCount && "a clip's maker gave another length than it promised");
        _samples.resize(_frameCount, 0.0f);
        _ready.store(true, std::memory_order_release);
    });
    return _samples;
}

}  // namespace Mirefold::Engine
