#pragma once

#include "engine/Audio/AudioClip.h"

#include <cstdint>

namespace Mirefold::Engine {

/// Plays clips: the SDL_mixer device or a recorder that plays nothing. Voices are addressed by
/// ids that never repeat; an id whose voice ended reads as not playing. Only a backend that plays
/// through a device asks for a clip's samples; the recorder needs its length only.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioBackend() = default;
    /// Starts `clip` at `volume` in [0, 1]; 0 when it cannot play. A device may start hearing it a
    /// little later, once its samples are made; the voice counts as playing from now.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    /// `clip` may play soon: a device makes its samples ahead, off the frame thread. The default
    /// (the recorder) does nothing.
    virtual void Prepare(const AudioClipPtr& clip) { (void)clip; }
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Called once per frame with the game's unscaled time in seconds.
    virtual void Update(double timeSeconds) = 0;
    /// "sdl_mixer" or "recording".
    virtual const char* GetName() const = 0;
};

}  // namespace Mirefold::Engine
