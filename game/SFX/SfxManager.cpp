/*
 * Turns sound events into playback on four audio sources and moves their volumes between a menu
 * mix and a gameplay mix. Missing sources are made first, handlers are subscribed on enable, Start
 * sets the opening volumes, and from then on Update restarts either music track once it has
 * stopped. Sound events end in Play and music in KeepPlaying; both get their clip from
 * GetAudioClip. The _isGameplay flag decides which mix events take effect, and each fading source
 * has its own tween slot, so a new fade replaces the one under way.
 */
#include "SFX/SfxManager.h"

#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "SFX/SfxSetting.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/AudioSourceComponent.h"
#include "engine/Scene/TweenAudio.h"

#include <algorithm>

namespace Mirefold::Kavo2::SFX {

using Engine::AudioSourceComponent;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// Each call adds another child, so Initialize tests the handle before calling it.
Engine::Handle<AudioSourceComponent> MakeSource(Engine::SceneObject& owner, const char* name) {
    return Engine::Handle<AudioSourceComponent>(
        &owner.CreateChild(name).AddComponent<AudioSourceComponent>());
}

}  // namespace

void SfxManager::Initialize() {
    Engine::SceneObject& owner = *GetSceneObject();
    if (!soundSource) soundSource = MakeSource(owner, "Sound Source");
    if (!musicSource) musicSource = MakeSource(owner, "Music Source");
    if (!gameplaySoundSource) gameplaySoundSource = MakeSource(owner, "Gameplay Sound Source");
    if (!gameplayMusicSource) gameplayMusicSource = MakeSource(owner, "Gameplay Music Source");
}

void SfxManager::OnEnable() {
    // A duplicate is enabled for the rest of the frame it wakes in; it must not play too.
    if (instance.Get() != this) return;
    // The pointer is used untested: the observer service must exist before this component is
    // enabled.
    ObserverService& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&SfxManager::OnToggleSound>(ObserverEvent::Sound::OnToggleSound, this);
    subscriptions += bus.Subscribe<&SfxManager::OnToggleMusic>(ObserverEvent::Sound::OnToggleMusic, this);
    subscriptions += bus.Subscribe<&SfxManager::OnPlaySound>(ObserverEvent::Sound::OnPlaySound, this);
    subscriptions +=
        bus.Subscribe<&SfxManager::OnPlayGameplaySound>(ObserverEvent::Sound::OnPlayGameplaySound, this);
    subscriptions += bus.Subscribe<&SfxManager::OnMainMenu>(ObserverEvent::OnMetaStateBegin::MainMenu, this);
    subscriptions += bus.Subscribe<&SfxManager::OnGameplay>(ObserverEvent::OnMetaStateBegin::Gameplay, this);
    subscriptions +=
        bus.Subscribe<&SfxManager::OnStopGameplayMusic>(ObserverEvent::Sound::OnStopGameplayMusic, this);
}

void SfxManager::Start() {
    // One missing source skips the whole set-up, including the opening fade and the warm-up list.
    if (!musicSource || !gameplayMusicSource || !gameplaySoundSource || !soundSource) return;
    musicSource->SetVolume(0.0f);
    // Both tracks always run: the gameplay music starts silent, or it would play over the menu.
    gameplayMusicSource->SetVolume(0.0f);
    // The opening volumes must already form the menu mix, because OnMainMenu returns early while
    // _isGameplay is still false.
    gameplaySoundSource->SetVolume(BackgroundGameplaySoundVolume);
    soundSource->SetVolume(menuSoundVolume);
    Fade(_menuMusicTween, musicSource.Get(), musicVolume, 5.0f, Engine::Ease::InSine);
    // Clips are queued by recipe id, so "SFX/GunFire" is stored as "GunFire". A clip named by two
    // settings is queued twice.
    for (const auto& setting :
         Meta::ResourceManager::LoadAll<SfxSetting>(std::string(SfxSetting::FolderPath))) {
        for (const std::string& clip : setting->clips) _warmUp.push_back(SfxSetting::GetRecipeId(clip));
    }
    // Last first: the list is consumed from its end.
    std::reverse(_warmUp.begin(), _warmUp.end());
}

void SfxManager::Update() {
    // Both tracks are polled every frame whatever the mix, so a track that ends while silent is
    // restarted too.
    KeepPlaying(gameplayMusicSource.Get(), GameplayMusicId);
    KeepPlaying(musicSource.Get(), MenuMusicId);
    if (!_warmUp.empty()) {
        if (auto* engine = Engine::Engine::TryCurrent())
            engine->GetSystem<Engine::AudioContext>().GetAudio().LoadClip(_warmUp.back());
        // The entry goes even when there is no engine to load it, so the list always drains.
        _warmUp.pop_back();
    }
}

void SfxManager::KeepPlaying(AudioSourceComponent* source, std::string_view id) {
    // The playing test has to come before GetAudioClip, which advances the picker of an id with
    // several clips: asking every frame would use up the cycle unheard.
    if (!source || source->IsPlaying()) return;
    const auto setting = Meta::ResourceManager::Load<SfxSetting>(SfxSetting::GetPath(id));
    Engine::AudioClipPtr clip = GetAudioClip(id, setting.get());
    // A clip comes back only for settings that exist, so `setting` is read below without a test.
    // With no clip the source stays stopped and the next frame tries again.
    if (!clip) return;
    // A single track loops seamlessly; several take turns, so each ends and the next is picked.
    source->loop = setting->clips.size() == 1;
    source->SetClip(std::move(clip));
    source->Play();
}

Engine::AudioClipPtr SfxManager::GetAudioClip(std::string_view id) {
    return GetAudioClip(id, Meta::ResourceManager::Load<SfxSetting>(SfxSetting::GetPath(id)).get());
}

Engine::AudioClipPtr SfxManager::GetAudioClip(std::string_view id, const SfxSetting* setting) {
    if (!setting || setting->clips.empty()) return nullptr;
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    std::string clipPath;
    if (setting->clips.size() == 1) {
        clipPath = setting->clips.front();
    } else {
        // The picker is kept between calls because it holds the place in the cycle. The map's
        // transparent comparison finds it by string_view, so a key string is built only on first
        // use.
        auto picker = _dict.find(id);
        if (picker == _dict.end()) picker = _dict.emplace(std::string(id), setting->clips).first;
        clipPath = picker->second.Next();
    }
    // The same recipe id form as in the warm-up list, so both ask for a clip by the same name.
    return engine->GetSystem<Engine::AudioContext>().GetAudio().LoadClip(SfxSetting::GetRecipeId(clipPath));
}

void SfxManager::Play(AudioSourceComponent* source, std::string_view id) {
    if (!source) return;
    const auto setting = Meta::ResourceManager::Load<SfxSetting>(SfxSetting::GetPath(id));
    // The scale travels with the shot and is not set on the source, whose volume belongs to the
    // fades.
    if (Engine::AudioClipPtr clip = GetAudioClip(id, setting.get()))
        source->PlayOneShot(clip, setting->volumeScale);
}

void SfxManager::OnToggleSound(bool muted) {
    if (soundSource) soundSource->SetMute(muted);
    if (gameplaySoundSource) gameplaySoundSource->SetMute(muted);
}

void SfxManager::OnToggleMusic(bool muted) {
    if (musicSource) musicSource->SetMute(muted);
    if (gameplayMusicSource) gameplayMusicSource->SetMute(muted);
}

void SfxManager::OnPlaySound(const std::string& id) {
    Play(soundSource.Get(), id);
}

void SfxManager::OnPlayGameplaySound(const std::string& id) {
    Play(gameplaySoundSource.Get(), id);
}

void SfxManager::OnGameplay() {
    // A repeated event is dropped, or it would start all three fades over.
    if (_isGameplay) return;
    _isGameplay = true;
    // With the default volumes the gameplay channel rises from 0.05 to 0.9 and the menu music
    // falls to 0 within 1 s, while the gameplay music takes 3 s to reach 0.6.
    Fade(_gameplaySoundTween, gameplaySoundSource.Get(), gameplaySoundVolume, 1.0f, Engine::Ease::OutQuad);
    Fade(_menuMusicTween, musicSource.Get(), 0.0f, 1.0f, Engine::Ease::OutSine);
    Fade(_gameplayMusicTween, gameplayMusicSource.Get(), musicVolume, 3.0f, Engine::Ease::InSine);
}

void SfxManager::OnMainMenu() {
    // An event that arrives at start-up ends here and leaves the 5 s fade from Start running.
    if (!_isGameplay) return;
    _isGameplay = false;
    Fade(_gameplaySoundTween, gameplaySoundSource.Get(), BackgroundGameplaySoundVolume, 1.0f,
         Engine::Ease::OutQuad);
    Fade(_gameplayMusicTween, gameplayMusicSource.Get(), 0.0f, 1.0f, Engine::Ease::OutSine);
    Fade(_menuMusicTween, musicSource.Get(), musicVolume, 3.0f, Engine::Ease::InSine);
}

void SfxManager::OnStopGameplayMusic() {
    // Only a run's music is lowered: in the menu mix the track is silent and must stay so.
    if (!_isGameplay) return;
    // Uses the same tween slot as the rise in OnGameplay, so a rise still under way is cut off.
    // _isGameplay stays set, and the level holds until OnMainMenu takes it to 0.
    Fade(_gameplayMusicTween, gameplayMusicSource.Get(), StoppedGameplayMusicVolume, 1.0f,
         Engine::Ease::OutSine);
}

void SfxManager::Fade(Engine::Tween& tween, AudioSourceComponent* source, float volume, float duration,
                      Engine::Ease ease) {
    // Killed before the source is tested and before the new tween starts, so two tweens never pull
    // at one volume.
    tween.Kill();
    if (!source) return;
    tween = Engine::TweenAudio::VolumeTo(*source, volume, duration).SetEase(ease).SetUpdate(true);
}

}  // namespace Mirefold::Kavo2::SFX
