#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Component.h"

#include <string_view>

namespace Mirefold::Engine {

/// An audio source on a scene object, over one source of the context's `AudioSystem`: its own
/// clip (music: looping), one-shots that overlap, a volume in [0, 1] and a mute switch that keeps
/// the volume. The source is made with the component and stops everything it plays when the
/// component is deleted. Without an engine every call does nothing.
class AudioSourceComponent : public Component {
public:
    AudioSourceComponent();
    ~AudioSourceComponent() override;

    /// The source's own clip, by sound id ("<content>/SFX/<id>.json") or directly; `Play` starts it.
    void SetClip(std::string_view soundId);
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    const AudioClipPtr& GetClip() const { return _clip; }
    bool loop = false;

    /// Starts the own clip from the beginning (looping when `loop`).
    void Play();
    void Stop();
    bool IsPlaying() const;

    /// Plays `clip` once at the volume × `volumeScale`; sounds overlap.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// The same by sound id; an unknown id plays nothing (logged once).
    void PlayOneShot(std::string_view soundId, float volumeScale = 1.0f);

    float GetVolume() const;
    void SetVolume(float volume);
    bool IsMuted() const;
    void SetMute(bool muted);

    AudioSystem::SourceId GetSourceId() const { return _source; }

private:
    AudioSystem* GetAudio() const;

    AudioSystem::SourceId _source = 0;
    AudioClipPtr _clip;
};

}  // namespace Mirefold::Engine
