#pragma once

#include "engine/Audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// The game's sound: named sources (each with a volume and a mute switch, like the audio sources
/// the sound service drives), clips read on first use from "<content>/SFX/<id>.json", and a
/// backend that plays them. A clip's samples are synthesised only when a device is to play it, off
/// the frame thread; the recorder needs only its length, known from the recipe. Volume fades are
/// tweens that call `SetVolume` every frame. Single-threaded; owns its backend.
class AudioSystem {
public:
    using SourceId = int;

    /// Plays through `backend`; clips come from `contentDirectory`/SFX. A null backend records.
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::string contentDirectory);
    ~AudioSystem();

    /// The clip of `id`, read once and cached (the backend is asked to prepare its samples); null
    /// (one logged error per id) when its recipe is missing or bad.
    AudioClipPtr LoadClip(std::string_view id);
    /// Whether "SFX/<id>.json" exists (nothing is logged).
    bool HasClip(std::string_view id) const;
    /// Whether the clip `id` has been read already (a later `LoadClip` costs a lookup).
    bool IsClipLoaded(std::string_view id) const { return _clips.find(id) != _clips.end(); }

    /// A new source at volume 1, unmuted. `name` is for logs and records.
    SourceId CreateSource(std::string_view name);
    /// Stops everything the source plays and forgets it; unknown ids are ignored.
    void DestroySource(SourceId source);
    /// Plays `clip` once on `source` at the source's volume × `volumeScale`; sounds overlap.
    void PlayOneShot(SourceId source, const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// Makes `clip` the source's own clip and starts it (looping when `loop`), replacing what it played.
    void Play(SourceId source, const AudioClipPtr& clip, bool loop);
    void Stop(SourceId source);
    /// Whether the source's own clip (not its one-shots) is playing.
    bool IsPlaying(SourceId source) const;
    /// Volume in [0, 1]; applies at once to everything the source plays.
    void SetVolume(SourceId source, float volume);
    float GetVolume(SourceId source) const;
    /// A muted source keeps playing (and keeps its volume) without being heard.
    void SetMute(SourceId source, bool muted);
    bool IsMuted(SourceId source) const;
    /// Scales every source.
    void SetMasterVolume(float volume);

    /// Once per frame with the unscaled time in seconds.
    void Update(double timeSeconds);

    /// Plays through `backend` from now on (null: the recorder). What the old backend played stops;
    /// each source's own looping clip (music) restarts on the new one, one-shots are dropped. The
    /// new backend is asked to prepare every clip read so far.
    void ReplaceBackend(std::unique_ptr<AudioBackend> backend);

    AudioBackend& GetBackend() { return *_backend; }
    const std::string& GetContentDirectory() const { return _contentDirectory; }
    /// Where clips not loaded yet are read from; cached clips stay.
    void SetContentDirectory(std::string directory) {
        _contentDirectory = std::move(directory);
        _failed.clear();
    }

private:
    struct Voice {
        AudioBackend::VoiceId id = 0;
        float scale = 1.0f;
    };
    struct Source {
        std::string name;
        float volume = 1.0f;
        bool muted = false;
        Voice main;
        AudioClipPtr mainClip;  // kept to restart a loop on another backend
        bool mainLoops = false;
        std::vector<Voice> shots;
    };
    float Effective(const Source& s, float scale) const {
        return s.muted ? 0.0f : s.volume * scale * _master;
    }
    void Refresh(Source& s);
    Source* Find(SourceId id);
    const Source* Find(SourceId id) const;

    std::unique_ptr<AudioBackend> _backend;
    std::string _contentDirectory;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
    std::set<std::string, std::less<>> _failed;
    std::map<SourceId, Source> _sources;
    SourceId _nextSource = 1;
    float _master = 1.0f;
};

}  // namespace Mirefold::Engine
