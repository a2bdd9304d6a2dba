/*
 * Builds three rows of choice buttons and ties them to the saved settings. `Build` creates the
 * rows and gives each choice button a handler; a handler stores the choice, writes the save and
 * calls `Refresh`. `Refresh` reads the settings back and lights the matching buttons, so the lit
 * choice follows the saved data and not the tap itself. A button's index in its array is what
 * links it to its value, so the order of the captions must match the order of the steps.
 */
#include "UI/Menu/Settings/AccessibilityPanel.h"

#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIBuilder.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::UI::Menu::Settings {

using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using Meta::SaveLoadManager;
using Meta::Savables::SettingsData;
using Utilities::Language;
using TextStyle = UIStyle::TextStyle;
using ButtonKind = UIStyle::ButtonKind;

namespace {

constexpr float RowHeight = 88;
constexpr float ChoiceWidth = 150;

// May be null; the callers check before using it.
SettingsData* Settings() {
    return SaveLoadManager::GetSavable<SettingsData>();
}

/// A line with an icon, a name and a choice button per entry of `captions` at its right; the
/// buttons are named `names`.
template <std::size_t N>
std::array<Buttons::CustomButton*, N> ChoiceRow(
    RectTransform& parent, std::string name, std::string_view icon, const std::string& title,
    const std::array<std::pair<std::string, std::string>, N>& choices, float width) {
    RectTransform& row = UIStyle::Place(parent, std::move(name), {0.5f, 0.5f}, {width, RowHeight});
    Engine::UI::AddImage(UIStyle::Place(row, "Icon", {0, 0.5f}, {76, 76}, {0, 0}), UIStyle::Art(icon),
                         UIStyle::Header)
        .SetRaycastTarget(false);
    // Each choice takes 158, so three take 474. In a row 1000 wide the name gets 1000 - 474 - 120
    // = 406, where 120 is the 104 it is shifted past the icon plus 16 of space.
    const float choicesWidth = static_cast<float>(N) * (ChoiceWidth + 8);
    UIStyle::AddText(UIStyle::Place(row, "Name", {0, 0.5f}, {width - choicesWidth - 120, 80}, {104, 0}),
                     title, TextStyle::BodyStrong, Alignment::MiddleLeft)
        .SetShrinkToFit(true, 20);
    std::array<Buttons::CustomButton*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        // The first of the pair names the button object, the second is its caption.
        auto& button = UIStyle::Button(row, choices[i].first, choices[i].second, ButtonKind::Primary,
                                       {ChoiceWidth, RowHeight - 12});
        // Offsets count back from the row's right edge: with three choices they are -316, -158 and
        // 0, which keeps the choices in reading order with the last one flush right.
        button.GetRect()->Place({1, 0.5f}, {ChoiceWidth, RowHeight - 12},
                                {-static_cast<float>(N - 1 - i) * (ChoiceWidth + 8), 0});
        if (button.text) {
            button.text->SetFontSize(32);
            button.text->SetShrinkToFit(true, 16);
        }
        buttons[i] = &button;
    }
    return buttons;
}

std::string Percent(int percent) {
    return Language::Format(Language::GetString("Settings/Percent"), Language::FormatNumber(percent, 0));
}

/// Lights the chosen button and dims the others.
template <std::size_t N>
void Light(const std::array<Buttons::CustomButton*, N>& buttons, std::size_t chosen) {
    // Empty entries are skipped, so lighting also works on a panel whose buttons haven't been
    // filled in yet.
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]) buttons[i]->ToggleDisabled(i != chosen);
}

}  // namespace

AccessibilityPanel& AccessibilityPanel::Build(RectTransform& section, float width) {
    auto& panel = section.GetSceneObject()->AddComponent<AccessibilityPanel>();
    panel.shakeButtons =
        ChoiceRow<3>(section, "ScreenShake", "Screen", Language::GetString("Settings/ScreenShake"),
                     {{{"Full", Percent(100)}, {"Half", Percent(50)}, {"None", Percent(0)}}}, width);
    panel.flashButtons =
        ChoiceRow<2>(section, "ReduceFlashes", "Sparkle", Language::GetString("Settings/ReduceFlashes"),
                     {{{"Off", Language::GetString("UI/OFF")}, {"On", Language::GetString("UI/ON")}}}, width);
    // Names and captions come from `SettingsData::TextSizes`, so button `i` stands for entry `i`,
    // as `OnClickTextSize` expects; 125 becomes "Size125". The table needs at least three entries,
    // one for each button.
    std::array<std::pair<std::string, std::string>, 3> sizes;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int percent = SettingsData::TextSizes[i];
        sizes[i] = {"Size" + std::to_string(percent), Percent(percent)};
    }
    panel.textSizeButtons =
        ChoiceRow<3>(section, "TextSize", "Globe", Language::GetString("Settings/TextSize"), sizes, width);
    // The handlers hold the panel by reference, so it must outlive their use; the index is copied,
    // since the loop variable is gone by the time of a tap.
    for (std::size_t i = 0; i < panel.shakeButtons.size(); ++i)
        panel.shakeButtons[i]->onClick.push_back([&panel, i] { panel.OnClickShake(i); });
    for (std::size_t i = 0; i < panel.flashButtons.size(); ++i)
        panel.flashButtons[i]->onClick.push_back([&panel, i] { panel.OnClickReduceFlashes(i == 1); });
    for (std::size_t i = 0; i < panel.textSizeButtons.size(); ++i)
        panel.textSizeButtons[i]->onClick.push_back([&panel, i] { panel.OnClickTextSize(i); });
    RectTransform& note = UIStyle::Place(section, "Note", {0.5f, 0.5f}, {width, 48});
    UIStyle::AddText(note, Language::GetString("Settings/AccessibilityNote"), TextStyle::Caption)
        .SetShrinkToFit(true, 16);
    return panel;
}

// A step outside the table is ignored before anything is stored or redrawn.
void AccessibilityPanel::OnClickShake(std::size_t step) {
    if (step >= ShakeSteps.size()) return;
    if (SettingsData* settings = Settings()) {
        settings->SetScreenShakeScale(ShakeSteps[step]);
        SaveLoadManager::SaveAllDirty();
    }
    Refresh();
}

void AccessibilityPanel::OnClickReduceFlashes(bool reduce) {
    if (SettingsData* settings = Settings()) {
        settings->ToggleReduceFlashes(reduce);
        SaveLoadManager::SaveAllDirty();
    }
    Refresh();
}

void AccessibilityPanel::OnClickTextSize(std::size_t size) {
    if (size >= SettingsData::TextSizes.size()) return;
    if (SettingsData* settings = Settings()) {
        settings->SetTextSize(SettingsData::TextSizes[size]);
        SaveLoadManager::SaveAllDirty();
    }
    Refresh();
}

// Without settings the buttons keep the state they had.
void AccessibilityPanel::Refresh() {
    const SettingsData* settings = Settings();
    if (!settings) return;
    // A strength between the steps (an older choice) lights the nearest one.
    std::size_t shake = 0;
    // The comparison is strict, so a tie keeps the stronger step: 0.75 is 0.25 away from both 1
    // and 0.5 and lights the full one, while 0.7 lights the half.
    for (std::size_t i = 1; i < ShakeSteps.size(); ++i)
        if (std::abs(ShakeSteps[i] - settings->GetScreenShakeScale()) <
            std::abs(ShakeSteps[shake] - settings->GetScreenShakeScale()))
            shake = i;
    Light(shakeButtons, shake);
    Light(flashButtons, settings->ReduceFlashes() ? 1 : 0);
    // A saved size that isn't in the table lights the first button.
    std::size_t size = 0;
    for (std::size_t i = 0; i < SettingsData::TextSizes.size(); ++i)
        if (SettingsData::TextSizes[i] == settings->GetTextSize()) size = i;
    Light(textSizeButtons, size);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
