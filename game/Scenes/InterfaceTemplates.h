#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The interface shared by every screen, built in code in the game's look (`UI::UIStyle`) and
/// registered as templates:
/// - "UI/PopupCanvas": the persistent canvas of the whole application, drawn above every screen.
///   It carries the popup manager and the UI manager, the layer popups go in ("Popups"), the
///   rewards popup, the bundle and reward info popups and the item sheet that the UI manager opens,
///   the toast and the full-screen transition (drawn over everything).
/// - "UI/RewardItem": a reward tile 200 units across, as the popups' grids hold them.
/// - "UI/SettingsPopup": the settings panel with the sound, music and vibration switches, opened
///   as a new copy each time (it is released when closed).
class InterfaceTemplates {
public:
    static constexpr std::string_view PopupCanvas = "UI/PopupCanvas";
    static constexpr std::string_view RewardItem = "UI/RewardItem";
    static constexpr std::string_view SettingsPopup = "UI/SettingsPopup";
    /// The popup canvas draws above the screens' canvases (which use lower orders).
    static constexpr int PopupCanvasOrder = 1000;
    static constexpr float RewardItemSize = 200;

    /// Registers the templates above in the current engine context.
    static void Register();
    /// Builds the popup canvas as a root of `scene` (its services make it persistent as they wake);
    /// null when the template is not registered.
    static Engine::SceneObject* Instantiate(Engine::Scene& scene);
};

}  // namespace Mirefold::Kavo2::Scenes
