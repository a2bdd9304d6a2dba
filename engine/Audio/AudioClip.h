#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// A synthesised sound: mono samples in [-1, 1] at `sampleRate`. Shared read-only by everything
/// that plays it (`std::shared_ptr<const AudioClip>`).
struct AudioClip {
    std::string id;
    int sampleRate = 44100;
    std::vector<float> samples;
    /// Whether the clip is meant to loop without a seam (music).
    bool loop = false;

    float GetDuration() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Mirefold::Engine
