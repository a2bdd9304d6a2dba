/*
 * Builds the popup canvas and the reward tile out of components, and registers the functions that
 * do so under template names. Register stores the builders, and Instantiate later runs the canvas
 * one, so registration has to come first. The canvas builder lays out its popups on one shared
 * layer, then hands the UI manager pointers to them, to the toast and to the transition. The
 * popups with grids are given the name of the tile template and an empty grid, so their tiles can
 * be made once the rewards are known.
 */
#include "Scenes/InterfaceTemplates.h"

#include "Scenes/MenuScreenTemplates.h"
#include "Scenes/MenuTemplates.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Menu/Settings/StatisticsPopup.h"
#include "UI/Popups/DailyLoginPopup.h"
#include "UI/Popups/EnergyPopup.h"
#include "UI/Popups/InfoPopup.h"
#include "UI/Popups/JourneyUI.h"
#include "UI/Popups/MultiRewardInfoPopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/RewardItem.h"
#include "UI/ScreenTransition.h"
#include "UI/Spinner.h"
#include "UI/Toast.h"
#include "UI/UIManager.h"
#include "UI/UIStyle.h"
#include "UI/UISwitch.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/UIBuilder.h"

namespace Mirefold::Kavo2::Scenes {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using UI::UIStyle;
using Utilities::Language;
using TextStyle = UI::UIStyle::TextStyle;
using ButtonKind = UI::UIStyle::ButtonKind;

namespace {

/// A grid of reward tiles that grows with them, `columns` wide at most.
RectTransform& TileGrid(RectTransform& parent, int columns, float spacing) {
    // The grid starts with no size because the fitter derives it from the cells. Seven rewards in
    // five columns with a spacing of 28 make it 5 * 200 + 4 * 28 = 1112 wide and, in two rows, 2 *
    // 200 + 28 = 428 high.
    RectTransform& grid = UIStyle::Place(parent, "Grid", {0.5f, 0.5f}, {0, 0});
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    cells.SetCellSize({InterfaceTemplates::RewardItemSize, InterfaceTemplates::RewardItemSize});
    cells.SetCellSpacing({spacing, spacing});
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, columns);
    cells.SetChildAlignment(Alignment::UpperCenter);
    auto& fit = grid.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetHorizontalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    return grid;
}

// This popup has no close button, so the Continue button and the backdrop set up below are its
// ways out.
void BuildRewardsPopup(UI::Popups::RewardsPopup& popup, RectTransform& canvas) {
    UIStyle::PopupLook look;
    look.size = {0, 0};
    look.closeButton = false;
    look.fadeAmount = 0.94f;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& content = *parts.content;

    // The decorations are not raycast targets, so a tap on them goes through to the backdrop and
    // still counts as "continue".
    RectTransform& rays = UIStyle::Place(content, "Rays", {0.5f, 0.5f}, {1150, 1150}, {0, 20});
    Engine::UI::AddImage(rays, UIStyle::Art("Rays"),
                         Color(UIStyle::Gold.r, UIStyle::Gold.g, UIStyle::Gold.b, 0.2f))
        .SetRaycastTarget(false);
    // At 10 degrees per second a full turn takes 36 seconds.
    rays.GetSceneObject()->AddComponent<UI::Spinner>().degreesPerSecond = 10;

    // Below the top bar, which stays over the popups with the balances the rewards go to.
    RectTransform& ribbon = UIStyle::Place(content, "Title", {0.5f, 1}, {860, 170}, {0, -132});
    Engine::UI::AddImage(ribbon, UIStyle::Art("Ribbon"), UIStyle::Gold).SetRaycastTarget(false);
    Engine::UI::Label& title = UIStyle::AddText(UIStyle::Fill(ribbon, "Text", {150, 150, 20, 52}),
                                                Language::GetString("UI/Rewards"), TextStyle::Title);
    title.SetFontSize(66);
    // The title's length depends on the language, so a long one may shrink from 66 towards 24 to
    // stay within the ribbon.
    title.SetShrinkToFit(true, 24);
    // The step of 2 skips zero, so side is -1 and then 1. The sparkles land at -470 and 470, which
    // is 40 units past each end of the 860-wide ribbon (half of it is 430).
    for (int side = -1; side <= 1; side += 2) {
        RectTransform& sparkle = UIStyle::Place(content, side < 0 ? "SparkleLeft" : "SparkleRight", {0.5f, 1},
                                                {70, 70}, {side * 470.0f, -122});
        Engine::UI::AddImage(sparkle, UIStyle::Art("Sparkle"), UIStyle::Cream).SetRaycastTarget(false);
    }

    RectTransform& grid = TileGrid(content, 5, 28);
    // Placed a second time only to move it 6 units above the centre; the size stays zero because
    // the fitter sets it.
    grid.Place({0.5f, 0.5f}, {0, 0}, {0, 6});

    auto& proceed = UIStyle::Button(content, "Continue", Language::GetString("UI/Continue"),
                                    ButtonKind::Primary, {460, UIStyle::ButtonHeight});
    proceed.GetRect()->Place({0.5f, 0}, {460, UIStyle::ButtonHeight}, {0, 84});
    // The callback keeps a reference to the popup, which is valid because the button lives inside
    // that popup. The backdrop calls TryClose too, so the two must be changed together.
    proceed.OverrideOnClick([&popup] { popup.TryClose(); });
    Engine::UI::Label& hint = UIStyle::AddText(UIStyle::Place(content, "Hint", {0.5f, 0}, {900, 46}, {0, 26}),
                                               Language::GetString("UI/TapToContinue"), TextStyle::Light);
    hint.SetFontSize(28);
    hint.SetColor(Color(UIStyle::Cream.r, UIStyle::Cream.g, UIStyle::Cream.b, 0.7f));
    // A tap anywhere on the backdrop does what the button does.
    auto& backdrop = popup.fader->GetSceneObject()->AddComponent<UI::Buttons::CustomButton>();
    // The button sits on the fader itself, so a press animation would scale the whole backdrop.
    backdrop.hasScaleAnimation = false;
    backdrop.playSound = false;
    backdrop.onClick.push_back([&popup] { popup.TryClose(); });

    popup.canvasRt = &canvas;
    // The tile is passed by template name, which must be registered before the popup asks for its
    // first tile.
    popup.rewardItemTemplate = std::string(InterfaceTemplates::RewardItem);
    popup.rewardItemParent = &grid;
}

void BuildMultiRewardInfoPopup(UI::Popups::MultiRewardInfoPopup& popup, RectTransform& canvas) {
    UIStyle::PopupLook look;
    look.size = {760, 0};
    look.title = Language::GetString("UI/BundleContents");
    // The height above is left at zero because the frame takes it from the body, which grows with
    // the rows of tiles.
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& grid = TileGrid(*parts.body, 4, 28);
    auto& ok = UIStyle::Button(*parts.body, "Ok", Language::GetString("UI/OK"), ButtonKind::Secondary,
                               {340, UIStyle::SmallButtonHeight + 8});
    ok.onClick.push_back([&popup] { popup.Close(); });
    popup.canvasRt = &canvas;
    popup.scaleRt = parts.frame;
    popup.rewardItemTemplate = std::string(InterfaceTemplates::RewardItem);
    popup.rewardItemParent = &grid;
}

void BuildInfoPopup(UI::Popups::InfoPopup& popup) {
    UIStyle::PopupLook look;
    look.size = {860, 0};
    // The title label becomes nameTmp below, so it has to exist now although the reward's name
    // comes later; a space keeps it blank until then.
    look.title = " ";
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    // Of the row's 760 units, the tile takes 200 after a margin of 10 and the text takes 500 at
    // the right end, which leaves a gap of 50.
    RectTransform& row = UIStyle::Place(*parts.body, "Row", {0.5f, 0.5f}, {760, 240});
    auto& tile = UIStyle::RewardTile(row, "Reward", InterfaceTemplates::RewardItemSize, false);
    tile.GetRect()->Place({0, 0.5f}, {InterfaceTemplates::RewardItemSize, InterfaceTemplates::RewardItemSize},
                          {10, 0});
    RectTransform& info = UIStyle::Place(row, "Info", {1, 0.5f}, {500, 220}, {0, 0});
    Engine::UI::Label& text = UIStyle::AddText(info, "", TextStyle::Body, Alignment::MiddleLeft);
    text.SetWrap(true);
    text.SetShrinkToFit(true, 20);
    auto& ok = UIStyle::Button(*parts.body, "Ok", Language::GetString("UI/OK"), ButtonKind::Secondary,
                               {340, UIStyle::SmallButtonHeight + 8});
    ok.onClick.push_back([&popup] { popup.Close(); });
    // One reward is shown at a time, so this tile is built in place and refilled, with no grid or
    // tile template.
    popup.rewardItem = &tile;
    popup.nameTmp = parts.title;
    popup.infoTmp = &text;
}

void BuildPopupCanvas(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(InterfaceTemplates::PopupCanvasOrder);
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    RectTransform& surface = canvas.GetRect();

    // The layer also goes to the manager as popupLayer, so popups added to it later stay below the
    // toast and the transition.
    RectTransform& layer = UIStyle::Fill(surface, "Popups");
    auto& rewards = UIStyle::KeptPopup<UI::Popups::RewardsPopup>(layer, "RewardsPopup");
    BuildRewardsPopup(rewards, surface);
    auto& bundle = UIStyle::KeptPopup<UI::Popups::MultiRewardInfoPopup>(layer, "MultiRewardInfoPopup");
    BuildMultiRewardInfoPopup(bundle, surface);
    auto& info = UIStyle::KeptPopup<UI::Popups::InfoPopup>(layer, "InfoPopup");
    BuildInfoPopup(info);
    auto& item = UIStyle::KeptPopup<UI::Menu::Items::ItemInfoPopup>(layer, "ItemInfoPopup");
    MenuScreenTemplates::LayoutItemInfoPopup(item);

    // Later siblings draw on top, so the order is layer, toast, transition. Creating the cover
    // earlier would let popups show through a screen change.
    UI::Toast& toast = UIStyle::LayoutToast(surface);
    RectTransform& cover = UIStyle::Fill(surface, "Transition");
    auto& transition = cover.GetSceneObject()->AddComponent<UI::ScreenTransition>();
    transition.SetColor(UIStyle::Ink);

    root.AddComponent<UI::Popups::PopupManager>().dontDestroyOnLoad = true;
    // Everything the manager is given hangs under this same canvas, so the pointers stay valid for
    // as long as the canvas persists with it.
    auto& manager = root.AddComponent<UI::UIManager>();
    manager.dontDestroyOnLoad = true;
    manager.toast = &toast;
    manager.transitionImage = &transition;
    manager.rewardsPopup = &rewards;
    manager.multiRewardInfoPopup = &bundle;
    manager.infoPopup = &info;
    manager.itemInfoPopup = &item;
    manager.popupLayer = &layer;
}

void BuildRewardItem(Engine::SceneObject& root) {
    auto& element = root.AddComponent<RectTransform>();
    // The same constant sets the grids' cell size, so a tile's inner layout matches the cell it is
    // put in.
    element.SetSizeDelta({InterfaceTemplates::RewardItemSize, InterfaceTemplates::RewardItemSize});
    UIStyle::LayoutRewardTile(root.AddComponent<UI::RewardItem>(), InterfaceTemplates::RewardItemSize);
}

}  // namespace

// Only the functions are stored for the canvas and the tile. Their texts are looked up in Language
// when a builder runs, not here.
void InterfaceTemplates::Register() {
    Engine::Templates::Register(std::string(PopupCanvas), BuildPopupCanvas);
    Engine::Templates::Register(std::string(RewardItem), BuildRewardItem);
    Engine::Templates::Register(std::string(SettingsPopup), MenuTemplates::BuildSettingsPopup);
    UI::Menu::Energy::EnergyPopup::RegisterTemplate();
    UI::Menu::DailyLogin::DailyLoginPopup::RegisterTemplate();
    UI::Menu::Settings::StatisticsPopup::RegisterTemplate();
    UI::Menu::Journey::JourneyUI::RegisterTemplates();
}

Engine::SceneObject* InterfaceTemplates::Instantiate(Engine::Scene& scene) {
    // Checking first turns a missing registration into a null result. Nothing here looks for an
    // existing canvas, so a second call would build another one with its own managers.
    if (!Engine::Templates::IsRegistered(std::string(PopupCanvas))) return nullptr;
    return Engine::Templates::Instantiate(std::string(PopupCanvas), scene).Get();
}

}  // namespace Mirefold::Kavo2::Scenes
