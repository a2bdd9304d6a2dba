#pragma once

#include "engine/Audio/AudioClip.h"

#include <cstdint>

namespace Mirefold::Engine {

/// Plays clips: the SDL_mixer device or a recorder that plays nothing. Voices are addressed by
/// ids that never repeat; an id whose voice ended reads as not playing.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioBackend() = default;
    /// Starts `clip` at `volume` in [0, 1]; 0 when it cannot play.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Called once per frame with the game's unscaled time in seconds.
    virtual void Update(double timeSeconds) = 0;
    /// "sdl_mixer", "sdl_mixer (dummy driver)" or "recording".
    virtual const char* GetName() const = 0;
};

}  // namespace Mirefold::Engine
