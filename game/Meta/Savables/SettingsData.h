#pragma once

#include "Meta/Savables/Savable.h"
#include "engine/Input/InputBindings.h"
#include "engine/Serialization/Fields.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::Meta::Savables {

/// The player's sound, music and vibration switches; all on in a new game. The sound and music
/// states are announced on the event bus after every load and on every change, so the sound
/// service follows them.
///
/// Also the comfort and control choices a settings screen offers, each read where it applies:
/// how strongly the camera shakes (`GetScreenShakeScale`, read by every shake), whether white
/// flashes and bursts are toned down (`ReduceFlashes`), the interface text size (`GetTextScale`,
/// read by the interface canvases) and the key and controller bindings; and the desktop's display
/// and language choices, which the start-up applies. A save from before these existed loads them
/// as their defaults.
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

    /// The text sizes offered, in percent.
    static constexpr std::array<int, 3> TextSizes = {100, 125, 150};
    /// The brightest a white flash or burst gets with reduced flashes, as a share of its full strength.
    static constexpr float ReducedFlashStrength = 0.35f;

    /// 1 = full camera shakes (the default), 0 = none; every shake's strength is multiplied by it.
    float GetScreenShakeScale() const { return _screenShakeScale; }
    /// Stores `scale` cut into [0, 1] (not a number: 1) and marks the record dirty when it changed.
    void SetScreenShakeScale(float scale);
    /// The loaded record's shake strength; 1 before the save is loaded (tools, tests).
    static float GetCurrentShakeScale();
    /// `CapFlash` of the loaded record; `strength` as it is before the save is loaded.
    static float CapCurrentFlash(float strength);

    bool ReduceFlashes() const { return _reduceFlashes; }
    void ToggleReduceFlashes(bool reduce);
    /// How strong a flash or burst of full strength `strength` may be: as it is, or capped when
    /// flashes are reduced.
    float CapFlash(float strength) const;

    /// The interface text size in percent: 100, 125 or 150.
    int GetTextSize() const { return _textSize; }
    /// The factor the interface canvases scale text by: 1, 1.25 or 1.5.
    float GetTextScale() const { return static_cast<float>(_textSize) / 100.0f; }
    /// Stores one of `TextSizes` and, when it changed, notifies "Settings_OnTextSizeChanged" with it;
    /// false (nothing changes) for another value.
    bool SetTextSize(int percent);

    /// The display the player chose in the settings: full screen or a window (the default). The
    /// next launch opens so.
    bool IsFullscreen() const { return _fullscreen; }
    /// Stores the choice and marks the record dirty when it changed.
    void SetFullscreen(bool fullscreen);
    /// The language the player chose in the settings ("en", "de", ...); empty while none was.
    const std::string& GetLanguage() const { return _language; }
    /// Stores `code` when it is a language code (`IsLanguageCode`) and marks the record dirty when
    /// it changed; false (nothing changes) otherwise.
    bool SetLanguage(const std::string& code);
    /// 1 to 16 letters, digits, '-' or '_': a code names a file of texts and is never a path.
    static bool IsLanguageCode(std::string_view code);

    const Engine::InputBindings& GetBindings() const { return _bindings; }
    /// Binds `key` to `action` in key slot `slot`, as `InputBindings::SetKey` (refusals change
    /// nothing; `InputBindings::DescribeRefusal` says why); the record is dirty when it changed.
    Engine::InputBindings::Change BindKey(Engine::InputAction action, std::size_t slot, Engine::Key key);
    Engine::InputBindings::Change BindButton(Engine::InputAction action, std::size_t slot,
                                             Engine::GamepadButton button);
    Engine::InputBindings::Change UnbindKey(Engine::InputAction action, std::size_t slot);
    Engine::InputBindings::Change UnbindButton(Engine::InputAction action, std::size_t slot);
    void ResetBindings(Engine::InputAction action);
    void ResetAllBindings();

    /// Notifies "Sound_OnToggleSound" then "Sound_OnToggleMusic" with the stored switches.
    void OnEveryLoad() override;
    /// Reads the stored bindings; a stored value out of range or a binding that cannot be is
    /// logged and left at its default.
    void OnNonFirstLoad() override;
    void OnPreSave() override;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_musicMuted", &SettingsData::_musicMuted},
                          Field{"_soundMuted", &SettingsData::_soundMuted},
                          Field{"_hapticDisabled", &SettingsData::_hapticDisabled},
                          Field{"_screenShakeScale", &SettingsData::_screenShakeScale},
                          Field{"_reduceFlashes", &SettingsData::_reduceFlashes},
                          Field{"_textSize", &SettingsData::_textSize},
                          Field{"_keyBindings", &SettingsData::_keyBindings},
                          Field{"_buttonBindings", &SettingsData::_buttonBindings},
                          Field{"_fullscreen", &SettingsData::_fullscreen},
                          Field{"_language", &SettingsData::_language}};
    }

private:
    /// Stores a changed binding in the stored form and marks the record dirty.
    Engine::InputBindings::Change Keep(Engine::InputBindings::Change change);
    void StoreBindings();

    bool _musicMuted = false;
    bool _soundMuted = false;
    bool _hapticDisabled = false;
    float _screenShakeScale = 1.0f;
    bool _reduceFlashes = false;
    int _textSize = 100;
    bool _fullscreen = false;
    std::string _language;
    /// The bindings as stored: by action name ("Left"), the key (button) names of the actions the
    /// player changed; an action not listed has its defaults, so new defaults reach it.
    std::map<std::string, std::vector<std::string>> _keyBindings;
    std::map<std::string, std::vector<std::string>> _buttonBindings;
    Engine::InputBindings _bindings;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
