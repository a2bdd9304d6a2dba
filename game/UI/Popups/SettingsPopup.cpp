/*
 * Drives the settings panel by switching tab pages and by changing the display mode and language.
 * Each click handler applies its change first, stores the resulting state in the settings when it
 * succeeded, and then calls `Refresh`, so the labels follow what is in effect and not what was
 * asked for. The available languages are read from the localization folder on each use and are not
 * cached.
 */
#include "UI/Popups/SettingsPopup.h"

#include "Meta/ResourceManager.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Menu/MenuUIManager.h"
#include "Utility/Language.h"
#include "Utility/LanguageSwitch.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Platform/DesktopControls.h"
#include "engine/UI/Label.h"

#include <algorithm>
#include <system_error>

namespace Mirefold::Kavo2::UI::Popups {

using Utilities::Language;

namespace {

Engine::DesktopControls& Desktop() {
    return Engine::Engine::Current().GetSystem<Engine::DesktopControls>();
}

std::filesystem::path LocalizationFolder() {
    return Meta::ResourceManager::GetContentRoot() / "Localization";
}

}  // namespace

std::vector<std::string> SettingsPopup::FindLanguages(const std::filesystem::path& folder) {
    std::vector<std::string> codes;
    std::error_code error;
    // The error code makes a missing folder give an empty list instead of an exception. The stem
    // is the code, so "en.json" yields "en".
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".json")
            codes.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting gives `OnClickLanguage` the same cycle each time.
    std::sort(codes.begin(), codes.end());
    return codes;
}

void SettingsPopup::Open() {
    // The page and labels are set before the base open, so the panel does not open with stale
    // contents. `_tab` survives, so opening the same object again shows its last tab.
    ShowTab(_tab);
    Refresh();
    CustomPopup::Open();
}

void SettingsPopup::ShowTab(Tab tab) {
    // This rejects `Tab::Count` and anything beyond it; a negative value becomes a huge one in the
    // cast and is rejected too.
    if (static_cast<std::size_t>(tab) >= TabCount) return;
    _tab = tab;
    for (Engine::SceneObject* go : generalGos)
        if (go) go->SetActive(tab == Tab::General);
    if (accessibilitySection) accessibilitySection->GetSceneObject()->SetActive(tab == Tab::Accessibility);
    if (controlsSection) controlsSection->GetSceneObject()->SetActive(tab == Tab::Controls);
    // Only the shown tab's button is left out of the disabled state.
    for (std::size_t i = 0; i < TabCount; ++i)
        if (tabButtons[i]) tabButtons[i]->ToggleDisabled(i != static_cast<std::size_t>(tab));
}

void SettingsPopup::Refresh() {
    // Without a backend there is no window, so the display button is disabled. The language button
    // needs at least two languages to switch between.
    const bool window = Desktop().GetBackend() != nullptr;
    if (displayTmp)
        displayTmp->SetText(Language::GetString(Desktop().IsFullscreen() ? "UI/FullScreen" : "UI/Windowed"));
    if (displayButton) displayButton->ToggleDisabled(!window);
    if (languageTmp) languageTmp->SetText(Language::GetString("Language/" + Language::GetLanguage()));
    if (languageButton) languageButton->ToggleDisabled(FindLanguages(LocalizationFolder()).size() < 2);
}

void SettingsPopup::OnClickDisplay() {
    if (!Desktop().SetFullscreen(!Desktop().IsFullscreen())) {
        Engine::Log::Info("No window to change");
    } else if (auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>()) {
        // The next launch opens the same way.
        settings->SetFullscreen(Desktop().IsFullscreen());
    }
    Refresh();
}

void SettingsPopup::OnClickLanguage() {
    const std::vector<std::string> codes = FindLanguages(LocalizationFolder());
    if (codes.size() < 2) return;
    auto at = std::find(codes.begin(), codes.end(), Language::GetLanguage());
    // With de, en and fr, the language after en is fr, and after fr the list wraps to de. A
    // current language that is not in the list also leads to the first one. The size check above
    // guarantees that `front` exists.
    const std::string next = at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
    // Every open screen, and every kept one, changes at once; the next launch starts in it.
    if (Utilities::SwitchLanguage(next, LocalizationFolder()))
        if (auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>())
            settings->SetLanguage(Language::GetLanguage());
    Refresh();
}

void SettingsPopup::OnClickCommunity() {
    Menu::MenuUIManager::OpenSafeLink(Menu::MenuUIManager::GetDiscordUrl());
}

void SettingsPopup::OnHapticSwitched() {
    // The stored setting is read here, so the switch must have saved its new value before this is
    // called. Without settings there is no rumble.
    const auto* settings = Meta::SaveLoadManager::GetSavable<Meta::Savables::SettingsData>();
    if (settings && !settings->HapticDisabled()) Desktop().Rumble(FeedbackStrength, FeedbackMilliseconds);
}

}  // namespace Mirefold::Kavo2::UI::Popups
