#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The main menu and its own screens, built in code in the game's look and registered as
/// templates:
/// - "UI/MainMenu": the menu's canvas over the street: the chapter, the play and trial buttons,
///   the feature buttons with their badges, and the top bar and the power banner (both moved onto
///   the popup canvas when the menu wakes, so they draw above every popup and below the toast).
/// - "UI/ShopPopup" and its tile "UI/ShopItem".
/// - The settings panel, registered by the interface templates as "UI/SettingsPopup".
/// The screens of the energy, the daily login and the journey are other templates the menu opens
/// by name (`EnergyPopup`, `DailyLoginPopup`, `JourneyPopup` below, "UI/" first).
class MenuTemplates {
public:
    static constexpr std::string_view MainMenu = "UI/MainMenu";
    static constexpr std::string_view ShopPopup = "UI/ShopPopup";
    static constexpr std::string_view ShopItem = "UI/ShopItem";
    static constexpr std::string_view EnergyPopup = "EnergyPopup";
    static constexpr std::string_view DailyLoginPopup = "DailyLoginPopup";
    static constexpr std::string_view JourneyPopup = "JourneyPopup";
    static constexpr std::string_view ItemPopup = "ItemPopup";
    static constexpr std::string_view SummonPopup = "SummonPopup";
    static constexpr std::string_view TalentPopup = "TalentPopup";
    /// Below the popup canvas.
    static constexpr int MenuCanvasOrder = 500;

    static void Register();
    /// Builds the menu as a root of `scene` (the main scene adds it with this one call); null when
    /// the template is not registered.
    static Engine::SceneObject* Instantiate(Engine::Scene& scene);
    /// The settings panel's layout on `root`.
    static void BuildSettingsPopup(Engine::SceneObject& root);
};

}  // namespace Mirefold::Kavo2::Scenes
