/*
 * Does a sound device's bookkeeping without sound: `Play` logs the start and adds a voice with an
 * end time, and `Update` drops the voices that are over. The clock moves only in `Update`, so
 * plays between two updates share one time.
 */
#include "engine/Audio/RecordingAudioBackend.h"

namespace Mirefold::Engine {

AudioBackend::VoiceId RecordingAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    _plays.push_back({clip->id, volume, loop, _time});
    const VoiceId id = _next++;
    _voices[id] = {_time + clip->GetDuration(), volume, loop};
    return id;
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    return _voices.contains(voice);
}

float RecordingAudioBackend::GetVolume(VoiceId voice) const {
    const auto it = _voices.find(voice);
    return it == _voices.end() ? -1.0f : it->second.volume;
}

void RecordingAudioBackend::Update(double timeSeconds) {
    _time = timeSeconds;
    // A 0.5 s clip started at 2.0 goes at the first update at 2.5 or later.
    std::erase_if(_voices, [&](const auto& kv) { return !kv.second.loop && kv.second.endTime <= _time; });
}

}  // namespace Mirefold::Engine
