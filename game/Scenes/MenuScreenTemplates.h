#pragma once

#include <string_view>

namespace Mirefold::Engine::UI {
class RectTransform;
}
namespace Mirefold::Kavo2::UI::Popups {
class CustomPopup;
}
namespace Mirefold::Kavo2::UI::Menu::Items {
class ItemInfoPopup;
class UIItem;
}  // namespace Mirefold::Kavo2::UI::Menu::Items

namespace Mirefold::Kavo2::Scenes {

/// The feature screens of the menu, built in code in the game's look and registered as
/// templates, each opened as a new copy and released when closed:
/// - "UI/ItemPopup": the items screen (hero, slot tabs, the grid of the slot's items in a scroll
///   view, powers, upgrade all) with its own item sheet.
/// - "UI/SummonPopup": the weapon, hat and accessory summon categories and their odds table.
/// - "UI/TalentPopup": the talent cards, the roulette's frame, the draw and advert buttons.
/// Scripts reach them by element paths ("PopupCanvas/Popups/ItemPopup/Content/Grid/Scroll/Items/Item0").
class MenuScreenTemplates {
public:
    static constexpr std::string_view ItemPopup = "UI/ItemPopup";
    static constexpr std::string_view SummonPopup = "UI/SummonPopup";
    static constexpr std::string_view TalentPopup = "UI/TalentPopup";
    static constexpr float ItemTileSize = 176;

    /// Registers the templates above in the current engine context.
    static void Register();

    /// Opens a new copy of the screen `templatePath` under the popup layer, unless one of the same
    /// kind is open already; the open screen, or null (no popup layer, unknown template).
    static Kavo2::UI::Popups::CustomPopup* Open(std::string_view templatePath);

    /// Lays out an item tile `size` across on the tile's element (the tile's component on it).
    static void LayoutItemTile(Kavo2::UI::Menu::Items::UIItem& tile, float size, bool tappable);
    /// Lays out the item sheet on its element (the sheet's component on it).
    static void LayoutItemInfoPopup(Kavo2::UI::Menu::Items::ItemInfoPopup& popup);
};

}  // namespace Mirefold::Kavo2::Scenes
