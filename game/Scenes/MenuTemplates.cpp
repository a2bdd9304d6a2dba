/*
 * Builds the main menu, the shop with its item tile, and the settings popup entirely in code. Each
 * builder lays out elements, adds graphics and buttons, and then hands pointers to a controller
 * component that runs the screen later. Click handlers capture those components by reference, so a
 * component has to live as long as the buttons that call it. Screens refer to one another by
 * template name and not by pointer, so a name has to be registered before something opens it.
 * Register covers the menu, the shop and the tile, while the settings builder is a separate public
 * function.
 */
#include "Scenes/MenuTemplates.h"

#include "Meta/InAppPurchasing/IAPManager.h"
#include "RemoteSettings/IapItemSettings.h"
#include "Scenes/InterfaceTemplates.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Buttons/EventButton.h"
#include "UI/Buttons/PopupButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/Menu/FeatureUnlockChecker.h"
#include "UI/Menu/MenuUIManager.h"
#include "UI/Menu/Notifications/MenuNotificationManager.h"
#include "UI/Menu/PowerChangeNotification.h"
#include "UI/Menu/Settings/AccessibilityPanel.h"
#include "UI/Menu/Settings/ControlsPanel.h"
#include "UI/Menu/Settings/StatisticsPopup.h"
#include "UI/Menu/Shop/ShopPopup.h"
#include "UI/Menu/TopBar.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/SettingsPopup.h"
#include "UI/RewardItem.h"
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
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UIBuilder.h"

#include <string>
#include <vector>

namespace Mirefold::Kavo2::Scenes {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using UI::UIStyle;
using Utilities::Language;
using ButtonKind = UI::UIStyle::ButtonKind;
using TextStyle = UI::UIStyle::TextStyle;

namespace {

/// The template names a screen of another part of the menu may be registered under.
std::vector<std::string> Names(std::string_view name) {
    // "Example" gives {"UI/Example", "Example"}, with the prefixed form first.
    return {"UI/" + std::string(name), std::string(name)};
}

void Hide(RectTransform& element) {
    element.GetSceneObject()->SetActive(false);
}

/// A dark pill with a currency's icon and amount; the pill is the button.
Engine::UI::Label& BalancePill(RectTransform& bar, std::string name, std::string_view id, float x,
                               UI::Buttons::CustomButton** button) {
    // The pill hangs from the bar's left edge, with x as its offset. Its own image stays open to
    // the pointer, while the icon and the plus sign have raycasts turned off so that they do not
    // take the press from it.
    RectTransform& pill = UIStyle::Place(bar, std::move(name), {0, 0.5f}, {290, 80}, {x, 0});
    Engine::UI::AddImage(pill, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.82f));
    RectTransform& icon = UIStyle::Place(pill, "Icon", {0, 0.5f}, {86, 86}, {-14, 0});
    Engine::UI::AddImage(icon, UIStyle::Picture("Reward/Icon/" + std::string(id))).SetRaycastTarget(false);
    // The insets run left, right, top, bottom. The icon reaches 72 units into the pill and the
    // plus takes 68 at the right, so insets of 78 and 70 keep the number between them, 142 of the
    // 290 units wide.
    Engine::UI::Label& amount =
        UIStyle::AddText(UIStyle::Fill(pill, "Amount", {78, 70, 4, 8}), "0", TextStyle::Number);
    amount.SetFontSize(38);
    // A long amount shrinks towards size 20 instead of running under the plus sign.
    amount.SetShrinkToFit(true, 20);
    RectTransform& plus = UIStyle::Place(pill, "Plus", {1, 0.5f}, {58, 58}, {-10, 0});
    Engine::UI::AddImage(plus, UIStyle::Art("Circle"), UIStyle::Positive).SetRaycastTarget(false);
    Engine::UI::Label& sign =
        UIStyle::AddText(UIStyle::Fill(plus, "Sign", {0, 0, 0, 4}), "+", TextStyle::Number);
    sign.SetFontSize(42);
    auto& press = pill.GetSceneObject()->AddComponent<UI::Buttons::CustomButton>();
    press.targetScaleMultiplier = 0.95f;
    // The button is an optional second result, and callers that pass null still get the label.
    if (button) *button = &press;
    return amount;
}

UI::Menu::TopBar& BuildTopBar(RectTransform& canvas) {
    RectTransform& bar = Engine::UI::CreateElement(canvas, "TopBar");
    // Anchored to both top corners, the bar follows the canvas width. The size delta of -80 leaves
    // 40 units free at each side, so a canvas 1920 wide gives a bar of 1840, and the bar's top
    // edge lies 18 below the canvas top.
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({-80, 120});
    bar.SetAnchoredPosition({0, -18});
    // Shown with the menu.
    auto& barGroup = bar.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    barGroup.SetAlpha(0);
    // Zero alpha only makes the bar invisible. Turning interaction off as well keeps its buttons
    // from answering before the bar is shown.
    barGroup.SetInteractable(false);
    auto& top = bar.GetSceneObject()->AddComponent<UI::Menu::TopBar>();
    top.shopPopup = std::string(MenuTemplates::ShopPopup);

    // Each BalancePill call below overwrites this pointer, so a pill's handler must be attached
    // before the next pill is built.
    UI::Buttons::CustomButton* press = nullptr;
    // The pills are 290 wide and start at 40, 370 and 700. The step of 330 leaves 40 units between
    // neighbours, so a wider pill needs new offsets too.
    top.goldTmp = &BalancePill(bar, "Gold", "CURRENCY_GOLD", 40, &press);
    // The capture refers to the component and not to a local variable, so it stays valid after
    // this function returns.
    press->onClick.push_back([&top] { top.OnClickGold(); });
    top.gemTmp = &BalancePill(bar, "Gems", "CURRENCY_GEM", 370, &press);
    press->onClick.push_back([&top] { top.OnClickGem(); });
    top.energyTmp = &BalancePill(bar, "Energy", "CURRENCY_ENERGY", 700, &press);
    press->onClick.push_back([] {
        // Looked up at the moment of the click, because BuildMenu adds the manager only after this
        // bar is built. With no manager the press does nothing.
        if (auto* menu = UI::Menu::MenuUIManager::instance.Get()) menu->OpenEnergyPopup();
    });
    // The amount label was placed directly in its pill, so its parent is the pill. The infinity
    // sign goes over the same area as the number and starts hidden, with its object handed to the
    // bar.
    RectTransform& energy = *top.energyTmp->GetRect()->GetParentRect();
    RectTransform& infinite = UIStyle::Fill(energy, "Infinite", {78, 70, 0, 6});
    Engine::UI::Label& sign = UIStyle::AddText(infinite, "\xE2\x88\x9E", TextStyle::Number);
    sign.SetFontSize(54);
    top.infiniteEnergyGo = infinite.GetSceneObject();
    Hide(infinite);

    auto& settings =
        UIStyle::RoundButton<UI::Buttons::PopupButton>(bar, "Settings", "Gear", ButtonKind::Secondary, 104);
    settings.GetRect()->Place({1, 0.5f}, {104, 104}, {-20, 0});
    settings.popupTemplate = std::string(InterfaceTemplates::SettingsPopup);
    top.settingsGo = settings.GetSceneObject();
    auto& home = UIStyle::RoundButton(bar, "Home", "Home", ButtonKind::Secondary, 104);
    // Takes exactly the rectangle of the settings button, so the two are meant as alternatives.
    // The bar receives both objects and can switch between them.
    home.GetRect()->Place({1, 0.5f}, {104, 104}, {-20, 0});
    home.onClick.push_back([&top] { top.OnClickHome(); });
    top.homeGo = home.GetSceneObject();
    auto& back = UIStyle::RoundButton(bar, "Back", "ArrowLeft", ButtonKind::Primary, 104);
    // The offset of -144 is 124 further in than the button beside it. With a width of 104 that
    // leaves a gap of 20.
    back.GetRect()->Place({1, 0.5f}, {104, 104}, {-144, 0});
    back.onClick.push_back([&top] { top.OnClickBack(); });
    top.backGo = back.GetSceneObject();
    return top;
}

UI::Popups::PowerChangeNotification& BuildPowerBanner(RectTransform& canvas) {
    RectTransform& banner = UIStyle::Place(canvas, "PowerChange", {0.5f, 0.5f}, {560, 130}, {0, 330});
    auto& group = banner.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    group.SetAlpha(0);
    // The notification sits on the outer banner while its content is the inner body, so the body
    // can be treated apart from the object that carries the component. The component's fields are
    // set at the end, once the children exist.
    auto& notification = banner.GetSceneObject()->AddComponent<UI::Popups::PowerChangeNotification>();
    RectTransform& body = UIStyle::Fill(banner, "Body");
    Engine::UI::AddImage(body, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.9f));
    RectTransform& icon = UIStyle::Place(body, "Icon", {0, 0.5f}, {96, 96}, {26, 0});
    Engine::UI::AddImage(icon, UIStyle::Picture("Stat/Icon/PowerDamageBonus")).SetRaycastTarget(false);
    // The icon ends at 26 + 96 = 122 and the arrow takes 28 + 72 = 100 at the right, so the insets
    // of 140 and 110 keep the text clear of both.
    Engine::UI::Label& text =
        UIStyle::AddText(UIStyle::Fill(body, "Text", {140, 110, 8, 12}), "", TextStyle::Number);
    text.SetFontSize(56);
    text.SetShrinkToFit(true, 24);
    text.SetOutline(4, UIStyle::Ink);
    RectTransform& up = UIStyle::Place(body, "Increase", {1, 0.5f}, {72, 72}, {-28, 0});
    Engine::UI::AddImage(up, UIStyle::Art("ArrowUp"), Color(0, 1, 0)).SetRaycastTarget(false);
    // Lies on the same spot as the arrow for an increase. The notification gets both objects, so a
    // change in either direction uses the same layout.
    RectTransform& down = UIStyle::Place(body, "Decrease", {1, 0.5f}, {72, 72}, {-28, 0});
    Engine::UI::AddImage(down, UIStyle::Art("ArrowDown"), Color(1, 0, 0)).SetRaycastTarget(false);
    auto& tap = banner.GetSceneObject()->AddComponent<UI::Buttons::CustomButton>();
    // The whole banner is the tap target, so it gives none of the usual button feedback, neither
    // scaling nor sound.
    tap.hasScaleAnimation = false;
    tap.playSound = false;
    tap.onClick.push_back([&notification] { notification.OnClick(); });
    notification.cg = &group;
    notification.changeTmp = &text;
    notification.content = &body;
    notification.increaseGo = up.GetSceneObject();
    notification.decreaseGo = down.GetSceneObject();
    // Hidden last, after the wiring, so the banner starts out inactive as well as transparent.
    Hide(banner);
    return notification;
}

/// A feature's square button with its picture, its name under it and a badge.
template <class T>
T& FeatureButton(RectTransform& column, std::string name, std::string_view icon, std::string_view key,
                 Engine::SceneObject** badge) {
    // The type parameter decides how the press is handled: an EventButton is given an event id by
    // the caller, a CustomButton gets a click handler. The icon name "Star" only satisfies the
    // shared round button.
    auto& button = UIStyle::RoundButton<T>(column, std::move(name), "Star", ButtonKind::Secondary, 150);
    RectTransform& element = *button.GetRect();
    // The round button's star gives way to the feature's own picture.
    if (Engine::SceneObject* star = element.GetSceneObject()->FindChild("Icon")) star->SetActive(false);
    Engine::UI::AddImage(UIStyle::Place(element, "Picture", {0.5f, 0.5f}, {84, 84}, {0, 4}),
                         UIStyle::Picture(icon))
        .SetRaycastTarget(false);
    // The caption hangs 46 units below the button, outside its square. The column's spacing of 62
    // has to stay larger than that, and now leaves 16 units before the next button.
    RectTransform& caption = UIStyle::Place(element, "Name", {0.5f, 0}, {230, 52}, {0, -46});
    Engine::UI::Label& label = UIStyle::AddText(caption, Language::GetString(key), TextStyle::Light);
    label.SetFontSize(30);
    label.SetOutline(3, UIStyle::Ink);
    label.SetShrinkToFit(true, 18);
    RectTransform& dot = UIStyle::Badge(element, "!");
    // A null badge pointer means that nobody will switch the dot. It is still created, and stays
    // hidden.
    if (badge) *badge = dot.GetSceneObject();
    Hide(dot);
    return button;
}

RectTransform& FeatureColumn(RectTransform& overlay, std::string name, float x, float pointX) {
    // pointX chooses the screen edge, 0 for left and 1 for right, and x moves the column inwards,
    // so its sign has to change with the edge. Three buttons need 3 * 150 + 2 * 62 = 574 of the
    // 660 units of height; a fourth would need 786.
    RectTransform& column = UIStyle::Place(overlay, std::move(name), {pointX, 0.5f}, {240, 660}, {x, -40});
    auto& stack = column.GetSceneObject()->AddComponent<Engine::UI::VerticalLayout>();
    stack.SetSpacing(62);
    stack.SetChildAlignment(Alignment::UpperCenter);
    return column;
}

void Gate(Engine::SceneObject& button, Enums::FeatureType type) {
    // The feature type is the checker's only setting here, so a button is tied to its feature by
    // this value and not by its name.
    button.AddComponent<UI::FeatureUnlockChecker>().featureType = type;
}

void BuildMenu(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(MenuTemplates::MenuCanvasOrder);
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    RectTransform& surface = canvas.GetRect();

    // The overlay carries the opacity group and the scene inside it holds the visible parts. The
    // manager receives both, so it can fade the whole menu through one and switch its contents
    // through the other.
    RectTransform& overlay = UIStyle::Fill(surface, "Menu");
    auto& group = overlay.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    group.SetAlpha(0);
    RectTransform& scene = UIStyle::Fill(overlay, "Scene");

    // The chapter's line, top centre under the bar.
    RectTransform& heading = UIStyle::Place(scene, "Chapter", {0.5f, 1}, {900, 200}, {0, -150});
    RectTransform& ribbon = UIStyle::Place(heading, "Ribbon", {0.5f, 1}, {720, 130}, {0, 0});
    Engine::UI::AddImage(ribbon, UIStyle::Art("Ribbon"), UIStyle::Header).SetRaycastTarget(false);
    Engine::UI::Label& chapter =
        UIStyle::AddText(UIStyle::Fill(ribbon, "Title", {120, 120, 14, 36}), "", TextStyle::Title);
    chapter.SetShrinkToFit(true, 24);
    // The sub-stage line and the unlock line below share the same height under the ribbon, just as
    // the title and the trial caption share the ribbon itself. The manager receives all four
    // labels, and each pair is meant to show one at a time.
    Engine::UI::Label& substage = UIStyle::AddText(
        UIStyle::Place(heading, "SubStage", {0.5f, 1}, {400, 64}, {0, -132}), "", TextStyle::Heading);
    substage.SetFontSize(46);
    Engine::UI::Label& trial = UIStyle::AddText(UIStyle::Fill(ribbon, "Trial", {120, 120, 14, 36}),
                                                Language::GetString("UI/Trial"), TextStyle::Title);
    trial.SetShrinkToFit(true, 24);
    Engine::UI::Label& unlock = UIStyle::AddText(
        UIStyle::Place(heading, "Unlock", {0.5f, 1}, {820, 64}, {0, -132}), "", TextStyle::Heading);
    unlock.SetFontSize(40);
    unlock.SetShrinkToFit(true, 20);

    // Play and trial, bottom centre, with what a run costs.
    RectTransform& glow = UIStyle::Place(scene, "PlayGlow", {0.5f, 0}, {760, 300}, {0, 40});
    auto& glowImage = Engine::UI::AddImage(glow, UIStyle::Art("Glow"), UIStyle::Gold.WithAlpha(0.9f));
    glowImage.SetRaycastTarget(false);
    Hide(glow);
    constexpr Vector2 PlaySize{520, 150};
    auto& play = UIStyle::Button<UI::Buttons::EventButton>(scene, "Play", Language::GetString("UI/Play"),
                                                           ButtonKind::Primary, PlaySize);
    // A plain string, so the compiler does not check it. It has to match the text of the event
    // that listeners subscribe to, or the press reaches nobody.
    play.eventId = "UI_OnPlayPressed";
    play.GetRect()->Place({0.5f, 0}, PlaySize, {0, 110});
    if (play.text) {
        play.text->SetFontSize(64);
        // Above the energy cost, so a larger text size shrinks it back rather than over the cost.
        play.text->GetRect()->Stretch({28, 28, 6, 60});
    }
    // A child of the play button, so the cost disappears with it when the trial button takes its
    // place.
    RectTransform& cost = UIStyle::Place(*play.GetRect(), "Cost", {0.5f, 0}, {150, 46}, {0, 16});
    Engine::UI::AddImage(cost, UIStyle::Art("Pill"), UIStyle::Ink.WithAlpha(0.55f)).SetRaycastTarget(false);
    Engine::UI::AddImage(UIStyle::Place(cost, "Icon", {0, 0.5f}, {50, 50}, {8, 0}),
                         UIStyle::Picture("Reward/Icon/CURRENCY_ENERGY"))
        .SetRaycastTarget(false);
    Engine::UI::Label& energyCost =
        UIStyle::AddText(UIStyle::Fill(cost, "Amount", {58, 12, 2, 4}), "", TextStyle::Number);
    energyCost.SetFontSize(30);
    auto& trialButton = UIStyle::Button<UI::Buttons::EventButton>(
        scene, "TrialButton", Language::GetString("UI/StartTrial"), ButtonKind::Danger, PlaySize);
    trialButton.eventId = "UI_OnTrialPressed";
    // Covers the same rectangle as the play button and is hidden at once, so play is what a new
    // menu offers until the manager switches them.
    trialButton.GetRect()->Place({0.5f, 0}, PlaySize, {0, 110});
    if (trialButton.text) trialButton.text->SetShrinkToFit(true, 24);
    Hide(*trialButton.GetRect());

    // Feature buttons: the hero's screens at the left, the shop and the calendars at the right.
    auto& notifications = overlay.GetSceneObject()->AddComponent<UI::Menu::MenuNotificationManager>();
    RectTransform& left = FeatureColumn(scene, "Left", 60, 0);
    RectTransform& right = FeatureColumn(scene, "Right", -60, 1);
    auto& items = FeatureButton<UI::Buttons::EventButton>(left, "Items", "UI/Sword", "UI/Items",
                                                          &notifications.itemNotification);
    items.eventId = "UI_OnOpenItemPopup";
    Gate(*items.GetSceneObject(), Enums::FeatureType::Items);
    auto& talents = FeatureButton<UI::Buttons::EventButton>(left, "Talents", "UI/Talent", "UI/Talents",
                                                            &notifications.talentNotification);
    talents.eventId = "UI_OnOpenTalentPopup";
    Gate(*talents.GetSceneObject(), Enums::FeatureType::Talents);
    auto& summon = FeatureButton<UI::Buttons::EventButton>(left, "Summon", "UI/Summon", "UI/Summon",
                                                           &notifications.summonNotification);
    summon.eventId = "UI_OnOpenSummonPopup";
    Gate(*summon.GetSceneObject(), Enums::FeatureType::Summon);
    // No badge is kept for the shop. Its click handler is attached further down, since it needs
    // the top bar, which is not built yet.
    auto& shop = FeatureButton<UI::Buttons::CustomButton>(right, "Shop", "UI/Bag", "UI/Shop", nullptr);
    Gate(*shop.GetSceneObject(), Enums::FeatureType::Shop);
    auto& login = FeatureButton<UI::Buttons::CustomButton>(
        right, "DailyLogin", "UI/Calendar", "UI/DailyLogin", &notifications.dailyLoginNotification);
    Gate(*login.GetSceneObject(), Enums::FeatureType::DailyLogin);
    // Unlike its neighbours this button gets no unlock gate, and like the shop it has no badge
    // field.
    auto& journey =
        FeatureButton<UI::Buttons::CustomButton>(right, "Journey", "UI/Star", "UI/Journey", nullptr);

    // The bar and the banner go on the canvas surface and not in the overlay, so the overlay's
    // opacity does not affect them. Each has an opacity group of its own.
    UI::Menu::TopBar& top = BuildTopBar(surface);
    UI::Popups::PowerChangeNotification& banner = BuildPowerBanner(surface);

    // Added once the elements exist, so the fields below can be set in one run. An element added
    // to the menu later has to be handed over here as well if the manager is to control it.
    auto& menu = root.AddComponent<UI::Menu::MenuUIManager>();
    menu.cg = &group;
    menu.topBar = &top;
    menu.chapterTmp = &chapter;
    menu.substageTmp = &substage;
    menu.trialTmp = &trial;
    menu.trialUnlockTmp = &unlock;
    menu.playButtonGo = play.GetSceneObject();
    menu.trialButtonGo = trialButton.GetSceneObject();
    menu.energyPerPlayTmp = &energyCost;
    menu.playButtonGlow = &glowImage;
    menu.mainMenuGo = scene.GetSceneObject();
    menu.powerChangeNotification = &banner;
    // The manager gets lists and not single names, since each of these screens may be registered
    // with or without the "UI/" prefix.
    menu.energyPopupTemplates = Names(MenuTemplates::EnergyPopup);
    menu.itemPopup = Names(MenuTemplates::ItemPopup);
    menu.summonPopup = Names(MenuTemplates::SummonPopup);
    menu.talentPopup = Names(MenuTemplates::TalentPopup);

    // Opened from the menu, the shop starts where it chooses (the bundles while one is left).
    shop.onClick.push_back([&top] { top.OpenShop(); });
    // Makes one handler per button, each owning its name list and its own handle to a popup. The
    // lambda is mutable so that the handle can change and carry over from one click to the next; a
    // shared handle would mix up the login and journey screens.
    const auto openByName = [&menu](std::string_view name) {
        return [&menu, names = Names(name), last = Engine::Handle<UI::Popups::CustomPopup>()]() mutable {
            menu.OpenScreen(names, last);
        };
    };
    login.onClick.push_back(openByName(MenuTemplates::DailyLoginPopup));
    journey.onClick.push_back(openByName(MenuTemplates::JourneyPopup));
}

// The shop.

void BuildShopItem(Engine::SceneObject& root) {
    auto& element = root.AddComponent<RectTransform>();
    // Equal to the cell size of the grid in BuildShopPopup, so the two should be changed together.
    element.SetSizeDelta({300, 400});
    auto& tile = root.AddComponent<UI::Menu::Shop::ShopItem>();
    tile.glowColorBlue = UIStyle::Secondary;
    tile.glowColorRed = UIStyle::Danger;
    tile.textColorGold = UIStyle::Gold;
    tile.textColorGem = UIStyle::Gem;
    // Both label styles use the same ribbon art, so the picture alone does not tell them apart.
    tile.labelRed = UIStyle::Art("Ribbon");
    tile.labelBlue = UIStyle::Art("Ribbon");

    // At 340 units the glow is wider than the 300 of the tile, so it shows past both sides of the
    // card. It belongs to the tile and not to the card for that reason.
    RectTransform& glow = UIStyle::Place(element, "TopGlow", {0.5f, 1}, {340, 200}, {0, 40});
    tile.topGlow = &Engine::UI::AddImage(glow, UIStyle::Art("Glow"));
    tile.topGlow->SetRaycastTarget(false);
    RectTransform& card = UIStyle::Fill(element, "Card");
    UIStyle::AddPanel(card, true);
    RectTransform& goldGlow = UIStyle::Place(card, "GoldGlow", {0.5f, 0.5f}, {280, 280}, {0, 40});
    Engine::UI::AddImage(goldGlow, UIStyle::Art("Rays"), UIStyle::Gold.WithAlpha(0.25f))
        .SetRaycastTarget(false);
    // The glow and effect fields point to one object, here and for gems below. Switching either
    // field switches both, and the last call decides.
    tile.goldGlowGo = goldGlow.GetSceneObject();
    tile.goldFxGo = goldGlow.GetSceneObject();
    RectTransform& gemGlow = UIStyle::Place(card, "GemGlow", {0.5f, 0.5f}, {280, 280}, {0, 40});
    Engine::UI::AddImage(gemGlow, UIStyle::Art("Rays"), UIStyle::Gem.WithAlpha(0.25f))
        .SetRaycastTarget(false);
    tile.gemGlowGo = gemGlow.GetSceneObject();
    tile.gemFxGo = gemGlow.GetSceneObject();
    RectTransform& name = UIStyle::Place(card, "Name", {0.5f, 1}, {270, 50}, {0, -20});
    tile.nameTmp = &UIStyle::AddText(name, "", TextStyle::Light);
    tile.nameTmp->SetFontSize(30);
    tile.nameTmp->SetShrinkToFit(true, 18);
    RectTransform& picture = UIStyle::Place(card, "Picture", {0.5f, 0.5f}, {190, 190}, {0, 30});
    // Created without a picture, which the tile supplies later. Keeping the aspect ratio lets
    // pictures of different shapes fit the same square without distortion.
    tile.itemImage = &Engine::UI::AddImage(picture);
    tile.itemImage->SetPreserveAspect(true);
    tile.itemImage->SetRaycastTarget(false);
    // The buy button reaches from 18 to 94 above the card's bottom edge, so the amount at 104
    // clears it by 10 units.
    RectTransform& amount = UIStyle::Place(card, "Amount", {0.5f, 0}, {270, 56}, {0, 104});
    tile.amountTmp = &UIStyle::AddText(amount, "", TextStyle::Number);
    tile.amountTmp->SetFontSize(46);
    tile.amountTmp->SetShrinkToFit(true, 20);
    auto& buy = UIStyle::Button(card, "Buy", Language::GetString("Shop/TestPurchase"), ButtonKind::Positive,
                                {250, 76});
    buy.GetRect()->Place({0.5f, 0}, {250, 76}, {0, 18});
    if (buy.text) {
        buy.text->SetFontSize(30);
        buy.text->SetShrinkToFit(true, 16);
    }
    buy.onClick.push_back([&tile] { tile.OnClick(); });
    // Attached to the tile and raised by 26, so the ribbon sticks out over the card's top edge.
    RectTransform& label = UIStyle::Place(element, "Label", {0.5f, 1}, {250, 64}, {0, 26});
    tile.labelImage = &Engine::UI::AddImage(label, UIStyle::Art("Ribbon"));
    tile.labelImage->SetRaycastTarget(false);
    tile.labelTmp = &UIStyle::AddText(UIStyle::Fill(label, "Text", {40, 40, 6, 16}), "", TextStyle::Number);
    tile.labelTmp->SetFontSize(28);
    tile.labelTmp->SetShrinkToFit(true, 14);
}

void BuildShopPack(RectTransform& row, UI::Menu::Shop::ShopPopup& popup, const std::string& name,
                   int rewards) {
    // The name does three jobs: it names the object, it is the key stored in the pack's settings,
    // and after "Shop/" it is the key of the translated title. Renaming a bundle therefore affects
    // all three.
    RectTransform& card = UIStyle::Place(row, name, {0.5f, 0.5f}, {320, 560});
    auto& pack = card.GetSceneObject()->AddComponent<UI::Menu::Shop::ShopPack>();
    pack.settings = name;
    UIStyle::AddPanel(card);
    RectTransform& header = UIStyle::Place(card, "Header", {0.5f, 1}, {300, 84}, {0, -10});
    Engine::UI::AddImage(header, UIStyle::Art("Header"), UIStyle::Header).SetRaycastTarget(false);
    Engine::UI::Label& title = UIStyle::AddText(UIStyle::Fill(header, "Title", {16, 16, 4, 10}),
                                                Language::GetString("Shop/" + name), TextStyle::Heading);
    title.SetFontSize(34);
    title.SetShrinkToFit(true, 18);
    RectTransform& grid = UIStyle::Place(card, "Rewards", {0.5f, 1}, {290, 300}, {0, -112});
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    // Two columns take 130 + 18 + 130 = 278 of the 290 units, and two rows take the same 278 of
    // the 300 in height. The area is therefore meant for up to four rewards.
    cells.SetCellSize({130, 130});
    cells.SetCellSpacing({18, 18});
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, 2);
    cells.SetChildAlignment(Alignment::UpperCenter);
    // Makes one tile per reward, in index order, and none when the count is zero. The number is
    // fixed when the popup is built.
    for (int i = 0; i < rewards; ++i)
        pack.rewardItems.push_back(&UIStyle::RewardTile(grid, "Reward" + std::to_string(i), 130));
    auto& buy = UIStyle::Button(card, "Buy", Language::GetString("Shop/TestPurchase"), ButtonKind::Positive,
                                {280, 84});
    buy.GetRect()->Place({0.5f, 0}, {280, 84}, {0, 24});
    if (buy.text) {
        buy.text->SetFontSize(32);
        buy.text->SetShrinkToFit(true, 16);
    }
    buy.onClick.push_back([&pack] { pack.OnClick(); });
    popup.packs.push_back(&pack);
}

void BuildShopPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<UI::Menu::Shop::ShopPopup>();
    UIStyle::PopupLook look;
    look.size = {1560, 900};
    look.title = Language::GetString("UI/Shop");
    // Lays out the common popup frame and returns its parts; everything specific to the shop goes
    // into the body.
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    // Below the top bar, which stays reachable over it.
    parts.content->SetAnchoredPosition({0, -50});
    RectTransform& body = *parts.body;

    // Three tabs of 340 with two gaps of 24 need 1068 units, which fits the row's 1200. A fourth
    // tab would need 1432.
    RectTransform& tabs = UIStyle::Place(body, "Tabs", {0.5f, 1}, {1200, 92}, {0, 0});
    auto& row = tabs.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    row.SetSpacing(24);
    row.SetChildAlignment(Alignment::MiddleCenter);
    // The order of this list is the order of the tabs on screen and in the popup's tab list.
    for (auto category :
         {Enums::ShopCategory::Packs, Enums::ShopCategory::GoldPacks, Enums::ShopCategory::GemPacks}) {
        // The text of the enum value becomes the object's name and, after "Shop/", the translation
        // key, so a new category needs a matching text entry.
        const std::string name(Utilities::EnumToString(category));
        auto& button = UIStyle::Button(tabs, name, Language::GetString("Shop/" + name), ButtonKind::Secondary,
                                       {340, 88});
        auto& tab = button.GetSceneObject()->AddComponent<UI::Menu::Shop::ShopTab>();
        tab.customButton = &button;
        tab.tmp = button.text;
        if (button.text) button.text->SetShrinkToFit(true, 18);
        // Each tab has two captions, the button's own label and this one over it for the
        // unselected look. This one starts empty, and the tab component holds both.
        RectTransform& dim = UIStyle::Fill(*button.GetRect(), "Unselected", {16, 16, 8, 14});
        tab.disabledTmp = &UIStyle::AddText(dim, "", TextStyle::Button);
        tab.disabledTmp->SetColor(Color::FromBytes(236, 232, 244));
        tab.disabledTmp->SetShrinkToFit(true, 18);
        popup.shopTabs.push_back(&tab);
    }

    // The top inset of 116 clears the 92 units of the tabs with 24 to spare, and the bottom inset
    // of 54 clears the 44 of the note with 10 to spare.
    RectTransform& page = UIStyle::Fill(body, "Page", {0, 0, 116, 54});
    RectTransform& bundles = UIStyle::Fill(page, "Packs");
    auto& bundleRow = bundles.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    bundleRow.SetSpacing(28);
    bundleRow.SetChildAlignment(Alignment::MiddleCenter);
    // The bundles are built here once, from the catalogue. A missing list gives an empty row, and
    // null entries are passed over.
    if (const auto* list = UI::Menu::Shop::ShopCatalogue::Get().GetSettings(Enums::ShopCategory::Packs))
        for (const auto& bundle : *list)
            if (bundle)
                BuildShopPack(bundles, popup, UI::Menu::Shop::ShopCatalogue::NameOf(*bundle),
                              static_cast<int>(bundle->rewards.size()));
    // Fills the same page as the bundle row. The popup gets both objects, so that a tab can show
    // one in place of the other.
    RectTransform& grid = UIStyle::Fill(page, "Items");
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    cells.SetCellSize({300, 400});
    cells.SetCellSpacing({40, 30});
    // Four columns of 300 with three gaps of 40 take 1320 units of the popup's 1560.
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, 4);
    cells.SetChildAlignment(Alignment::MiddleCenter);

    Engine::UI::Label& note =
        UIStyle::AddText(UIStyle::Place(body, "TestStore", {0.5f, 0}, {1300, 44}, {0, 0}),
                         Language::GetString("Shop/TestStoreNote"), TextStyle::Caption);
    note.SetShrinkToFit(true, 18);

    popup.isFullScreen = false;
    // The tiles are not built here. The popup gets the template's name and the grid as their
    // parent, so the ShopItem template has to be registered before tiles are made.
    popup.itemTemplate = std::string(MenuTemplates::ShopItem);
    popup.itemParent = &grid;
    popup.packsGo = bundles.GetSceneObject();
    popup.itemsGo = grid.GetSceneObject();
}

// Settings.

/// A settings line: an icon, a name and a button showing the current choice.
UI::Buttons::CustomButton& ChoiceRow(RectTransform& parent, std::string name, std::string_view icon,
                                     std::string_view key, Engine::UI::Label** value, float width) {
    RectTransform& row = UIStyle::Place(parent, std::move(name), {0.5f, 0.5f}, {width, 88});
    Engine::UI::AddImage(UIStyle::Place(row, "Icon", {0, 0.5f}, {76, 76}, {0, 0}), UIStyle::Art(icon),
                         UIStyle::Header)
        .SetRaycastTarget(false);
    // The name starts at 104 and the button takes 280 at the right, so taking 400 off the width
    // leaves a gap of 16. In a row of 900 the name runs from 104 to 604 and the button starts at
    // 620.
    UIStyle::AddText(UIStyle::Place(row, "Name", {0, 0.5f}, {width - 400, 80}, {104, 0}),
                     Language::GetString(key), TextStyle::BodyStrong, Alignment::MiddleLeft)
        .SetShrinkToFit(true, 20);
    auto& button = UIStyle::Button(row, "Choice", "", ButtonKind::Secondary, {280, 80});
    button.GetRect()->Place({1, 0.5f}, {280, 80}, {0, 0});
    if (button.text) {
        button.text->SetFontSize(32);
        button.text->SetShrinkToFit(true, 16);
    }
    // Gives the caller the label to update when the choice changes. It is null when the button has
    // no text, so the caller has to allow for that.
    if (value) *value = button.text;
    return button;
}

/// A tab's page: its rows stacked top to bottom, as tall as they are.
RectTransform& Section(RectTransform& parent, std::string name, float width) {
    // The height of zero is only a start: the fitter below sets it to what the stacked rows
    // prefer, so rows can be added without changing a number here.
    RectTransform& section = UIStyle::Place(parent, std::move(name), {0.5f, 0.5f}, {width, 0});
    auto& stack = section.GetSceneObject()->AddComponent<Engine::UI::VerticalLayout>();
    stack.SetSpacing(UIStyle::SpaceS);
    stack.SetChildAlignment(Alignment::UpperCenter);
    auto& fit = section.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    return section;
}

}  // namespace

void MenuTemplates::BuildSettingsPopup(Engine::SceneObject& root) {
    using Tab = UI::Popups::SettingsPopup::Tab;
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<UI::Popups::SettingsPopup>();
    UIStyle::PopupLook look;
    // The height is left at zero because the panel is asked to fit its body, whose height depends
    // on the rows of the tab being shown.
    look.size = {1180, 0};
    look.title = Language::GetString("UI/Settings");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    // Lower and tighter than other panels: it has to fit under the top bar on a 16:9 screen.
    parts.frame->SetAnchoredPosition({0, -64});
    // Guarded because the frame may come without a vertical stack; the spacing then stays as it
    // is.
    if (auto* stack = parts.frame->GetSceneObject()->GetComponent<Engine::UI::VerticalLayout>())
        stack->SetSpacing(14);
    constexpr float Width = 1060;

    // The tabs, and the way to the statistics at their end.
    RectTransform& tabs = UIStyle::Place(*parts.body, "Tabs", {0.5f, 0.5f}, {Width, 80});
    auto& tabRow = tabs.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    tabRow.SetSpacing(UIStyle::SpaceS);
    tabRow.SetChildAlignment(Alignment::MiddleCenter);
    // This array and the captions below are matched by index, so a new tab needs an entry at the
    // same place in both. The captions stand apart because their keys use different prefixes.
    const std::pair<Tab, const char*> tabNames[] = {
        {Tab::General, "General"}, {Tab::Accessibility, "Accessibility"}, {Tab::Controls, "Controls"}};
    const std::string tabCaptions[] = {Language::GetString("Settings/General"),
                                       Language::GetString("UI/Accessibility"),
                                       Language::GetString("UI/Controls")};
    for (std::size_t i = 0; i < std::size(tabNames); ++i) {
        const Tab tab = tabNames[i].first;
        auto& button =
            UIStyle::Button(tabs, tabNames[i].second, tabCaptions[i], ButtonKind::Secondary, {250, 80});
        if (button.text) {
            button.text->SetFontSize(32);
            button.text->SetShrinkToFit(true, 16);
        }
        // The tab is captured by value, since the loop variable is gone by the time of a click,
        // while the popup is captured by reference.
        button.onClick.push_back([&popup, tab] { popup.ShowTab(tab); });
        // Indexed by the enum value and not by the loop counter, so the order on screen can change
        // without breaking the lookup.
        popup.tabButtons[static_cast<std::size_t>(tab)] = &button;
    }
    // Sits in the tab row but is not a tab: it opens a popup of its own through the template name
    // and is left out of tabButtons.
    auto& statistics = UIStyle::Button<UI::Buttons::PopupButton>(
        tabs, "Statistics", Language::GetString("Statistics/Open"), ButtonKind::Positive, {280, 80});
    if (statistics.text) {
        statistics.text->SetFontSize(32);
        statistics.text->SetShrinkToFit(true, 16);
    }
    statistics.popupTemplate = std::string(UI::Menu::Settings::StatisticsPopup::TemplatePath);

    constexpr float RowWidth = 900;
    for (auto type : {Enums::SwitchType::Sound, Enums::SwitchType::Music, Enums::SwitchType::Haptic}) {
        UI::UISwitch& control =
            UIStyle::SettingsSwitch(*parts.body, std::string(Utilities::EnumToString(type)), type, RowWidth);
        // The switch sits inside a row that also holds its name, so the parent is recorded.
        // Recording the switch alone would leave the rest of the row behind when the general page
        // is hidden.
        popup.generalGos.push_back(control.GetSceneObject()->GetParent());
        // Only the haptic switch gets an extra handler, which tells the popup about the press. The
        // button is looked up on the switch's own object and skipped if there is none.
        if (type == Enums::SwitchType::Haptic)
            if (auto* button = control.GetSceneObject()->GetComponent<UI::Buttons::CustomButton>())
                button->onClick.push_back([&popup] { popup.OnHapticSwitched(); });
    }
    // ChoiceRow also writes the label into displayTmp, so one call supplies both the button and
    // the text that shows the current choice.
    popup.displayButton =
        &ChoiceRow(*parts.body, "Display", "Screen", "UI/Display", &popup.displayTmp, RowWidth);
    popup.displayButton->onClick.push_back([&popup] { popup.OnClickDisplay(); });
    popup.languageButton =
        &ChoiceRow(*parts.body, "Language", "Globe", "UI/Language", &popup.languageTmp, RowWidth);
    popup.languageButton->onClick.push_back([&popup] { popup.OnClickLanguage(); });
    // ChoiceRow returns the button, whose parent is the row, so the parent is again what belongs
    // to the general page.
    for (auto* row : {popup.displayButton, popup.languageButton})
        popup.generalGos.push_back(row->GetSceneObject()->GetParent());
    auto& community = UIStyle::Button(*parts.body, "Community", Language::GetString("UI/Community"),
                                      ButtonKind::Advert, {480, 80});
    community.onClick.push_back([&popup] { popup.OnClickCommunity(); });
    // This button lies directly in the body, so the object itself is recorded. Its parent would be
    // the body, which holds the other tabs' pages too.
    popup.generalGos.push_back(community.GetSceneObject());

    // The other two tabs each get a single section to switch, in contrast to the general page's
    // list of separate rows. Their contents are filled in by the panels' own Build functions.
    popup.accessibilitySection = &Section(*parts.body, "Accessibility", Width);
    UI::Menu::Settings::AccessibilityPanel::Build(*popup.accessibilitySection, RowWidth);
    popup.controlsSection = &Section(*parts.body, "Controls", Width);
    UI::Menu::Settings::ControlsPanel::Build(*popup.controlsSection, Width);
    // Has to come last, because choosing a tab relies on the buttons, the general rows and both
    // sections being in place.
    popup.ShowTab(Tab::General);
}

void MenuTemplates::Register() {
    Engine::Templates::Register(std::string(MainMenu), BuildMenu);
    // The top bar and the shop hold these names as strings, so both templates should be registered
    // before the menu is used.
    Engine::Templates::Register(std::string(ShopPopup), BuildShopPopup);
    Engine::Templates::Register(std::string(ShopItem), BuildShopItem);
}

Engine::SceneObject* MenuTemplates::Instantiate(Engine::Scene& scene) {
    // Returns null if Register has not run, so the caller can tell that there is no menu and must
    // check before using the result.
    if (!Engine::Templates::IsRegistered(std::string(MainMenu))) return nullptr;
    return Engine::Templates::Instantiate(std::string(MainMenu), scene).Get();
}

}  // namespace Mirefold::Kavo2::Scenes
