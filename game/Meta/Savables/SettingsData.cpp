#include "Meta/Savables/SettingsData.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"

namespace Mirefold::Kavo2::Meta::Savables {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void SettingsData::ToggleSound(bool mute) {
    if (mute == _soundMuted) return;
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleSound, mute);
    _soundMuted = mute;
    SetDirty();
}

void SettingsData::ToggleMusic(bool mute) {
    if (mute == _musicMuted) return;
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleMusic, mute);
    _musicMuted = mute;
    SetDirty();
}

void SettingsData::ToggleHaptic(bool disable) {
    _hapticDisabled = disable;
    SetDirty();
}

void SettingsData::OnEveryLoad() {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleSound, _soundMuted);
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleMusic, _musicMuted);
    Savable::OnEveryLoad();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
