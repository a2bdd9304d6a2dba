#pragma once

#include "Extensions/Singleton.h"
#include "Utility/UniqueRandom.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Core/Handle.h"
#include "engine/Tween/Tween.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class AudioSourceComponent;
}

namespace Mirefold::Kavo2::SFX {

struct SfxSetting;

/// Plays every sound and both music tracks; nothing else touches audio. Other parts notify a sound
/// id on the interface channel ("Sound_OnPlaySound") or the gameplay channel
/// ("Sound_OnPlayGameplaySound"); the player's switches mute sounds and music
/// ("Sound_OnToggleSound", "Sound_OnToggleMusic") without touching volumes. Menu and gameplay
/// music run all the time on their own sources and cross-fade between the menu mix and the
/// gameplay mix as the application enters the main menu or a run. Volume fades run on real time,
/// so slow motion and pauses do not hold them. A single-instance service.
class SfxManager final : public Extensions::Singleton<SfxManager> {
public:
    static constexpr std::string_view MenuMusicId = "MenuMusic";
    static constexpr std::string_view GameplayMusicId = "GameplayMusic";
    /// Gameplay channel volume outside a run (the demonstration behind the menu).
    static constexpr float BackgroundGameplaySoundVolume = 0.05f;
    /// Gameplay music volume after a run's game state changes, until the next mix.
    static constexpr float StoppedGameplayMusicVolume = 0.1f;

    /// Scene data: full volume of either music track, of the gameplay channel during a run, and
    /// of the interface channel; all in [0, 1].
    float musicVolume = 0.6f;
    float gameplaySoundVolume = 0.9f;
    float menuSoundVolume = 0.9f;

    /// Scene data: the four sources (interface sounds, menu music, gameplay sounds, gameplay
    /// music). Any left unset is made on a child of the service when it wakes.
    Engine::Handle<Engine::AudioSourceComponent> soundSource;
    Engine::Handle<Engine::AudioSourceComponent> musicSource;
    Engine::Handle<Engine::AudioSourceComponent> gameplaySoundSource;
    Engine::Handle<Engine::AudioSourceComponent> gameplayMusicSource;

    /// The next clip of sound id `id` from its settings ("SFX/Settings/<id>"); null when it has no
    /// settings or no clips.
    Engine::AudioClipPtr GetAudioClip(std::string_view id);
    /// The next clip of `id` from `setting`: none for no clips, the clip for one, the id's picker
    /// (every clip once per cycle, made on first use) for several.
    Engine::AudioClipPtr GetAudioClip(std::string_view id, const SfxSetting* setting);

    /// Whether the gameplay mix is on.
    bool IsGameplay() const { return _isGameplay; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnToggleSound(bool muted);
    void OnToggleMusic(bool muted);
    /// Plays `id` once on the interface channel.
    void OnPlaySound(const std::string& id);
    /// Plays `id` once on the gameplay channel.
    void OnPlayGameplaySound(const std::string& id);
    /// Switches to the menu mix (only from the gameplay mix).
    void OnMainMenu();
    /// Switches to the gameplay mix (only from the menu mix).
    void OnGameplay();
    /// Drops the gameplay music to `StoppedGameplayMusicVolume` over 1 s (in the gameplay mix only).
    void OnStopGameplayMusic();

protected:
    /// Makes the sources that the scene did not give.
    void Initialize() override;

private:
    void Play(Engine::AudioSourceComponent* source, std::string_view id);
    /// Keeps `source` playing its track: when it has stopped, the next clip of `id` starts.
    void KeepPlaying(Engine::AudioSourceComponent* source, std::string_view id);
    /// Fades `source` to `volume` over `duration` real seconds with `ease`, replacing `tween`.
    static void Fade(Engine::Tween& tween, Engine::AudioSourceComponent* source, float volume, float duration,
                     Engine::Ease ease);

    std::map<std::string, Utilities::UniqueRandom<std::string>, std::less<>> _dict;
    /// Clips still to read ahead of their first play, one a frame from the start: a sound device
    /// then makes their samples off the frame thread, so that no strike or kill waits for its sound.
    std::vector<std::string> _warmUp;
    Engine::Tween _gameplaySoundTween;
    Engine::Tween _gameplayMusicTween;
    Engine::Tween _menuMusicTween;
    bool _isGameplay = false;
};

}  // namespace Mirefold::Kavo2::SFX
