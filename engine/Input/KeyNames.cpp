/*
 * Maps keys and controller buttons to fixed text names and back. Letters and digits are worked out
 * from their place in the Key enum, other keys are searched for in a table of pairs, and buttons
 * use their enum value as an index. Matching is exact, including case.
 */
#include "engine/Input/KeyNames.h"

#include <array>
#include <utility>

namespace Mirefold::Engine {
namespace {

// Searched in both directions, so names and keys must each be unique here. A new key that is
// neither letter nor digit needs a row, or its name becomes "Unknown".
constexpr std::array<std::pair<std::string_view, Key>, 27> NamedKeys = {{
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftCtrl", Key::LeftCtrl},
    {"RightCtrl", Key::RightCtrl},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
}};

// The order must follow GamepadButton, because the position is the button's value in both
// directions.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> ButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight"};

constexpr std::array<std::string_view, 26> Letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                      "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                      "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> Digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

std::string_view GetKeyName(Key key) {
    const int k = static_cast<int>(key);
    // Relies on A to Z being consecutive in Key: Key::C lies 2 after Key::A and gives Letters[2],
    // "C".
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return Letters[static_cast<std::size_t>(k - static_cast<int>(Key::A))];
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
        return Digits[static_cast<std::size_t>(k - static_cast<int>(Key::Num0))];
    for (const auto& [name, named] : NamedKeys)
        if (named == key) return name;
    // This text parses back to Key::Unknown, as no table entry carries it.
    return "Unknown";
}

Key ParseKeyName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    // The reverse of the digit lookup: "7" gives Num0 + 7, which is Num7 as long as the digits
    // stay consecutive.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    for (const auto& [text, key] : NamedKeys)
        if (text == name) return key;
    return Key::Unknown;
}

std::string_view GetGamepadButtonName(GamepadButton button) {
    const auto i = static_cast<std::size_t>(button);
    // The check covers Count and values cast from outside the enum.
    return i < ButtonNames.size() ? ButtonNames[i] : std::string_view("Unknown");
}

std::optional<GamepadButton> ParseGamepadButtonName(std::string_view name) {
    for (std::size_t i = 0; i < ButtonNames.size(); ++i)
        if (ButtonNames[i] == name) return static_cast<GamepadButton>(i);
    return std::nullopt;
}

}  // namespace Mirefold::Engine
