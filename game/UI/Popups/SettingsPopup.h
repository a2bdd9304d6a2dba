#pragma once

#include "UI/Popups/CustomPopup.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Popups {

/// The settings panel, in tabs: the general one (the sound, music and vibration switches, the
/// desktop's own choices of window or full screen and language, the link to the game's
/// community), accessibility and controls; and the way to the statistics. Opened as a new copy
/// each time, on the general tab.
class SettingsPopup final : public CustomPopup {
public:
    enum class Tab { General, Accessibility, Controls, Count };
    static constexpr std::size_t TabCount = static_cast<std::size_t>(Tab::Count);

    // Scene data.
    /// One per tab, in `Tab` order.
    std::array<Buttons::CustomButton*, TabCount> tabButtons{};
    /// What the general tab shows.
    std::vector<Engine::SceneObject*> generalGos;
    Engine::UI::Label* displayTmp = nullptr;
    Buttons::CustomButton* displayButton = nullptr;
    Engine::UI::Label* languageTmp = nullptr;
    Buttons::CustomButton* languageButton = nullptr;
    /// The accessibility and controls tabs' pages.
    Engine::UI::RectTransform* accessibilitySection = nullptr;
    Engine::UI::RectTransform* controlsSection = nullptr;

    /// A short rumble for a switched-on vibration.
    static constexpr float FeedbackStrength = 0.5f;
    static constexpr int FeedbackMilliseconds = 120;

    void Open() override;
    /// Shows `tab`'s page and lights its button.
    void ShowTab(Tab tab);
    Tab GetTab() const { return _tab; }
    /// Window ↔ full screen (nothing without a window).
    void OnClickDisplay();
    /// The next language that has texts.
    void OnClickLanguage();
    void OnClickCommunity();
    /// The vibration switch was pressed: a switched-on vibration rumbles the gamepads once.
    void OnHapticSwitched();

    /// The languages with texts in `folder` (their codes, sorted).
    static std::vector<std::string> FindLanguages(const std::filesystem::path& folder);

    void Refresh();

private:
    Tab _tab = Tab::General;
};

}  // namespace Mirefold::Kavo2::UI::Popups
