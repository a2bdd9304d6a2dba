#pragma once

#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The player's sound, music and vibration switches; all on in a new game. The sound and music
/// states are announced on the event bus after every load and on every change, so the sound
/// service follows them.
class SettingsData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.SettingsData";
    bool MusicMuted() const { return _musicMuted; }
    bool SoundMuted() const { return _soundMuted; }
    bool HapticDisabled() const { return _hapticDisabled; }

    /// Unless already so: notifies "Sound_OnToggleSound" (mute), stores it, marks the record dirty.
    void ToggleSound(bool mute);
    /// Unless already so: notifies "Sound_OnToggleMusic" (mute), stores it, marks the record dirty.
    void ToggleMusic(bool mute);
    /// Stores the vibration switch and marks the record dirty, with no event.
    void ToggleHaptic(bool disable);

    /// Notifies "Sound_OnToggleSound" then "Sound_OnToggleMusic" with the stored switches.
    void OnEveryLoad() override;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_musicMuted", &SettingsData::_musicMuted},
                          Field{"_soundMuted", &SettingsData::_soundMuted},
                          Field{"_hapticDisabled", &SettingsData::_hapticDisabled}};
    }

private:
    bool _musicMuted = false;
    bool _soundMuted = false;
    bool _hapticDisabled = false;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
