#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// A sound: `GetFrameCount()` mono samples in [-1, 1] at `sampleRate`. Its length is known as soon
/// as it is made; its samples may be made later, by a maker that runs once, on first need
/// (`GetSamples`), so that what no device plays is never synthesised. Shared read-only by
/// everything that plays it (`std::shared_ptr<const AudioClip>`); `GetSamples` and `HasSamples`
/// may be called from any thread.
class AudioClip {
public:
    static constexpr int DefaultSampleRate = 44100;
    /// Makes the samples; it must give exactly the clip's frame count of them.
    using SampleMaker = std::function<std::vector<float>()>;

    /// A clip of the given samples.
    explicit AudioClip(std::string id, std::vector<float> samples = {}, int sampleRate = DefaultSampleRate,
                       bool loop = false);
    /// A clip of `frameCount` samples that `make` gives when they are first needed.
    AudioClip(std::string id, std::size_t frameCount, SampleMaker make, int sampleRate = DefaultSampleRate,
              bool loop = false);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The sound id the clip was made for (what the recorder records).
    const std::string id;
    const int sampleRate;
    /// Whether the clip is meant to loop without a seam (music).
    const bool loop;

    std::size_t GetFrameCount() const { return _frameCount; }
    /// Seconds, from the frame count: the same whether or not the samples are made yet.
    float GetDuration() const {
        return sampleRate > 0 ? static_cast<float>(_frameCount) / static_cast<float>(sampleRate) : 0.0f;
    }
    /// The samples, made on the first call (which waits for them; a concurrent call waits too).
    /// The reference stays valid as long as the clip.
    const std::vector<float>& GetSamples() const;
    /// Whether the samples are made already (a `GetSamples` call would not wait).
    bool HasSamples() const { return _ready.load(std::memory_order_acquire); }

private:
    std::size_t _frameCount;
    mutable SampleMaker _make;
    mutable std::vector<float> _samples;
    mutable std::once_flag _made;
    mutable std::atomic<bool> _ready{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Mirefold::Engine
