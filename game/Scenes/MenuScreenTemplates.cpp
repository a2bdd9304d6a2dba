/*
 * Builds the menu's items, summon and talents screens out of code: a builder adds the popup
 * component to a bare object, lays out its elements and hands the popup pointers to the labels,
 * images and objects it will drive. Register ties the builders to template paths, and Open
 * instantiates one under the UI manager's popup layer unless that screen is already there. The
 * builders share FullScreen for the frame and a few small helpers for pictures, texts and bars.
 * Labels with changing content start empty, and state-dependent parts such as flashes, badges of
 * state and waiting panels mostly start hidden. On the summon screen the odds table and the
 * summoning overlay must exist before the categories, which copy their pointers.
 */
#include "Scenes/MenuScreenTemplates.h"

#include "Meta/Items/Cape.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/TalentSettings.h"
#include "UI/Buttons/AdButton.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/Items/HeroPreview.h"
#include "UI/Items/ItemTab.h"
#include "UI/Items/UIItem.h"
#include "UI/Menu/MenuUIManager.h"
#include "UI/Popups/ItemPopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/SummonOddsPopup.h"
#include "UI/Popups/SummonPopup.h"
#include "UI/Popups/TalentPopup.h"
#include "UI/Summon/SummonCategory.h"
#include "UI/Summon/SummonSequence.h"
#include "UI/Talents/TalentItem.h"
#include "UI/UIManager.h"
#include "UI/UIStyle.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UIBuilder.h"

#include <algorithm>
#include <string>

namespace Mirefold::Kavo2::Scenes {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::Image;
using Engine::UI::Label;
using Engine::UI::RectTransform;
using UI::UIStyle;
using Utilities::Language;
using ButtonKind = UI::UIStyle::ButtonKind;
using TextStyle = UI::UIStyle::TextStyle;
namespace Items = UI::Menu::Items;
namespace Summon = UI::Menu::Summon;
namespace Talents = UI::Menu::Talents;

namespace {

// The order here is the order of the tabs on the items screen, left to right, and the index of
// their entries in ItemPopup::itemTabs. The tab placement also counts on four entries.
constexpr Meta::ItemSlot Slots[] = {Meta::ItemSlot::Weapon, Meta::ItemSlot::Hat, Meta::ItemSlot::Accessory,
                                    Meta::ItemSlot::Cape};

// Turns the raycast target off, so decoration lets taps through to whatever lies under it. The few
// surfaces that must catch taps switch it on again through the returned reference.
Image& Picture(RectTransform& element, Engine::Sprite sprite, Color color = Color::White()) {
    Image& image = Engine::UI::AddImage(element, std::move(sprite), color);
    image.SetRaycastTarget(false);
    return image;
}

// Deactivates the whole object, children included. The element stays built, so pointers already
// handed to a popup remain usable for showing it later.
void Hide(RectTransform& element) {
    element.GetSceneObject()->SetActive(false);
}

/// A label of `size` at `position` of `parent`.
Label& Text(RectTransform& parent, std::string name, std::string_view text, TextStyle style, Vector2 point,
            Vector2 size, Vector2 position, float fontSize = 0,
            Alignment alignment = Alignment::MiddleCenter) {
    // The name is moved into the new element, while the text is only viewed during the call, so
    // temporaries are fine for both.
    Label& label = UIStyle::AddText(UIStyle::Place(parent, std::move(name), point, size, position), text,
                                    style, alignment);
    // Zero, the default, keeps the font size that the text style brings.
    if (fontSize > 0) label.SetFontSize(fontSize);
    // Translated words differ in length; a text too wide for its box shrinks, down to 14, instead
    // of spilling out.
    label.SetShrinkToFit(true, 14);
    return label;
}

/// A progress bar: its frame, its fill (returned) and a label over it.
Image& Bar(RectTransform& parent, std::string name, Vector2 point, Vector2 size, Vector2 position,
           Label** count, Color fillColor) {
    // The bar is the parent, with the fill and then the count as its direct children.
    // LayoutItemInfoPopup relies on this nesting when it goes from the returned fill up to its
    // parent to get the object of the whole bar.
    RectTransform& bar = UIStyle::Place(parent, std::move(name), point, size, position);
    Picture(bar, UIStyle::Art("Bar"));
    // The padding of 3 keeps the fill inside the frame, whose edge stays visible around it.
    Image& fill =
        Picture(UIStyle::Fill(bar, "Fill", Engine::UI::Padding::All(3)), UIStyle::Art("BarFill"), fillColor);
    // With a horizontal fill, progress is shown by cutting the image's width, not by resizing the
    // element.
    fill.SetFill(Image::FillMethod::Horizontal);
    // A null `count` leaves the label out. Otherwise the caller's pointer is set here, with a font
    // that follows the bar's height: a bar 44 high gets about 27, one 48 high about 30.
    if (count) {
        *count = &UIStyle::AddText(UIStyle::Fill(bar, "Count"), "", TextStyle::Number);
        (*count)->SetFontSize(size.y * 0.62f);
        (*count)->SetShrinkToFit(true, 12);
    }
    return fill;
}

/// A full-screen screen: the dark backdrop, the title bar and its close button; its body.
RectTransform& FullScreen(UI::Popups::CustomPopup& popup, std::string_view title) {
    // Both flags are set before LayoutPopup gets the popup.
    popup.isFullScreen = true;
    popup.closeOnAwake = true;
    UIStyle::PopupLook look;
    // A zero size goes with the full-screen flag; the fixed working area is the stage made further
    // down, not the popup's own panel.
    look.size = {0, 0};
    look.title = std::string(title);
    look.fadeAmount = 0.97f;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    // Under the menu's top bar, whose back and home close the screen, the screen's title bar would
    // lie beneath the balances and its close button behind home: the title moves into the bar's
    // free stretch left of its buttons, and the close button gives way.
    const auto* menu = UI::Menu::MenuUIManager::instance.Get();
    // This needs the menu, its top bar and both parts of the title bar. If one is missing, the
    // title and the close button stay where LayoutPopup put them.
    if (menu && menu->topBar && parts.title && parts.close) {
        // The title's parent is the strip of the title bar, so moving the strip carries the title
        // along. Its image is disabled rather than the object, which would take the title with it.
        RectTransform* header = parts.title->GetRect()->GetParentRect();
        if (auto* strip = header->GetSceneObject()->GetComponent<Engine::UI::Image>())
            strip->SetEnabled(false);
        // Anchors and pivot both go to the top right corner, so the offset is measured from there:
        // the strip's right edge ends 300 units left of its parent's right edge, its left edge 860
        // units, since it is 560 wide, and its top lies 6 units down.
        header->SetAnchors({1, 1}, {1, 1});
        header->SetPivot({1, 1});
        header->SetSizeDelta({560, UIStyle::HeaderHeight});
        header->SetAnchoredPosition({-300, -6});
        // Hidden, not removed, so the pointers to the button stay good.
        parts.close->GetSceneObject()->SetActive(false);
    }
    // The screen's own space: 1920 × 1080 canvas units, centred on any screen.
    RectTransform& backdrop = UIStyle::Fill(*parts.content, "Backdrop");
    // Unlike other pictures the backdrop catches taps, so a tap beside the screen's buttons
    // doesn't fall through to the menu underneath.
    Picture(backdrop, UIStyle::Art("White"), UIStyle::Night).SetRaycastTarget(true);
    Picture(UIStyle::Fill(backdrop, "Vignette"), UIStyle::Art("Vignette"), Color::Black().WithAlpha(0.6f))
        .SetSliced(false);
    // Index 0 puts the backdrop behind whatever LayoutPopup has already placed in the content, and
    // index 1 puts the stage right above it. BuildTalentPopup slips its skip area between the two
    // and depends on these positions.
    backdrop.GetTransform().SetSiblingIndex(0);
    // The stage has a fixed size and is centred, so the builders can use plain canvas units. Its
    // width of 1880 leaves 20 units free on both sides of a 1920 canvas.
    RectTransform& stage = UIStyle::Place(*parts.content, "Stage", {0.5f, 0.5f}, {1880, 1080}, {0, 0});
    stage.GetTransform().SetSiblingIndex(1);
    return stage;
}

/// The hero in the interface, `size` tall-box, at `position` of `parent`.
Items::HeroPreview& Preview(RectTransform& parent, Vector2 size, Vector2 position) {
    // Elements made later are drawn over earlier ones, so the order of the calls below is the
    // figure's depth order, from the lights behind it to the weapon in front.
    RectTransform& element = UIStyle::Place(parent, "Hero", {0.5f, 0.5f}, size, position);
    auto& preview = element.GetSceneObject()->AddComponent<Items::HeroPreview>();
    // The figure's measures are written for a height of 560 and scaled by k. The items screen asks
    // for 420 × 560 and gets k = 1; a summon category asks for 300 × 390 and gets k of about 0.7,
    // which makes the head of 124 about 86 wide.
    const float k = size.y / 560.0f;
    // The figures are ink silhouettes: a light disc behind him reads on any panel.
    Picture(UIStyle::Place(element, "Backlight", {0.5f, 0.5f}, {size.x * 1.05f, size.x * 1.05f}, {0, 30 * k}),
            UIStyle::Art("Circle"), UIStyle::Cream.WithAlpha(0.92f));
    // The lights take their size from the width of the box, not from k, so a narrower box also
    // narrows the glow.
    Picture(UIStyle::Place(element, "Light", {0.5f, 0.5f}, {size.x * 1.3f, size.x * 1.3f}, {0, 40 * k}),
            UIStyle::Art("Glow"), UIStyle::Gold.WithAlpha(0.5f));
    Picture(UIStyle::Place(element, "Shadow", {0.5f, 0.5f}, {260 * k, 60 * k}, {0, -262 * k}),
            UIStyle::Art("Shadow"), Color::Black().WithAlpha(0.6f));
    RectTransform& body = UIStyle::Place(element, "Body", {0.5f, 0.5f}, size, {0, 0});
    // The limbs and the item pictures hang from the body, while the lights and the shadow are its
    // siblings. Moving or scaling the body therefore leaves the backdrop of the figure still.
    preview.body = &body;
    const Color ink = UIStyle::Ink;
    // Size and position are given in the 560-high measure and scaled here, so a new part needs no
    // k of its own.
    const auto part = [&](std::string name, std::string_view art, Vector2 partSize,
                          Vector2 at) -> RectTransform& {
        RectTransform& piece = UIStyle::Place(body, std::move(name), {0.5f, 0.5f}, partSize * k, at * k);
        Picture(piece, UIStyle::Art(art), ink);
        return piece;
    };
    // Makes an empty, hidden picture for a slot. The image is stored under the slot's enum value,
    // not its place in Slots, so a slot's value must stay inside the bounds of
    // HeroPreview::itemImages.
    const auto item = [&](Meta::ItemSlot slot, Vector2 itemSize, Vector2 at) {
        RectTransform& holder = UIStyle::Place(body, std::string(Utilities::EnumToString(slot)), {0.5f, 0.5f},
                                               itemSize * k, at * k);
        Image& image = Picture(holder, {});
        // Item art comes in different proportions; it is fitted into the slot's box without being
        // stretched, and without the sliced drawing meant for panels.
        image.SetPreserveAspect(true);
        image.SetSliced(false);
        preview.itemImages[static_cast<std::size_t>(slot)] = &image;
        Hide(holder);
    };
    // The cape comes first so that it hangs behind the legs, arms and torso.
    item(Meta::ItemSlot::Cape, {230, 300}, {-14, -20});
    part("LegLeft", "Tile", {50, 170}, {-34, -175});
    part("LegRight", "Tile", {50, 170}, {34, -175});
    part("ArmLeft", "Tile", {42, 160}, {-104, -10});
    part("Torso", "Tile", {160, 210}, {0, -6});
    part("Neck", "Tile", {50, 40}, {0, 106});
    part("Head", "Circle", {124, 124}, {0, 168});
    // The accessory and the hat follow the torso and the head so that they lie over them. The
    // right arm and the weapon come last, with the weapon in front of everything.
    item(Meta::ItemSlot::Accessory, {86, 86}, {0, 30});
    item(Meta::ItemSlot::Hat, {170, 150}, {0, 218});
    part("ArmRight", "Tile", {42, 160}, {104, -10});
    item(Meta::ItemSlot::Weapon, {200, 200}, {150, -30});
    return preview;
}

// The grid is built once and shared by the tabs, so it needs as many tiles as the longest slot
// list. Lists of 10, 14, 8 and 12 items would give 14 tiles.
int ItemTileCount() {
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    std::size_t most = 0;
    // Missing item data and a missing list are both skipped, which leaves `most` at 0 and leads to
    // the fallback below.
    for (const Meta::ItemSlot slot : Slots)
        if (const auto* list = items ? items->GetItems(slot) : nullptr) most = std::max(most, list->size());
    // Without a catalogue the layout still holds the shipped one's size.
    return most > 0 ? static_cast<int>(most) : 42;
}

/// A line of the item sheet: a stat's icon and its text.
Label& StatLine(RectTransform& parent, std::string name, std::string_view stat, float y,
                Engine::SceneObject** holder) {
    // `y` is an offset from the top edge of the parent, so lower lines take more negative values.
    RectTransform& line = UIStyle::Place(parent, std::move(name), {0.5f, 1}, {600, 50}, {0, y});
    Picture(UIStyle::Place(line, "Icon", {0, 0.5f}, {52, 52}, {0, 0}),
            UIStyle::Picture("Stat/Icon/" + std::string(stat)));
    // Callers that have to show or hide the whole line pass an address here and get the line's
    // object; the others pass null.
    if (holder) *holder = line.GetSceneObject();
    return UIStyle::AddText(UIStyle::Place(line, "Value", {0, 0.5f}, {380, 50}, {68, 0}), "",
                            TextStyle::BodyStrong, Alignment::MiddleLeft);
}

/// A sign beside the change of power: an arrow or an equal sign in `color`.
Engine::SceneObject* Sign(RectTransform& parent, std::string name, std::string_view art, Color color) {
    // The signs are all placed at the same spot, left of the number for the change, so no more
    // than one should be active at a time. They start hidden for that reason.
    RectTransform& sign = UIStyle::Place(parent, std::move(name), {1, 0.5f}, {40, 40}, {-160, 0});
    Picture(sign, UIStyle::Art(art), color);
    Hide(sign);
    return sign.GetSceneObject();
}

// ---------------------------------------------------------------------------------------------
// Items screen

void BuildItemPopup(Engine::SceneObject& root) {
    // The root arrives without a rect of its own. It is added before the popup, whose GetRect() is
    // used further down as the parent of the item sheet.
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<Items::ItemPopup>();
    RectTransform& stage = FullScreen(popup, Language::GetString("UI/Items"));

    // The hero and his powers.
    RectTransform& heroPanel = UIStyle::Place(stage, "Hero", {0, 0.5f}, {560, 860}, {20, -60});
    UIStyle::AddPanel(heroPanel);
    // At 560 high the figure is drawn at its written measures, unscaled.
    popup.character = &Preview(heroPanel, {420, 560}, {0, 90});
    RectTransform& total = UIStyle::Place(heroPanel, "TotalPower", {0.5f, 0}, {500, 84}, {0, 150});
    Picture(total, UIStyle::Art("Pill"), UIStyle::Night.WithAlpha(0.9f));
    Text(total, "Caption", Language::GetString("UI/TotalPower"), TextStyle::Light, {0, 0.5f}, {170, 60},
         {24, 0}, 30, Alignment::MiddleLeft);
    popup.totalPowerTmp = &Text(total, "Value", "", TextStyle::Number, {1, 0.5f}, {290, 64}, {-24, 0}, 50,
                                Alignment::MiddleRight);
    popup.totalPowerTmp->SetColor(UIStyle::Gold);
    // Builds an icon with a value beside it and returns the value's label. Here `y` counts up from
    // the bottom of the panel, so the line at 86 stands above the one at 30.
    const auto powerLine = [&](std::string name, std::string_view stat, float y) -> Label& {
        RectTransform& line = UIStyle::Place(heroPanel, std::move(name), {0.5f, 0}, {480, 52}, {0, y});
        Picture(UIStyle::Place(line, "Icon", {0, 0.5f}, {50, 50}, {0, 0}),
                UIStyle::Picture("Stat/Icon/" + std::string(stat)));
        return Text(line, "Value", "", TextStyle::BodyStrong, {0, 0.5f}, {410, 50}, {66, 0}, 34,
                    Alignment::MiddleLeft);
    };
    popup.equippedPowerTmp = &powerLine("EquippedPower", "PowerMultiplier", 86);
    popup.ownedPowerTmp = &powerLine("OwnedPower", "PowerDamageBonus", 30);

    // The slot tabs and the marker under the chosen one.
    RectTransform& tabs = UIStyle::Place(stage, "Tabs", {1, 1}, {1260, 110}, {-20, -130});
    constexpr float TabWidth = 290;
    for (std::size_t i = 0; i < std::size(Slots); ++i) {
        // The enum's text does double duty as the element's name and as the end of the language
        // key, so renaming a slot's text also changes which translation is looked up.
        const std::string name(Utilities::EnumToString(Slots[i]));
        auto& button = UIStyle::Button(tabs, name, Language::GetString("Items/" + name),
                                       ButtonKind::Secondary, {TabWidth, 96});
        // Centres the four tabs around the middle. With a step of 290 + 20 = 310 the positions are
        // -465, -155, 155 and 465, which leaves 20 units free at both ends of the 1260 wide strip.
        const float x = (static_cast<float>(i) - 1.5f) * (TabWidth + 20);
        button.GetRect()->Place({0.5f, 0.5f}, {TabWidth, 96}, {x, 0});
        auto& tab = button.GetSceneObject()->AddComponent<Items::ItemTab>();
        tab.button = &button;
        // The tab recolours the button's own background, so it needs the graphic on that same
        // rect.
        tab.mainImage = button.GetRect()->GetGraphicOf<Image>();
        tab.defaultColor = UI::UIStyle::Darker(UIStyle::Secondary, 0.7f);
        tab.highlightColor = UIStyle::Primary;
        tab.notification = UIStyle::Badge(*button.GetRect(), "!").GetSceneObject();
        // The tab isn't told its slot here. Its index, which follows Slots, is what links the two,
        // so a change to that order has to be matched where ItemPopup reads the array.
        popup.itemTabs[i] = &tab;
    }
    // The marker starts in the middle of the strip, between the second and third tab, until it is
    // moved under one of them. Being 40 narrower than a tab, it stays 20 inside on either side.
    RectTransform& marker = UIStyle::Place(tabs, "Marker", {0.5f, 0}, {TabWidth - 40, 10}, {0, -14});
    Picture(marker, UIStyle::Art("Pill"), UIStyle::Primary);
    popup.tabHighlight = &marker;

    // The grid of the slot's items, scrolling.
    RectTransform& gridPanel = UIStyle::Place(stage, "Grid", {1, 0.5f}, {1260, 640}, {-20, -50});
    UIStyle::AddPanel(gridPanel, true);
    RectTransform& viewport = UIStyle::Fill(gridPanel, "Scroll", Engine::UI::Padding::All(16));
    // Clips the tiles to the viewport, which is smaller than the full grid once it has many rows.
    viewport.GetSceneObject()->AddComponent<Engine::UI::Mask>();
    // An invisible surface that still takes touches, so a drag that begins in a gap between two
    // tiles can scroll as well.
    Picture(viewport, UIStyle::Art("White"), Color::Clear()).SetRaycastTarget(true);
    auto& scroll = viewport.GetSceneObject()->AddComponent<Engine::UI::ScrollView>();
    RectTransform& content = Engine::UI::CreateElement(viewport, "Items");
    // Stretched over the viewport's width and held at its top edge, with the pivot at the top too,
    // so that added height grows downwards and the first row stays in place.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // The zero width means exactly as wide as the viewport, because the anchors stretch. The zero
    // height is replaced by the fitter below.
    content.SetSizeDelta({0, 0});
    auto& cells = content.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    const float size = MenuScreenTemplates::ItemTileSize;
    cells.SetCellSize({size, size});
    cells.SetCellSpacing({22, 22});
    cells.SetPadding({8, 8, 14, 14});
    // The column count is fixed, so new tiles add rows and the content scrolls in one direction.
    // The fallback of 42 tiles makes 7 rows.
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, 6);
    cells.SetChildAlignment(Alignment::UpperCenter);
    // Takes the height the grid asks for and gives it to the content. Without it the content would
    // keep its height of 0 and the scroll view would have no range to scroll over.
    auto& fit = content.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    scroll.SetContent(&content);
    scroll.SetDirections(false, true);
    popup.scrollView = &scroll;
    const int tiles = ItemTileCount();
    for (int i = 0; i < tiles; ++i) {
        // The anchor point and position are placeholders, since the grid layout arranges its
        // children itself.
        RectTransform& element =
            UIStyle::Place(content, "Item" + std::to_string(i), {0.5f, 0.5f}, {size, size});
        auto& tile = element.GetSceneObject()->AddComponent<Items::UIItem>();
        // The tile's fields must be filled before it goes into the popup's list; the size passed
        // here has to equal the cell size, as the parts of the tile are scaled from it.
        MenuScreenTemplates::LayoutItemTile(tile, size, true);
        popup.uiItems.push_back(&tile);
    }

    // Upgrade everything.
    auto& upgradeAll = UIStyle::Button(stage, "UpgradeAll", Language::GetString("UI/UpgradeAll"),
                                       ButtonKind::Positive, {460, UIStyle::ButtonHeight});
    upgradeAll.GetRect()->Place({1, 0}, {460, UIStyle::ButtonHeight}, {-420, 40});
    // The callback refers to the popup directly. That holds because the button sits below the
    // popup's own object and goes away with it.
    upgradeAll.onClick.push_back([&popup] { popup.OnUpgradeAll(); });
    popup.upgradeAllNotificationGo = UIStyle::Badge(*upgradeAll.GetRect(), "!").GetSceneObject();

    // The screen's own item sheet, over everything else on it.
    RectTransform& sheet = Engine::UI::CreateElement(*popup.GetRect(), "ItemInfoPopup");
    auto& info = sheet.GetSceneObject()->AddComponent<Items::ItemInfoPopup>();
    info.closeOnAwake = true;
    // The sheet is opened again for one item after another through `itemInfoPopup`, so closing
    // must leave the object in place.
    info.destroyOnClose = false;
    MenuScreenTemplates::LayoutItemInfoPopup(info);
    popup.itemInfoPopup = &info;
}

// ---------------------------------------------------------------------------------------------
// Summon screen

void BuildOddsPopup(Summon::SummonOddsPopup& popup) {
    // The table is built once with the screen and kept after closing, because the three categories
    // share it through the same pointer.
    popup.closeOnAwake = true;
    popup.destroyOnClose = false;
    UIStyle::PopupLook look;
    // The height of 0 is paired with fitToBody, which sizes the panel from the table, the note and
    // the button.
    look.size = {920, 0};
    // Just a placeholder; the title label is handed to the popup below so that it can write the
    // real heading.
    look.title = " ";
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    popup.titleTmp = parts.title;
    // Eight rows of 58, the header and seven rarities, plus 10 give a height of 474. Adding a
    // rarity means raising this count together with the loop below.
    RectTransform& table = UIStyle::Place(*parts.body, "Table", {0.5f, 0.5f}, {820, 8 * 58.0f + 10});
    constexpr float Row = 58;
    const auto row = [&](std::string name, int index) -> RectTransform& {
        // Rows go down from the top edge: row 0 is the header and row 3 starts at -174. The row is
        // 6 lower than its step, which leaves a gap between rows.
        RectTransform& line =
            UIStyle::Place(table, std::move(name), {0.5f, 1}, {820, Row - 6}, {0, -index * Row});
        // Odd rows get a faint tint. The header has none, and the first rarity, in row 1, is
        // tinted.
        if (index % 2 == 1) Picture(line, UIStyle::Art("Tile"), UIStyle::Muted.WithAlpha(0.12f));
        return line;
    };
    RectTransform& head = row("Header", 0);
    Text(head, "Rarity", Language::GetString("Summon/Rarity"), TextStyle::BodyStrong, {0, 0.5f}, {300, 50},
         {20, 0}, 0, Alignment::MiddleLeft);
    popup.currentLevelTmp =
        &Text(head, "Current", "", TextStyle::BodyStrong, {1, 0.5f}, {230, 50}, {-270, 0});
    popup.nextLevelTmp = &Text(head, "Next", "", TextStyle::BodyStrong, {1, 0.5f}, {230, 50}, {-20, 0});
    for (int r = 0; r < 7; ++r) {
        // The loop index is used as the rarity's enum value and also as the index in both chance
        // arrays, so the values must run from 0 to 6 without gaps.
        const auto rarity = static_cast<Enums::ItemRarity>(r);
        const std::string name(Utilities::EnumToString(rarity));
        RectTransform& line = row(name, r + 1);
        Picture(UIStyle::Place(line, "Gem", {0, 0.5f}, {34, 34}, {20, 0}), UIStyle::Art("Circle"),
                UIStyle::RarityColor(rarity));
        Label& label = Text(line, "Name", Language::GetString("Rarity/" + name), TextStyle::BodyStrong,
                            {0, 0.5f}, {260, 50}, {68, 0}, 0, Alignment::MiddleLeft);
        // Darkened by a factor of 0.8, so that light rarity colours remain readable as text, while
        // the gem beside it keeps the pure colour.
        label.SetColor(UIStyle::Darker(UIStyle::RarityColor(rarity), 0.8f));
        popup.currentChanceTmps[static_cast<std::size_t>(r)] =
            &Text(line, "Current", "", TextStyle::Body, {1, 0.5f}, {230, 50}, {-270, 0});
        popup.nextChanceTmps[static_cast<std::size_t>(r)] =
            &Text(line, "Next", "", TextStyle::Body, {1, 0.5f}, {230, 50}, {-20, 0});
    }
    Label& note = UIStyle::AddText(UIStyle::Place(*parts.body, "Note", {0.5f, 0.5f}, {800, 80}),
                                   Language::GetString("Summon/OddsNote"), TextStyle::Caption);
    note.SetWrap(true);
    note.SetShrinkToFit(true, 18);
    auto& ok = UIStyle::Button(*parts.body, "Ok", Language::GetString("UI/OK"), ButtonKind::Secondary,
                               {340, UIStyle::SmallButtonHeight + 8});
    ok.onClick.push_back([&popup] { popup.Close(); });
}

/// A summon button: the item count over the gem price.
Label& SummonButton(RectTransform& parent, std::string name, ButtonKind kind, Vector2 position, Label*& cost,
                    std::function<void()> click) {
    // Gives back two labels: the item count as the return value and the price through `cost`. Both
    // are empty here, since amounts and prices belong to the category.
    constexpr Vector2 Size{236, 150};
    auto& button = UIStyle::Button(parent, std::move(name), "", kind, Size);
    button.GetRect()->Place({0.5f, 0}, Size, position);
    // The callback is taken by value and moved in, so the button owns its own copy.
    button.onClick.push_back(std::move(click));
    Label& count =
        Text(*button.GetRect(), "Count", "", TextStyle::Button, {0.5f, 1}, {200, 60}, {0, -14}, 48);
    cost = &UIStyle::CurrencyAmount(*button.GetRect(), "Price", "CURRENCY_GEM", "", 50, {0.5f, 0}, {0, 30});
    return count;
}

// Lays out one column of the summon screen and appends it to the popup's list. `popup.oddsPopup`
// and `popup.summoning` are copied here, so both must already be set; a category built earlier
// would keep whatever the pointers held before.
void BuildCategory(RectTransform& stage, Summon::SummonPopup& popup, Enums::SummonType type, float x) {
    const std::string name(Utilities::EnumToString(type));
    RectTransform& panel = UIStyle::Place(stage, name, {0.5f, 0.5f}, {590, 900}, {x, -60});
    auto& category = panel.GetSceneObject()->AddComponent<Summon::SummonCategory>();
    category.summonType = type;
    category.oddsPopup = popup.oddsPopup;
    category.summoning = popup.summoning;
    UIStyle::AddPanel(panel, true);
    // Negative padding makes the glow 30 larger than the panel on every side, so it shines out
    // past the edges: 650 × 960 around a panel of 590 × 900.
    RectTransform& glow = UIStyle::Fill(panel, "Flash", Engine::UI::Padding::All(-30));
    category.summonGlow = &Picture(glow, UIStyle::Art("Glow"));
    Hide(glow);

    Text(panel, "Title", Language::GetString("Summon/" + name), TextStyle::Heading, {0, 1}, {360, 70},
         {28, -22}, 0, Alignment::MiddleLeft);
    auto& odds =
        UIStyle::Button(panel, "Odds", Language::GetString("Summon/Odds"), ButtonKind::Secondary, {180, 70});
    odds.GetRect()->Place({1, 1}, {180, 70}, {-22, -22});
    // The callbacks in this column refer to the category component on the panel, the parent of the
    // buttons, so it exists as long as they do.
    odds.onClick.push_back([&category] { category.OnShowOdds(); });

    // Scaled to about 0.7 of the written measures, since 390 / 560 is the factor.
    category.character = &Preview(panel, {300, 390}, {0, 196});
    category.revealTmp = &Text(panel, "Reveal", "", TextStyle::Title, {0.5f, 0.5f}, {520, 90}, {0, 300}, 66);

    category.levelTmp = &Text(panel, "Level", "", TextStyle::Light, {0.5f, 0.5f}, {500, 46}, {0, -20}, 34);
    category.fillImage =
        &Bar(panel, "LevelBar", {0.5f, 0.5f}, {480, 44}, {0, -66}, &category.countTmp, UIStyle::Gem);

    // The two buttons are 236 wide and stand at -126 and 126, which leaves 16 units between them.
    // Small calls the minimum summon and Large the maximum one.
    category.openMinTmp = &SummonButton(panel, "Small", ButtonKind::Primary, {-126, 190}, category.minCostTmp,
                                        [&category] { category.OnMinSummon(); });
    category.openMaxTmp = &SummonButton(panel, "Large", ButtonKind::Danger, {126, 190}, category.maxCostTmp,
                                        [&category] { category.OnMaxSummon(); });

    // Shared by the advert button and the waiting panel, which take turns in the same place.
    constexpr Vector2 AdSize{488, 124};
    auto& advert = UIStyle::Button<UI::Buttons::AdButton>(panel, "Advert", Language::GetString("UI/Free"),
                                                          ButtonKind::Advert, AdSize);
    advert.GetRect()->Place({0.5f, 0}, AdSize, {0, 40});
    UIStyle::AddAdvertIcons(advert);
    // The caption between the advert's icon and the count, which a longer word would run into.
    if (advert.text) advert.text->GetRect()->Stretch({110, 150, 6, 16});
    advert.onClick.push_back([&category] { category.OnAdSummon(); });
    category.adSummonCountTmp =
        &Text(*advert.GetRect(), "Count", "", TextStyle::Button, {1, 0.5f}, {120, 60}, {-24, 4}, 40);
    // A small counter that sticks out over the button's top right corner, hence the positive
    // offsets.
    RectTransform& attempts = UIStyle::Place(*advert.GetRect(), "Attempts", {1, 1}, {110, 46}, {14, 16});
    Picture(attempts, UIStyle::Art("Pill"), UIStyle::Ink);
    category.adAttemptText = &UIStyle::AddText(attempts, "", TextStyle::Light);
    category.adAttemptText->SetFontSize(26);
    // The object is kept beside the waiting panel's, so that the two can be switched as a pair.
    category.adButtonGo = advert.GetSceneObject();

    // Same anchor, size and position as the advert button. It starts hidden, so the button is what
    // shows until the category swaps them.
    RectTransform& waiting = UIStyle::Place(panel, "AdvertWait", {0.5f, 0}, AdSize, {0, 40});
    Picture(waiting, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.9f));
    category.adRemainingTimeTmp =
        &Text(waiting, "Time", "", TextStyle::Light, {0.5f, 0.5f}, {440, 60}, {0, 0}, 34);
    category.adRemainingTimeGo = waiting.GetSceneObject();
    Hide(waiting);
    popup.categories.push_back(&category);
}

/// The summoning over the whole screen: a dark veil, the orb and its ring, the burst's flash, the
/// rarest rarity's name and a row of counts by rarity. Nothing on it takes a tap: taps reach the
/// screen beneath, and any tap ends it.
void BuildSummoning(RectTransform& parent, Summon::SummonPopup& popup) {
    // A direct child of the popup's rect, not of the stage, so the veil also covers the title bar
    // and the three columns.
    RectTransform& element = UIStyle::Fill(parent, "Summoning");
    auto& summoning = element.GetSceneObject()->AddComponent<Summon::SummonSequence>();
    // One opacity for the veil, the orb and the texts together, so the overlay can fade as a whole
    // without touching their own colours.
    summoning.cg = &element.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    RectTransform& veil = UIStyle::Fill(element, "Veil");
    Picture(veil, UIStyle::Art("White"), UIStyle::Night.WithAlpha(0.9f));
    Picture(UIStyle::Place(element, "Rays", {0.5f, 0.5f}, {1100, 1100}, {0, 60}), UIStyle::Art("Rays"),
            Color::White().WithAlpha(0.18f));
    summoning.ring =
        &Picture(UIStyle::Place(element, "Ring", {0.5f, 0.5f}, {560, 560}, {0, 60}), UIStyle::Art("Ring"));
    summoning.orb =
        &Picture(UIStyle::Place(element, "Orb", {0.5f, 0.5f}, {520, 520}, {0, 60}), UIStyle::Art("Glow"));
    // Made after the rays, ring and orb but before the rarity's name and the counts, so the flash
    // covers the former and leaves the latter readable.
    RectTransform& flash = UIStyle::Fill(element, "Flash");
    summoning.flash = &Picture(flash, UIStyle::Art("White"));
    Hide(flash);
    // Shares the orb's centre at 60 above the middle, so the name appears where the orb was.
    summoning.rarityTmp =
        &Text(element, "Rarity", "", TextStyle::Title, {0.5f, 0.5f}, {1000, 150}, {0, 60}, 110);
    summoning.rarityTmp->SetOutline(4, UIStyle::Ink);
    Hide(*summoning.rarityTmp->GetRect());
    RectTransform& row = UIStyle::Place(element, "Counts", {0.5f, 0.5f}, {1700, 80}, {0, -300});
    auto& layout = row.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    layout.SetSpacing(24);
    layout.SetChildAlignment(Alignment::MiddleCenter);
    // One hidden label per rarity, pushed in enum order, so an index in `countTmps` is the
    // rarity's value. The layout ignores the position passed here and spaces the labels itself.
    for (int i = 0; i < static_cast<int>(Enums::ItemRarity::count); ++i) {
        Label& count = Text(row, "Count" + std::to_string(i), "", TextStyle::Heading, {0.5f, 0.5f}, {230, 70},
                            {0, 0}, 44);
        count.SetOutline(3, UIStyle::Ink);
        Hide(*count.GetRect());
        summoning.countTmps.push_back(&count);
    }
    Text(element, "Hint", Language::GetString("UI/Skip"), TextStyle::Light, {0.5f, 0}, {400, 50}, {0, 60}, 30)
        .SetColor(UIStyle::Cream.WithAlpha(0.7f));
    popup.summoning = &summoning;
    // Hidden last, once the parts are built and the popup has its pointer.
    Hide(element);
}

// The order matters: first the odds table and the summoning, whose pointers go into the popup,
// then the categories that copy them. Since the table is also made before the summoning, the
// summoning is drawn over it.
void BuildSummonPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<Summon::SummonPopup>();
    RectTransform& stage = FullScreen(popup, Language::GetString("UI/Summon"));
    RectTransform& table = Engine::UI::CreateElement(*popup.GetRect(), "SummonOddsPopup");
    auto& odds = table.GetSceneObject()->AddComponent<Summon::SummonOddsPopup>();
    BuildOddsPopup(odds);
    popup.oddsPopup = &odds;
    BuildSummoning(*popup.GetRect(), popup);
    // The columns are 590 wide and 610 apart, which leaves gaps of 20 and fits 1810 units into the
    // stage's 1880.
    BuildCategory(stage, popup, Enums::SummonType::Weapon, -610);
    BuildCategory(stage, popup, Enums::SummonType::Hat, 0);
    BuildCategory(stage, popup, Enums::SummonType::Accessory, 610);
}

// ---------------------------------------------------------------------------------------------
// Talents screen

std::vector<Enums::Stat> TalentStats() {
    // The talents on offer come from the settings, in the order in which their container lists
    // them. If the settings can't be loaded the list stays empty, and the screen is built without
    // cards.
    std::vector<Enums::Stat> stats;
    if (auto settings = Meta::ResourceManager::Load<RemoteSettings::TalentSettings>(
            std::string(Meta::Savables::TalentData::SettingsPath)))
        for (const auto& [stat, setting] : settings->stats) stats.push_back(stat);
    return stats;
}

void BuildTalentPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<Talents::TalentPopup>();
    RectTransform& stage = FullScreen(popup, Language::GetString("UI/Talents"));
    // A tap anywhere during the roulette skips it; the buttons above it still take their taps.
    RectTransform& skipArea = UIStyle::Fill(*stage.GetParentRect(), "Skip");
    // The content now holds the backdrop at 0, this area at 1 and the stage at 2. Cards and other
    // pictures on the stage let taps through, so tapping a card also skips, while the buttons keep
    // theirs.
    skipArea.GetTransform().SetSiblingIndex(1);
    Picture(skipArea, UIStyle::Art("White"), Color::Clear()).SetRaycastTarget(true);
    auto& skip = skipArea.GetSceneObject()->AddComponent<UI::Buttons::CustomButton>();
    // Covering the whole screen, the area shouldn't shrink or click like a button when it is
    // tapped.
    skip.hasScaleAnimation = false;
    skip.playSound = false;
    skip.onClick.push_back([&popup] { popup.Skip(); });
    Text(skipArea, "Hint", Language::GetString("UI/Skip"), TextStyle::Light, {0.5f, 0}, {400, 50}, {0, 240},
         30)
        .SetColor(UIStyle::Cream.WithAlpha(0.7f));
    // While hidden it takes no taps; the popup has to activate the object for a skip to be
    // possible.
    popup.skipButtonGo = skipArea.GetSceneObject();
    Hide(skipArea);

    RectTransform& total = UIStyle::Place(stage, "TotalPower", {0.5f, 1}, {520, 80}, {0, -130});
    Picture(total, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.9f));
    Text(total, "Caption", Language::GetString("UI/TotalPower"), TextStyle::Light, {0, 0.5f}, {170, 56},
         {26, 0}, 30, Alignment::MiddleLeft);
    popup.totalPowerTmp = &Text(total, "Value", "", TextStyle::Number, {1, 0.5f}, {300, 62}, {-26, 0}, 48,
                                Alignment::MiddleRight);
    popup.totalPowerTmp->SetColor(UIStyle::Gold);

    const std::vector<Enums::Stat> stats = TalentStats();
    // Sized for two rows of four: 4 × 330 + 3 × 36 = 1428 fits the width of 1500, and 2 × 260 + 36
    // = 556 fits the height of 560. More than eight talents would need smaller cards or a larger
    // area.
    RectTransform& cards = UIStyle::Place(stage, "Cards", {0.5f, 0.5f}, {1500, 560}, {0, 40});
    auto& grid = cards.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    grid.SetCellSize({330, 260});
    grid.SetCellSpacing({36, 36});
    grid.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount,
                       UIStyle::BalancedColumns(static_cast<int>(stats.size()), 4));
    grid.SetChildAlignment(Alignment::MiddleCenter);
    for (const Enums::Stat stat : stats) {
        const std::string name(Utilities::EnumToString(stat));
        RectTransform& card = UIStyle::Place(cards, name, {0.5f, 0.5f}, {330, 260});
        auto& item = card.GetSceneObject()->AddComponent<Talents::TalentItem>();
        // The stat is what tells the card which talent it stands for. Its icon, name and level are
        // left empty here.
        item.stat = stat;
        item.bg = &Picture(card, UIStyle::Art("Tile"));
        item.frame = &Picture(UIStyle::Fill(card, "Frame"), UIStyle::Art("Frame"));
        item.icon = &Picture(UIStyle::Place(card, "Icon", {0.5f, 1}, {120, 120}, {0, -22}), {});
        item.icon->SetPreserveAspect(true);
        item.nameTmp = &Text(card, "Name", "", TextStyle::Heading, {0.5f, 0}, {300, 48}, {0, 70}, 32);
        item.levelAmountTmp = &Text(card, "Level", "", TextStyle::Number, {0.5f, 0}, {300, 44}, {0, 22}, 34);
        popup.items.push_back(&item);
    }
    // The frame is a child of the stage, not of the cards, so the grid doesn't arrange it as one
    // more cell. At 350 × 280 it stands 10 out around a card of 330 × 260, and the glow reaches 40
    // further.
    RectTransform& frame = UIStyle::Place(stage, "Highlight", {0.5f, 0.5f}, {350, 280});
    popup.highlightGlow = &Picture(UIStyle::Fill(frame, "Glow", Engine::UI::Padding::All(-40)),
                                   UIStyle::Art("Glow"), UIStyle::Gold);
    popup.highlightBorder = &Picture(UIStyle::Fill(frame, "Border"), UIStyle::Art("Frame"), UIStyle::Gold);
    popup.highlight = &frame;
    Hide(frame);

    // With a width of 440 and centres at -250 and 250, the upgrade and advert buttons are 60
    // apart.
    constexpr Vector2 UpgradeSize{440, 150};
    // The button's own caption stays empty, because the upper half holds a separate caption label
    // and the lower half the price in gold.
    auto& upgrade = UIStyle::Button(stage, "Upgrade", "", ButtonKind::Positive, UpgradeSize);
    upgrade.GetRect()->Place({0.5f, 0}, UpgradeSize, {-250, 70});
    upgrade.onClick.push_back([&popup] { popup.TrySelectTalent(); });
    popup.upgradeButton = &upgrade;
    popup.buttonUpgradeTmp = &Text(*upgrade.GetRect(), "Caption", Language::GetString("UI/Upgrade"),
                                   TextStyle::Button, {0.5f, 1}, {400, 60}, {0, -16}, 46);
    popup.costTmp =
        &UIStyle::CurrencyAmount(*upgrade.GetRect(), "Price", "CURRENCY_GOLD", "", 52, {0.5f, 0}, {0, 28});
    popup.upgradeTmp = &Text(stage, "Upgrades", "", TextStyle::Light, {0.5f, 0}, {440, 44}, {-250, 20}, 30);

    auto& advert = UIStyle::Button<UI::Buttons::AdButton>(stage, "Advert", Language::GetString("UI/Free"),
                                                          ButtonKind::Advert, UpgradeSize);
    advert.GetRect()->Place({0.5f, 0}, UpgradeSize, {250, 70});
    UIStyle::AddAdvertIcons(advert);
    advert.onClick.push_back([&popup] { popup.TryAd(); });
    RectTransform& attempts = UIStyle::Place(*advert.GetRect(), "Attempts", {1, 1}, {110, 46}, {14, 16});
    Picture(attempts, UIStyle::Art("Pill"), UIStyle::Ink);
    popup.adAttemptText = &UIStyle::AddText(attempts, "", TextStyle::Light);
    popup.adAttemptText->SetFontSize(26);
    popup.adButtonGo = advert.GetSceneObject();
    // Lies exactly over the place of the advert button and starts hidden; the popup holds both
    // objects so that one can stand in for the other.
    RectTransform& waiting = UIStyle::Place(stage, "AdvertWait", {0.5f, 0}, UpgradeSize, {250, 70});
    Picture(waiting, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.9f));
    popup.adRemainingTimeTmp =
        &Text(waiting, "Time", "", TextStyle::Light, {0.5f, 0.5f}, {400, 60}, {0, 0}, 32);
    popup.adRemainingTimeGo = waiting.GetSceneObject();
    Hide(waiting);
}

}  // namespace

// Builds the tile's layers from back to front and stores them in the tile. Measures are fractions
// of `size`, so the same layout serves the grid and the sheet's tile of 180. The owned and
// not-owned layers are both left active here, while the equipped mark, arrow and star start
// hidden; the tile has to settle these for its item.
void MenuScreenTemplates::LayoutItemTile(Items::UIItem& tile, float size, bool tappable) {
    RectTransform& element = *tile.GetRect();
    tile.rt = &element;
    RectTransform& inner = UIStyle::Fill(element, "InnerBg", Engine::UI::Padding::All(4));
    tile.innerBg = &Picture(inner, UIStyle::Picture("Reward/Bg/ITEM"));
    // Keeps the background's border in proportion to the tile, with 300 as the size at which it is
    // unscaled. A tile of 180 gets 0.6.
    tile.innerBg->SetBorderScale(size / 300.0f);
    tile.border = &Picture(UIStyle::Fill(element, "Border"), UIStyle::Art("Frame"));
    // At 180 the icon's box is about 119 wide and sits about 13 above the middle, which makes room
    // for the upgrade bar below.
    RectTransform& icon =
        UIStyle::Place(element, "Icon", {0.5f, 0.5f}, {size * 0.66f, size * 0.66f}, {0, size * 0.07f});
    tile.icon = &Picture(icon, {});
    tile.icon->SetPreserveAspect(true);

    // The level and the upgrade bar hang from this one object, so a single switch shows or hides
    // them for an owned item.
    RectTransform& owned = UIStyle::Fill(element, "Owned");
    tile.ownedGo = owned.GetSceneObject();
    RectTransform& level =
        UIStyle::Place(owned, "Level", {0, 1}, {size * 0.5f, size * 0.2f}, {size * 0.05f, -size * 0.05f});
    Picture(level, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.85f));
    tile.levelTmp = &UIStyle::AddText(level, "", TextStyle::Light);
    tile.levelTmp->SetFontSize(size * 0.13f);
    tile.levelTmp->SetShrinkToFit(true, 10);
    RectTransform& bar =
        UIStyle::Place(owned, "UpgradeBar", {0.5f, 0}, {size * 0.88f, size * 0.2f}, {0, size * 0.05f});
    tile.fillBorder = &Picture(bar, UIStyle::Art("Bar"));
    // Starts in the tile's own default colour, so the field must hold its value before the layout
    // runs.
    tile.upgradeBarFill = &Picture(UIStyle::Fill(bar, "Fill", Engine::UI::Padding::All(3)),
                                   UIStyle::Art("BarFill"), tile.fillDefaultColor);
    tile.upgradeBarFill->SetFill(Image::FillMethod::Horizontal);
    tile.upgradeCountTmp = &UIStyle::AddText(UIStyle::Fill(bar, "Count"), "", TextStyle::Number);
    tile.upgradeCountTmp->SetFontSize(size * 0.14f);
    tile.upgradeCountTmp->SetShrinkToFit(true, 10);

    // Made after the icon, so its dark layer dims the picture beneath the lock.
    RectTransform& notOwned = UIStyle::Fill(element, "NotOwned", Engine::UI::Padding::All(4));
    Picture(notOwned, UIStyle::Art("Tile"), UIStyle::Night.WithAlpha(0.62f));
    Picture(UIStyle::Place(notOwned, "Lock", {0.5f, 0.5f}, {size * 0.3f, size * 0.3f}), UIStyle::Art("Lock"),
            UIStyle::Cream.WithAlpha(0.9f));
    tile.notOwnedGo = notOwned.GetSceneObject();

    // The marks in the corners reach a little past the tile: at 180 this circle is 54 wide and
    // sticks out by about 11 on the left.
    RectTransform& equipped =
        UIStyle::Place(element, "Equipped", {0, 0}, {size * 0.3f, size * 0.3f}, {-size * 0.06f, size * 0.2f});
    Picture(equipped, UIStyle::Art("Circle"), UIStyle::Positive);
    Picture(UIStyle::Place(equipped, "Mark", {0.5f, 0.5f}, {size * 0.2f, size * 0.2f}),
            UIStyle::Art("Check"));
    tile.equippedGo = equipped.GetSceneObject();
    Hide(equipped);

    RectTransform& arrow = UIStyle::Place(element, "UpgradeArrow", {1, 1}, {size * 0.26f, size * 0.3f},
                                          {size * 0.04f, size * 0.06f});
    Picture(arrow, UIStyle::Art("ArrowUp"), UIStyle::Positive);
    tile.upgradeNotification = arrow.GetSceneObject();
    Hide(arrow);
    RectTransform& best = UIStyle::Place(element, "BestInSlot", {1, 0}, {size * 0.3f, size * 0.3f},
                                         {size * 0.06f, size * 0.2f});
    Picture(best, UIStyle::Art("Star"), UIStyle::Gold);
    tile.bisNotification = best.GetSceneObject();
    Hide(best);

    if (tappable) {
        // The last child, and so above the other layers. Pictures don't take taps by themselves,
        // so this clear one gives the button a surface as large as the tile.
        Picture(UIStyle::Fill(element, "Hit"), UIStyle::Art("White"), Color::Clear()).SetRaycastTarget(true);
        auto& button = element.GetSceneObject()->AddComponent<UI::Buttons::CustomButton>();
        button.onClick.push_back([&tile] { tile.OnClick(); });
    }
}

// Fills the sheet that describes one item. Rows hang at fixed offsets from the top of `details`,
// whose height is ItemHeight, so moving a row means checking its neighbours by hand.
void MenuScreenTemplates::LayoutItemInfoPopup(Items::ItemInfoPopup& popup) {
    UIStyle::PopupLook look;
    look.size = {800, 0};
    look.title = " ";
    look.header = UIStyle::Ink;
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& details =
        UIStyle::Place(*parts.body, "Details", {0.5f, 0.5f}, {700, Items::ItemInfoPopup::ItemHeight});
    constexpr float TileSize = 180;
    RectTransform& tileElement = UIStyle::Place(details, "Item", {0.5f, 1}, {TileSize, TileSize}, {0, 0});
    auto& tile = tileElement.GetSceneObject()->AddComponent<Items::UIItem>();
    // Built without a tap surface, since this tile only shows the item.
    LayoutItemTile(tile, TileSize, false);
    Label& rarity = UIStyle::AddText(UIStyle::Place(details, "Rarity", {0.5f, 1}, {600, 40}, {0, -198}), "",
                                     TextStyle::Heading);
    rarity.SetFontSize(32);
    popup.ownedTmp = &StatLine(details, "Owned", "PowerDamageBonus", -250, nullptr);
    // StatLine writes the line's object here because an address is passed, so the dereference a
    // few lines down has a valid object to work on.
    Engine::SceneObject* amplifier = nullptr;
    popup.powerAmplifierTmp = &StatLine(details, "Amplifier", "PowerMultiplier", -304, &amplifier);
    popup.powerAmplifierHolder = amplifier;
    RectTransform& amplifierLine = *RectTransform::Of(amplifier);
    RectTransform& change = UIStyle::Place(amplifierLine, "Change", {1, 0.5f}, {150, 50}, {0, 0});
    popup.powerAmplifierChangeTmp =
        &UIStyle::AddText(change, "", TextStyle::BodyStrong, Alignment::MiddleRight);
    // Its pure green or red needs an edge to read on the cream panel.
    popup.powerAmplifierChangeTmp->SetOutline(3, UIStyle::Ink);
    // Increase, decrease and equal share one spot beside the change and start hidden; see Sign.
    popup.equipPowerIncrease = Sign(amplifierLine, "Increase", "ArrowUp", UIStyle::Gain);
    popup.equipPowerDecrease = Sign(amplifierLine, "Decrease", "ArrowDown", UIStyle::Loss);
    popup.equipPowerEqual = Sign(amplifierLine, "Equal", "Divider", UIStyle::Muted);
    // The skill row at -296 takes the same space as the amplifier line at -304, so an item shows
    // one or the other. That is why both have a holder object to switch.
    RectTransform& skill = UIStyle::Place(details, "Skill", {0.5f, 1}, {600, 100}, {0, -296});
    popup.skillIcon = &Picture(UIStyle::Place(skill, "Icon", {0, 0.5f}, {96, 96}, {0, 0}), {});
    UIStyle::AddText(UIStyle::Place(skill, "Caption", {0, 0.5f}, {460, 56}, {120, 0}),
                     Language::GetString("UI/CapeSkill"), TextStyle::BodyStrong, Alignment::MiddleLeft);
    popup.skillHolderGo = skill.GetSceneObject();
    Label* count = nullptr;
    popup.upgradeBarFill =
        &Bar(details, "UpgradeBar", {0.5f, 1}, {560, 48}, {0, -372}, &count, UIStyle::Positive);
    popup.upgradeCountTmp = count;
    // Bar returns the fill, whose parent is the frame. Switching the frame's object hides the fill
    // and the count along with it.
    popup.upgradeBarGo = popup.upgradeBarFill->GetRect()->GetParentRect()->GetSceneObject();

    auto& upgrade = UIStyle::Button(details, "Upgrade", Language::GetString("UI/Upgrade"),
                                    ButtonKind::Positive, {280, UIStyle::SmallButtonHeight + 8});
    // The buttons are 280 wide with centres at -150 and 150, so 20 units remain between them.
    upgrade.GetRect()->Place({0.5f, 0}, {280, UIStyle::SmallButtonHeight + 8}, {-150, 30});
    upgrade.onClick.push_back([&popup] { popup.OnClickUpgrade(); });
    popup.upgradeNotify = UIStyle::Badge(*upgrade.GetRect(), "!").GetSceneObject();
    auto& equip = UIStyle::Button(details, "Equip", Language::GetString("UI/Equip"), ButtonKind::Primary,
                                  {280, UIStyle::SmallButtonHeight + 8});
    equip.GetRect()->Place({0.5f, 0}, {280, UIStyle::SmallButtonHeight + 8}, {150, 30});
    equip.onClick.push_back([&popup] { popup.OnClickEquip(); });

    // The tile, rarity and buttons are locals by reference to components in the hierarchy, so
    // their addresses stay good after this function returns.
    popup.uiItem = &tile;
    popup.titleTmp = parts.title;
    popup.rarityTmp = &rarity;
    popup.upgradeButton = &upgrade;
    popup.upgradeButtonTransform = upgrade.GetRect();
    popup.equipButton = &equip;
    popup.equipButtonTransform = equip.GetRect();
    popup.content = &details;
}

// Has to run before Open is called, which finds the builders by these same paths.
void MenuScreenTemplates::Register() {
    Engine::Templates::Register(std::string(ItemPopup), BuildItemPopup);
    Engine::Templates::Register(std::string(SummonPopup), BuildSummonPopup);
    Engine::Templates::Register(std::string(TalentPopup), BuildTalentPopup);
}

// Returns the opened popup, or null when there is no UI manager or popup layer, when the screen is
// already there, or when the template can't be instantiated. Null therefore doesn't always mean
// failure, and callers must check it. The pointer doesn't own the popup.
UI::Popups::CustomPopup* MenuScreenTemplates::Open(std::string_view templatePath) {
    UI::UIManager* manager = UI::UIManager::instance.Get();
    UI::Popups::PopupManager* popups = UI::Popups::PopupManager::instance.Get();
    if (!manager || !manager->popupLayer) return nullptr;
    // Guards against a second copy, for example after a double tap on a menu button. Without a
    // popup manager there is nothing to ask, so the screen is opened.
    const auto already = [&]() -> bool {
        if (!popups) return false;
        // The check needs the concrete type, so each path is matched by hand. A path not listed
        // here counts as not open; a further screen needs a line here as well as in Register.
        if (templatePath == ItemPopup) return popups->ContainsPopup<Items::ItemPopup>();
        if (templatePath == SummonPopup) return popups->ContainsPopup<Summon::SummonPopup>();
        if (templatePath == TalentPopup) return popups->ContainsPopup<Talents::TalentPopup>();
        return false;
    };
    if (already()) return nullptr;
    auto popup = Engine::Templates::InstantiateAs<UI::Popups::CustomPopup>(
        std::string(templatePath), manager->popupLayer->GetSceneObject());
    // The result is checked before use, so an instantiation that yields no popup ends here without
    // opening anything.
    if (!popup) return nullptr;
    popup->Open();
    return popup.Get();
}

}  // namespace Mirefold::Kavo2::Scenes
