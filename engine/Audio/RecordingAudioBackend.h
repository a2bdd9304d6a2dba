#pragma once

#include "engine/Audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// The headless backend: plays nothing, remembers every start (clip id, volume, time) so tests and
/// traces can read what would have been heard. A voice lasts its clip's length in the times given
/// to `Update` (looping voices until stopped).
class RecordingAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        std::string clipId;
        float volume = 0;
        bool loop = false;
        double time = 0;  // seconds, the last `Update` time
    };

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(double timeSeconds) override;
    const char* GetName() const override { return "recording"; }

    const std::vector<PlayRecord>& GetPlays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }
    /// The current volume of a playing voice, or -1.
    float GetVolume(VoiceId voice) const;

private:
    struct Voice {
        double endTime = 0;  // never, for loops
        float volume = 0;
        bool loop = false;
    };
    std::vector<PlayRecord> _plays;
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
    double _time = 0;
};

}  // namespace Mirefold::Engine
