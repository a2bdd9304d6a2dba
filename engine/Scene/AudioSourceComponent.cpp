/*
 * Forwards playback, volume and mute calls to the current context's `AudioSystem`, naming the
 * source by the id that the constructor obtained. The calls look the system up again through
 * `GetAudio` instead of keeping a pointer, and turn into no-ops or neutral answers when it gives
 * null. Only the id, the clip and the loop flag live here; volume and mute are asked of the audio
 * system each time.
 */
#include "engine/Scene/AudioSourceComponent.h"

#include "engine/Core/Engine.h"
#include "engine/Scene/AudioContext.h"

namespace Mirefold::Engine {

AudioSourceComponent::AudioSourceComponent() {
    if (AudioSystem* audio = GetAudio()) _source = audio->CreateSource("source");
}

AudioSourceComponent::~AudioSourceComponent() {
    Engine* engine = Engine::TryCurrent();
    // `GetAudio` would go through `GetSystem`, which makes a missing system; a destructor running
    // late must not do that, so it uses `FindSystem`, which may give null.
    AudioContext* context = engine ? engine->FindSystem<AudioContext>() : nullptr;
    if (context && _source != 0) context->GetAudio().DestroySource(_source);
}

AudioSystem* AudioSourceComponent::GetAudio() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->GetSystem<AudioContext>().GetAudio() : nullptr;
}

void AudioSourceComponent::SetClip(std::string_view soundId) {
    AudioSystem* audio = GetAudio();
    // Without an engine the previous clip is dropped, not kept. The audio system hears of a new
    // clip only at the next `Play`.
    _clip = audio ? audio->LoadClip(soundId) : nullptr;
}

void AudioSourceComponent::Play() {
    if (AudioSystem* audio = GetAudio()) audio->Play(_source, _clip, loop);
}

void AudioSourceComponent::Stop() {
    if (AudioSystem* audio = GetAudio()) audio->Stop(_source);
}

bool AudioSourceComponent::IsPlaying() const {
    const AudioSystem* audio = GetAudio();
    return audio && audio->IsPlaying(_source);
}

void AudioSourceComponent::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (AudioSystem* audio = GetAudio()) audio->PlayOneShot(_source, clip, volumeScale);
}

void AudioSourceComponent::PlayOneShot(std::string_view soundId, float volumeScale) {
    if (AudioSystem* audio = GetAudio()) audio->PlayOneShot(_source, audio->LoadClip(soundId), volumeScale);
}

float AudioSourceComponent::GetVolume() const {
    const AudioSystem* audio = GetAudio();
    return audio ? audio->GetVolume(_source) : 0.0f;
}

void AudioSourceComponent::SetVolume(float volume) {
    if (AudioSystem* audio = GetAudio()) audio->SetVolume(_source, volume);
}

bool AudioSourceComponent::IsMuted() const {
    const AudioSystem* audio = GetAudio();
    return audio && audio->IsMuted(_source);
}

void AudioSourceComponent::SetMute(bool muted) {
    if (AudioSystem* audio = GetAudio()) audio->SetMute(_source, muted);
}

}  // namespace Mirefold::Engine
