#pragma once

#include "engine/Core/Component.h"

namespace Mirefold::Engine::UI {
class Canvas;
}

namespace Mirefold::Kavo2::UI {

/// The game's rule for scaling the interface to the screen: screens up to 1.8 : 1 fit the
/// reference width, screens of 1.9 : 1 or wider fit its height, and the match blends linearly in
/// between, so that wide phones keep the whole height of every screen. Applied when it wakes and
/// again whenever the screen's size changes (a resized window, full screen). It also gives the
/// canvas the player's text size (`SettingsData::GetTextScale`), read every frame so a change in
/// the settings panel shows at once on every screen.
class CustomCanvasScaler final : public Engine::Component {
public:
    /// Scene data: the canvas it scales.
    Engine::UI::Canvas* cs = nullptr;

    /// clamp((width ÷ height − 1.8) × 10, 0, 1); 0 for a screen without size.
    static float ComputeMatch(float width, float height);

    /// Sets the canvas's match from the current screen size.
    void UpdateCanvasScaler();

    /// Gives the canvas the saved text size (1 before the save is loaded).
    void ApplyTextScale();

    void Awake() override;
    void Update() override;
};

}  // namespace Mirefold::Kavo2::UI
