#pragma once

#include "engine/Input/InputState.h"

#include <optional>
#include <string_view>

namespace Mirefold::Engine {

/// The stored and scripted names of keys and controller buttons: a letter or digit is itself ("A",
/// "7"), the others are named ("Space", "Enter", "Left", "F11", "LeftShift"); buttons by their
/// standard names ("A", "Start", "LeftShoulder", "DPadLeft"). Saves and scripts keep these, so they
/// never change.
std::string_view GetKeyName(Key key);
/// The key of `name`; `Key::Unknown` when none is called so.
Key ParseKeyName(std::string_view name);
std::string_view GetGamepadButtonName(GamepadButton button);
std::optional<GamepadButton> ParseGamepadButtonName(std::string_view name);

}  // namespace Mirefold::Engine
