/*
 * Keeps a table of sources and a cache of clips, and turns calls on a source id into voices of the
 * backend. A voice's loudness comes from `Effective`; each voice keeps its own scale, so `Refresh`
 * can work the product out again when a volume, a mute or the master changes. Calls on an unknown
 * source id do nothing or report silence. `Update` must run regularly, because finished one-shots
 * leave their source's list there.
 */
#include "engine/Audio/AudioSystem.h"

#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Audio/SfxRecipe.h"
#include "engine/Audio/Synth.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Mirefold::Engine {

// `_backend` is never null from here on, which is why the other methods use it unchecked.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::string contentDirectory)
    : _backend(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()),
      _contentDirectory(std::move(contentDirectory)) {}

AudioSystem::~AudioSystem() = default;

// Only looks for the file: a recipe that exists but doesn't parse gives true here and null from
// `LoadClip`.
bool AudioSystem::HasClip(std::string_view id) const {
    return std::filesystem::exists(_contentDirectory + "/SFX/" + std::string(id) + ".json");
}

AudioClipPtr AudioSystem::LoadClip(std::string_view id) {
    if (const auto it = _clips.find(id); it != _clips.end()) return it->second;
    // A failed id is neither read nor logged again until `SetContentDirectory` clears the set.
    if (_failed.contains(id)) return nullptr;
    const std::string path = _contentDirectory + "/SFX/" + std::string(id) + ".json";
    std::ifstream file(path);
    // Stays empty when the file can't be opened, so the validity check below handles a missing
    // file and a bad one alike.
    AudioRecipe recipe;
    if (!file) {
        Log::Error("No sound recipe for \"" + std::string(id) + "\" at " + path);
    } else {
        std::stringstream text;
        text << file.rdbuf();
        recipe = AudioRecipe::Parse(text.str(), path);
    }
    if (!recipe.IsValid()) {
        _failed.emplace(id);
        return nullptr;
    }
    AudioClipPtr clip = Synth::MakeClip(recipe, id);
    _clips.emplace(std::string(id), clip);
    _backend->Prepare(clip);
    return clip;
}

AudioSystem::SourceId AudioSystem::CreateSource(std::string_view name) {
    // Ids only count up and are not reused, so the id of a destroyed source can't reach a newer
    // one.
    const SourceId id = _nextSource++;
    _sources[id].name = std::string(name);
    return id;
}

AudioSystem::Source* AudioSystem::Find(SourceId id) {
    const auto it = _sources.find(id);
    return it == _sources.end() ? nullptr : &it->second;
}

const AudioSystem::Source* AudioSystem::Find(SourceId id) const {
    const auto it = _sources.find(id);
    return it == _sources.end() ? nullptr : &it->second;
}

void AudioSystem::PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale) {
    Source* s = Find(id);
    if (!s || !clip) return;
    const AudioBackend::VoiceId voice = _backend->Play(clip, Effective(*s, volumeScale), false);
    if (voice != 0) s->shots.push_back({voice, volumeScale});
}

// A null clip just stops the current one and leaves the source without a clip of its own.
void AudioSystem::Play(SourceId id, const AudioClipPtr& clip, bool loop) {
    Source* s = Find(id);
    if (!s) return;
    if (s->main.id != 0) _backend->Stop(s->main.id);
    s->main = {clip ? _backend->Play(clip, Effective(*s, 1.0f), loop) : 0, 1.0f};
    s->mainClip = clip;
    s->mainLoops = loop;
}

void AudioSystem::DestroySource(SourceId id) {
    Source* s = Find(id);
    if (!s) return;
    if (s->main.id != 0) _backend->Stop(s->main.id);
    for (const Voice& v : s->shots) _backend->Stop(v.id);
    _sources.erase(id);
}

// Voice ids belong to the backend that gave them out, so all are stopped and cleared before the
// swap; a leftover id could name some other voice on the new backend.
void AudioSystem::ReplaceBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& [id, s] : _sources) {
        if (s.main.id != 0) _backend->Stop(s.main.id);
        for (const Voice& v : s.shots) _backend->Stop(v.id);
        s.shots.clear();
        s.main = {};
    }
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    for (const auto& [id, clip] : _clips) _backend->Prepare(clip);
    for (auto& [id, s] : _sources) {
        if (s.mainClip && s.mainLoops) s.main = {_backend->Play(s.mainClip, Effective(s, 1.0f), true), 1.0f};
    }
}

// One-shots play on. Dropping `mainClip` also keeps `ReplaceBackend` from restarting a loop that
// was stopped.
void AudioSystem::Stop(SourceId id) {
    Source* s = Find(id);
    if (!s) return;
    _backend->Stop(s->main.id);
    s->main = {};
    s->mainClip = nullptr;
}

bool AudioSystem::IsPlaying(SourceId id) const {
    const Source* s = Find(id);
    return s && s->main.id != 0 && _backend->IsPlaying(s->main.id);
}

void AudioSystem::Refresh(Source& s) {
    if (s.main.id != 0) _backend->SetVolume(s.main.id, Effective(s, s.main.scale));
    for (const Voice& v : s.shots) _backend->SetVolume(v.id, Effective(s, v.scale));
}

void AudioSystem::SetVolume(SourceId id, float volume) {
    if (Source* s = Find(id)) {
        s->volume = std::clamp(volume, 0.0f, 1.0f);
        Refresh(*s);
    }
}

float AudioSystem::GetVolume(SourceId id) const {
    const Source* s = Find(id);
    return s ? s->volume : 0.0f;
}

void AudioSystem::SetMute(SourceId id, bool muted) {
    if (Source* s = Find(id)) {
        s->muted = muted;
        Refresh(*s);
    }
}

bool AudioSystem::IsMuted(SourceId id) const {
    const Source* s = Find(id);
    return s && s->muted;
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, s] : _sources) Refresh(s);
}

// The backend moves on first, so shots that end at this time are dropped in the same call.
void AudioSystem::Update(double timeSeconds) {
    _backend->Update(timeSeconds);
    for (auto& [id, s] : _sources)
        std::erase_if(s.shots, [&](const Voice& v) { return !_backend->IsPlaying(v.id); });
}

}  // namespace Mirefold::Engine
