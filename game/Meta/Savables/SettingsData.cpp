/*
 * Holds the player's preferences and keeps two forms of the input bindings: the live _bindings
 * object, and the name lists that are written to the save. Setters change a value, mark the record
 * dirty and, for sound, music and text size, notify listeners. Binding edits go through _bindings
 * first and are then copied to the lists by StoreBindings. On loading an existing record,
 * OnNonFirstLoad does the reverse, parsing the lists and composing _bindings from them, before
 * OnEveryLoad announces the audio switches.
 */
#include "Meta/Savables/SettingsData.h"

#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Log.h"
#include "engine/Input/KeyNames.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Meta::Savables {

using Engine::InputAction;
using Engine::InputBindings;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

constexpr std::string_view Where = "SettingsData";

}  // namespace

void SettingsData::ToggleSound(bool mute) {
    if (mute == _soundMuted) return;
    // Sent before the field changes: a listener that reads SoundMuted during the event still sees
    // the old value and must use the argument.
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
    // No comparison with the old value, so the record becomes dirty even when the switch stays the
    // same.
    _hapticDisabled = disable;
    SetDirty();
}

void SettingsData::OnEveryLoad() {
    // Sent without comparing, since listeners have to learn the loaded state even when it equals
    // the default.
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleSound, _soundMuted);
    ObserverService::instance->Notify(ObserverEvent::Sound::OnToggleMusic, _musicMuted);
    Savable::OnEveryLoad();
}

void SettingsData::SetScreenShakeScale(float scale) {
    // NaN needs its own case: std::clamp would let it through, and as NaN never equals itself the
    // check below would see a change on each call. 1.7 becomes 1.
    scale = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.0f, 1.0f);
    if (scale == _screenShakeScale) return;
    _screenShakeScale = scale;
    SetDirty();
}

void SettingsData::ToggleReduceFlashes(bool reduce) {
    if (reduce == _reduceFlashes) return;
    _reduceFlashes = reduce;
    SetDirty();
}

float SettingsData::GetCurrentShakeScale() {
    const auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    return settings ? settings->GetScreenShakeScale() : 1.0f;
}

float SettingsData::CapCurrentFlash(float strength) {
    const auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    return settings ? settings->CapFlash(strength) : strength;
}

float SettingsData::CapFlash(float strength) const {
    // A cap and not a factor: with reduced flashes 0.8 becomes 0.35, while 0.2 stays 0.2.
    return _reduceFlashes ? std::min(strength, ReducedFlashStrength) : strength;
}

bool SettingsData::SetTextSize(int percent) {
    if (std::find(TextSizes.begin(), TextSizes.end(), percent) == TextSizes.end()) return false;
    // Choosing the current size again succeeds without an event or a save. On a change the field
    // is set first, so listeners can already read the new size from the record.
    if (percent != _textSize) {
        _textSize = percent;
        SetDirty();
        ObserverService::instance->Notify(ObserverEvent::Settings::OnTextSizeChanged, percent);
    }
    return true;
}

InputBindings::Change SettingsData::Keep(InputBindings::Change change) {
    // Any other outcome leaves the stored lists and the dirty flag alone; the caller gets the
    // result back either way.
    if (change.outcome == InputBindings::Outcome::Bound) {
        StoreBindings();
        SetDirty();
    }
    return change;
}

InputBindings::Change SettingsData::BindKey(InputAction action, std::size_t slot, Engine::Key key) {
    return Keep(_bindings.SetKey(action, slot, key));
}

InputBindings::Change SettingsData::BindButton(InputAction action, std::size_t slot,
                                               Engine::GamepadButton button) {
    return Keep(_bindings.SetButton(action, slot, button));
}

InputBindings::Change SettingsData::UnbindKey(InputAction action, std::size_t slot) {
    return Keep(_bindings.ClearKey(action, slot));
}

InputBindings::Change SettingsData::UnbindButton(InputAction action, std::size_t slot) {
    return Keep(_bindings.ClearButton(action, slot));
}

void SettingsData::ResetBindings(InputAction action) {
    // The copy is what shows whether the reset changed anything; an action already at its defaults
    // does not make the record dirty.
    const InputBindings before = _bindings;
    _bindings.Reset(action);
    if (_bindings == before) return;
    StoreBindings();
    SetDirty();
}

void SettingsData::ResetAllBindings() {
    if (_bindings == InputBindings::Defaults()) return;
    _bindings.ResetAll();
    StoreBindings();
    SetDirty();
}

void SettingsData::StoreBindings() {
    // Rebuilt from nothing, so an action that has returned to its defaults disappears from the
    // lists.
    _keyBindings.clear();
    _buttonBindings.clear();
    for (std::size_t i = 0; i < InputBindings::ActionCount; ++i) {
        const auto action = static_cast<InputAction>(i);
        if (_bindings.IsDefault(action)) continue;
        const std::string name(InputBindings::GetActionName(action));
        for (const Engine::Key key : _bindings.Get(action).keys)
            _keyBindings[name].emplace_back(Engine::GetKeyName(key));
        for (const Engine::GamepadButton button : _bindings.Get(action).buttons)
            _buttonBindings[name].emplace_back(Engine::GetGamepadButtonName(button));
    }
}

void SettingsData::SetFullscreen(bool fullscreen) {
    if (_fullscreen == fullscreen) return;
    _fullscreen = fullscreen;
    SetDirty();
}

bool SettingsData::IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        // Spelled-out ASCII ranges do not depend on the locale. "pt-BR" passes, while "../en"
        // fails on '.' and '/'.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

bool SettingsData::SetLanguage(const std::string& code) {
    if (!IsLanguageCode(code)) return false;
    // Already chosen counts as success, but causes no write.
    if (_language == code) return true;
    _language = code;
    SetDirty();
    return true;
}

void SettingsData::OnNonFirstLoad() {
    // Empty means that no language was chosen, which is valid here although IsLanguageCode refuses
    // it.
    if (!_language.empty() && !IsLanguageCode(_language)) {
        Engine::Log::Error(std::string(Where) + "._language \"" + _language +
                           "\" is not a language code; the launch's language stays");
        _language.clear();
    }
    if (std::isnan(_screenShakeScale) || _screenShakeScale < 0.0f || _screenShakeScale > 1.0f) {
        Engine::Log::Error(std::string(Where) + "._screenShakeScale " + std::to_string(_screenShakeScale) +
                           " is not between 0 and 1; using 1");
        _screenShakeScale = 1.0f;
    }
    if (std::find(TextSizes.begin(), TextSizes.end(), _textSize) == TextSizes.end()) {
        Engine::Log::Error(std::string(Where) + "._textSize " + std::to_string(_textSize) +
                           " is not 100, 125 or 150; using 100");
        _textSize = 100;
    }
    // The stored actions are read together: a swap of two keys is only whole with both sides.
    std::array<std::optional<InputBindings::Binding>, InputBindings::ActionCount> chosen;
    // Any text in here rejects the stored bindings as a whole. Reading goes on after a problem, so
    // the log shows the last one found.
    std::string problem;
    // Shared by keys and buttons: parse turns a name into a value or nothing, and member selects
    // which list of the binding is filled.
    const auto read = [&](const auto& stored, auto parse, auto member) {
        for (const auto& [name, texts] : stored) {
            const auto action = InputBindings::ParseActionName(name);
            if (!action) {
                problem = "no action is called \"" + name + "\"";
                continue;
            }
            auto& binding = chosen[static_cast<std::size_t>(*action)];
            // Both passes share one entry per action, so the buttons pass must not reset an entry
            // whose keys were already read.
            if (!binding) binding = InputBindings::Defaults().Get(*action);
            auto& list = binding.value().*member;
            list.clear();
            for (const std::string& text : texts) {
                if (const auto value = parse(text)) {
                    list.push_back(*value);
                } else {
                    problem = "\"" + text + "\" is no key or button";
                }
            }
        }
    };
    read(
        _keyBindings,
        [](const std::string& text) {
            // The key parser reports failure as Key::Unknown; it is turned into an empty optional
            // because read tests the result that way.
            const Engine::Key key = Engine::ParseKeyName(text);
            return key == Engine::Key::Unknown ? std::nullopt : std::optional<Engine::Key>(key);
        },
        &InputBindings::Binding::keys);
    read(
        _buttonBindings, [](const std::string& text) { return Engine::ParseGamepadButtonName(text); },
        &InputBindings::Binding::buttons);
    std::optional<InputBindings> composed;
    // Skipped after a reading problem. Otherwise problem is passed along so that a refusal can be
    // explained in the log line below.
    if (problem.empty()) composed = InputBindings::Compose(chosen, problem);
    if (composed) {
        _bindings = *composed;
    } else {
        Engine::Log::Error(std::string(Where) + ": the stored key and button bindings cannot be used (" +
                           problem + "); the defaults apply");
        _bindings.ResetAll();
    }
    // Brings the lists back in line with _bindings, so names that were rejected do not stay in
    // them.
    StoreBindings();
}

void SettingsData::OnPreSave() {
    // The save holds the name lists and not _bindings, so they are refreshed just before writing.
    StoreBindings();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
