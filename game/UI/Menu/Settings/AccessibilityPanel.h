#pragma once

#include "engine/UI/RectTransform.h"

#include <array>
#include <cstddef>

namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Settings {

/// The accessibility page of the settings panel: how strongly the camera shakes (full, half,
/// none), whether white flashes and bursts are toned down, and the interface text size (100, 125
/// or 150 %). Each is a row of choices, the chosen one lit; a tap stores it in the saved settings
/// and writes the save at once.
class AccessibilityPanel final : public Engine::UI::UIComponent {
public:
    /// The shake strengths offered, strongest first.
    static constexpr std::array<float, 3> ShakeSteps = {1.0f, 0.5f, 0.0f};

    // Scene data.
    std::array<Buttons::CustomButton*, ShakeSteps.size()> shakeButtons{};
    /// Off (full flashes), then on (reduced).
    std::array<Buttons::CustomButton*, 2> flashButtons{};
    std::array<Buttons::CustomButton*, 3> textSizeButtons{};

    /// Builds the page's rows under `section`, `width` wide, and puts the panel on it.
    static AccessibilityPanel& Build(Engine::UI::RectTransform& section, float width);

    void OnClickShake(std::size_t step);
    void OnClickReduceFlashes(bool reduce);
    void OnClickTextSize(std::size_t size);
    /// Lights the saved choices.
    void Refresh();

    void OnEnable() override { Refresh(); }
};

}  // namespace Mirefold::Kavo2::UI::Menu::Settings
