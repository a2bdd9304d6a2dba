#pragma once

#include "UI/Popups/CustomPopup.h"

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

/// The settings panel: the sound, music and vibration switches, the desktop's own choices (window
/// or full screen, the language), a section each for accessibility and controls options, and the
/// link to the game's community. Opened as a new copy each time.
class SettingsPopup final : public CustomPopup {
public:
    // Scene data.
    Engine::UI::Label* displayTmp = nullptr;
    Buttons::CustomButton* displayButton = nullptr;
    Engine::UI::Label* languageTmp = nullptr;
    Buttons::CustomButton* languageButton = nullptr;
    /// Where accessibility and controls options are added; each is hidden while it has nothing.
    Engine::UI::RectTransform* accessibilitySection = nullptr;
    Engine::UI::RectTransform* controlsSection = nullptr;

    /// A short rumble for a switched-on vibration.
    static constexpr float FeedbackStrength = 0.5f;
    static constexpr int FeedbackMilliseconds = 120;

    void Open() override;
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
};

}  // namespace Mirefold::Kavo2::UI::Popups
