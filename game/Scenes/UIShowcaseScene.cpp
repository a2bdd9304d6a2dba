/*
 * Builds a canvas that puts the interface's parts within reach: a panel of buttons in their
 * different looks, a panel of buttons that open popups, screens and effects, and a top bar with
 * balances and settings. The layout is made once, when the template is instantiated, while the
 * actions run on each click and look up the manager and the saved data at that moment. The element
 * names form the paths by which the interface gallery finds its buttons, so renaming one means
 * changing the gallery too. A helper component on the same root silences the street's run director
 * once that scene exists.
 */
#include "Scenes/UIShowcaseScene.h"

#include "Meta/Ads/RewardedAdData.h"
#include "Meta/Ads/RewardedType.h"
#include "Meta/Savables/AdData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/InterfaceTemplates.h"
#include "Scenes/MainScene.h"
#include "Scenes/MenuScreenTemplates.h"
#include "Scenes/RunDirector.h"
#include "UI/Buttons/AdButton.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Buttons/PopupButton.h"
#include "UI/Buttons/TimedAttemptAdButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/ItemInfo/ItemInfoPopup.h"
#include "UI/UIManager.h"
#include "UI/UIStyle.h"
#include "Utility/Language.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/UIBuilder.h"

#include <string>
#include <vector>

namespace Mirefold::Kavo2::Scenes {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::RectTransform;
using Structs::Reward;
using UI::UIStyle;
using Utilities::Language;
using ButtonKind = UI::UIStyle::ButtonKind;
using TextStyle = UI::UIStyle::TextStyle;

namespace {

constexpr std::string_view ShowcaseTemplate = "UI/ShowcaseCanvas";

// Looked up on each use and null while there is no manager, so every caller tests the result
// before showing anything.
UI::UIManager* Manager() {
    return UI::UIManager::instance.Get();
}

// Null when the economy data is not available; gaining then does nothing, and the top bar shows
// zero balances.
Meta::Savables::EconomyData* Economy() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
}

/// Gains `rewards` with the rewards popup; a bonus one is shown as the doubled rewards of a run are.
void Gain(const std::vector<Reward>& rewards) {
    Meta::Savables::EconomyData* economy = Economy();
    if (!economy) return;
    for (const Reward& reward : rewards) {
        // A bonus reward passes false here and sends its own event below. That event carries the
        // whole reward, so listeners can see the bonus mark, which the economy is not given.
        economy->Gain(reward.id, reward.amount, !reward.Bonus);
        if (reward.Bonus)
            ObserverSystem::ObserverService::instance->Notify(
                ObserverSystem::ObserverEvent::OnEconomy::RewardsGained, std::make_shared<Reward>(reward));
    }
}

/// A panel with a title strip and a two-column grid of buttons.
RectTransform& Panel(RectTransform& parent, std::string name, std::string_view title, Vector2 point,
                     Vector2 size, Vector2 position, Vector2 cell) {
    // Returns the grid and not the panel, so callers add their buttons straight into the cells.
    RectTransform& panel = UIStyle::Place(parent, std::move(name), point, size, position);
    UIStyle::AddPanel(panel);
    RectTransform& strip = Engine::UI::CreateElement(panel, "Header");
    strip.SetAnchors({0, 1}, {1, 1});
    strip.SetPivot({0.5f, 1});
    // The strip stretches with the panel and is 24 narrower, which leaves 12 free on each side,
    // matching the 12 above it.
    strip.SetSizeDelta({-24, 84});
    strip.SetAnchoredPosition({0, -12});
    // The strip is decoration and must not catch taps.
    Engine::UI::AddImage(strip, UIStyle::Art("PanelDark")).SetRaycastTarget(false);
    UIStyle::AddText(strip, title, TextStyle::Heading).SetFontSize(40);
    // The inset of 120 keeps the buttons clear of the title: the strip ends 12 + 84 = 96 below the
    // panel's top, which leaves a gap of 24.
    RectTransform& grid = UIStyle::Fill(panel, "Grid", {24, 24, 120, 24});
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::GridLayout>();
    cells.SetCellSize(cell);
    cells.SetCellSpacing({20, 22});
    // Two columns have to fit the width inside the insets. The button panel has 808 - 48 = 760 for
    // 2 x 360 + 20 = 740, and the popup panel has 748 - 48 = 700 for 2 x 330 + 20 = 680.
    cells.SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount, 2);
    cells.SetChildAlignment(Alignment::UpperCenter);
    return grid;
}

// The caption is given as a language key and looked up here, at build time. T chooses the button's
// class, so that adverts and plain buttons share one path into the grid.
template <class T = UI::Buttons::CustomButton>
T& GridButton(RectTransform& grid, std::string name, std::string_view captionKey, ButtonKind kind,
              Vector2 size) {
    return UIStyle::Button<T>(grid, std::move(name), Language::GetString(captionKey), kind, size);
}

void BuildButtons(RectTransform& canvas) {
    constexpr Vector2 Cell{360, UIStyle::ButtonHeight};
    RectTransform& grid = Panel(canvas, "Buttons", Language::GetString("Showcase/Buttons"), {0, 0.5f},
                                {808, 780}, {40, -10}, Cell);
    GridButton(grid, "Play", "UI/Play", ButtonKind::Primary, Cell);
    GridButton(grid, "Shop", "UI/Shop", ButtonKind::Secondary, Cell);
    GridButton(grid, "Claim", "UI/Claim", ButtonKind::Positive, Cell);
    GridButton(grid, "GiveUp", "UI/GiveUp", ButtonKind::Danger, Cell);
    // Disabled right after it is made, to show the locked look.
    GridButton(grid, "Locked", "Showcase/Locked", ButtonKind::Primary, Cell).Disable();
    GridButton(grid, "Pressed", "Showcase/Pressed", ButtonKind::Secondary, Cell);
    auto& free = GridButton<UI::Buttons::AdButton>(grid, "FreeAdvert", "UI/Free", ButtonKind::Advert, Cell);
    UIStyle::AddAdvertIcons(free);
    // Built just like the free advert; the waiting look comes from the advert state, which the
    // gallery sets to false on this button before its picture.
    auto& waiting =
        GridButton<UI::Buttons::AdButton>(grid, "WaitingAdvert", "UI/Free", ButtonKind::Advert, Cell);
    UIStyle::AddAdvertIcons(waiting);
    // These two differ only in the kind of reward, which decides whose attempts they depend on.
    // The gallery uses up those of the double reward to show a spent button beside a ready one.
    for (auto [name, type] : {std::pair{"EnergyAdvert", Meta::RewardedType::Energy},
                              std::pair{"DoubleRewardAdvert", Meta::RewardedType::DoubleReward}}) {
        auto& timed =
            GridButton<UI::Buttons::TimedAttemptAdButton>(grid, name, "UI/Free", ButtonKind::Advert, Cell);
        timed.rewardedType = type;
        UIStyle::AddAdvertIcons(timed);
        // The badge hangs on the button's upper right corner, pushed 12 to the right and 14 up so
        // that it overlaps the edge. Its image ignores taps, which leaves them to the button.
        RectTransform& attempts = UIStyle::Place(*timed.GetRect(), "Attempts", {1, 1}, {96, 44}, {12, 14});
        Engine::UI::AddImage(attempts, UIStyle::Art("Pill"), UIStyle::Ink).SetRaycastTarget(false);
        // The text starts empty and the button receives a plain pointer to it, so the label has to
        // stay in place as long as the button uses it.
        timed.attemptTmp = &UIStyle::AddText(attempts, "", TextStyle::Light);
        timed.attemptTmp->SetFontSize(24);
    }
}

void BuildActions(RectTransform& canvas) {
    constexpr Vector2 Cell{330, UIStyle::SmallButtonHeight + 8};
    RectTransform& grid = Panel(canvas, "Popups", Language::GetString("Showcase/Popups"), {1, 0.5f},
                                {748, 800}, {-40, 0}, Cell);
    // This helper refers to the local grid and must not outlive the function. The callbacks handed
    // to it capture nothing, so they can stay in the buttons after the build is over.
    const auto action = [&](std::string name, std::string_view key, ButtonKind kind,
                            std::function<void()> run) {
        auto& button = GridButton(grid, std::move(name), key, kind, Cell);
        // One size for the panel's captions, small enough for the longest to fit unshrunk.
        if (button.text) button.text->SetFontSize(34);
        button.onClick.push_back(std::move(run));
    };
    // These rewards are really added to the economy, so each click raises the balances. The second
    // gem entry is the bonus one and takes the separate path in Gain.
    action("Rewards", "Showcase/Rewards", ButtonKind::Primary, [] {
        Gain({{"CURRENCY_GOLD", 2500, false},
              {"CURRENCY_GEM", 120, false},
              {"ITEM_WEAPON_EPIC_2", 1, false},
              {"CURRENCY_GEM", 60, true},
              {"ITEM_HAT_LEGENDARY_1", 1, false},
              {"CURRENCY_ENERGY", 10, false}});
    });
    action("ManyRewards", "Showcase/ManyRewards", ButtonKind::Primary, [] {
        std::vector<Reward> rewards;
        const char* rarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "MYTHIC", "ARTIFACT"};
        // Weapons and accessories alternate while the rarities repeat every seven. Seven being
        // odd, the second round swaps the kinds: entry 0 is ITEM_WEAPON_COMMON_0 and entry 7 is
        // ITEM_ACCESSORY_COMMON_1. So each rarity comes once as either kind, and no id appears
        // twice.
        for (int i = 0; i < 14; ++i)
            rewards.push_back({std::string(i % 2 ? "ITEM_ACCESSORY_" : "ITEM_WEAPON_") + rarities[i % 7] +
                                   "_" + std::to_string(i % 3),
                               1, false});
        Gain(rewards);
    });
    // Only explains the reward and gains nothing. The bundle below makes the same call with a
    // longer list.
    action("Info", "Showcase/Info", ButtonKind::Secondary, [] {
        if (UI::UIManager* manager = Manager()) manager->ShowInfoPopup({{"CURRENCY_GEM", 250, false}});
    });
    action("Bundle", "Showcase/Bundle", ButtonKind::Secondary, [] {
        if (UI::UIManager* manager = Manager())
            manager->ShowInfoPopup({{"CURRENCY_GOLD", 5000, false},
                                    {"CURRENCY_GEM", 300, false},
                                    {"SPECIAL_NOAD", 1, false},
                                    {"ITEM_CAPE_EPIC_0", 1, false},
                                    {"SPECIAL_FEATURE_SUMMON", 1, false}});
    });
    action("Item", "Showcase/Item", ButtonKind::Secondary, [] {
        // The sheet needs the item data as well as the manager and its popup; with one of them
        // missing the click does nothing. The gallery gains copies of this same item first, so the
        // two ids have to agree.
        auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
        if (UI::UIManager* manager = Manager(); manager && manager->itemInfoPopup && items)
            manager->itemInfoPopup->InitializeAndOpen(items->GetItem("ITEM_WEAPON_RARE_3"), false);
    });
    action("ItemReward", "Showcase/ItemReward", ButtonKind::Secondary, [] {
        if (UI::UIManager* manager = Manager()) manager->ShowInfoPopup({{"ITEM_HAT_MYTHIC_4", 1, false}});
    });
    // The screens are opened by template name and do not go through the manager, so no check for
    // it is needed here.
    action("ItemsScreen", "Showcase/ItemsScreen", ButtonKind::Primary,
           [] { MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup); });
    action("SummonScreen", "Showcase/SummonScreen", ButtonKind::Primary,
           [] { MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup); });
    action("TalentsScreen", "Showcase/TalentsScreen", ButtonKind::Primary,
           [] { MenuScreenTemplates::Open(MenuScreenTemplates::TalentPopup); });
    action("Toast", "Showcase/Toast", ButtonKind::Positive, [] {
        if (UI::UIManager* manager = Manager())
            manager->ShowToast(Language::GetString("Toast/ProgressNotSaved"));
    });
    // Plays the direction that the gallery photographs as "transition_in".
    action("Transition", "Showcase/Transition", ButtonKind::Positive, [] {
        if (UI::UIManager* manager = Manager()) manager->StartScreenTransition(false);
    });
}

void BuildTopBar(RectTransform& canvas) {
    RectTransform& bar = Engine::UI::CreateElement(canvas, "TopBar");
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    // The bar spans the canvas less 80, which leaves a margin of 40 on either side.
    bar.SetSizeDelta({-80, 110});
    bar.SetAnchoredPosition({0, -20});
    const auto* economy = Economy();
    const auto amount = [&](std::string_view id) {
        return Language::FormatNumber(economy ? economy->GetBalance(id) : 0, 2);
    };
    // Each pill is 300 wide and the step is 330, so they stand at 40, 370 and 700 with gaps of 30.
    float x = 40;
    for (auto [name, id] : {std::pair{"Gold", "CURRENCY_GOLD"}, std::pair{"Gems", "CURRENCY_GEM"},
                            std::pair{"Energy", "CURRENCY_ENERGY"}}) {
        RectTransform& pill = UIStyle::Place(bar, name, {0, 0.5f}, {300, 76}, {x, 0});
        Engine::UI::AddImage(pill, UIStyle::Art("Pill"),
                             Color(UIStyle::Ink.r, UIStyle::Ink.g, UIStyle::Ink.b, 0.8f));
        UIStyle::CurrencyAmount(pill, "Amount", id, amount(id), 62, {0.5f, 0.5f}, {0, 0});
        x += 330;
    }
    auto& settings =
        UIStyle::RoundButton<UI::Buttons::PopupButton>(bar, "Settings", "Gear", ButtonKind::Secondary, 100);
    settings.GetRect()->Place({1, 0.5f}, {100, 100}, {-20, 0});
    // The button only holds the template's name. The gallery reaches the settings through it, by
    // the path "TopBar/Settings" under this canvas.
    settings.popupTemplate = std::string(InterfaceTemplates::SettingsPopup);
}

/// Once the street's demonstration has begun, the stand-ins for the menus step aside: a tap on the
/// showcase must not start a run, and their text would cover the screens shown.
class StandInsAside final : public Engine::Component {
public:
    void LateUpdate() override {
        const Engine::Scene* street = Engine::SceneManager::GetSceneByName(MainSceneName);
        // The street may be loaded later than this canvas, so the search is repeated each frame
        // until the scene is there.
        if (!street) return;
        if (Engine::SceneObject* flow = street->FindObject("Run Flow"))
            if (auto* director = flow->GetComponent<RunDirector>()) director->SetEnabled(false);
        // Runs whether or not a director was found, so the work is done once; a director enabled
        // again later is left alone.
        SetEnabled(false);
    }
};

// Fills the root object when the template is instantiated. The scaler works on the canvas it is
// given here, so the canvas has to be added before it.
void BuildShowcase(Engine::SceneObject& root) {
    root.AddComponent<StandInsAside>();
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    BuildTopBar(canvas.GetRect());
    BuildButtons(canvas.GetRect());
    BuildActions(canvas.GetRect());
}

}  // namespace

void BuildUIShowcaseScene(Engine::Scene& scene) {
    // The template is registered only the first time; building the scene again reuses it and just
    // makes another instance.
    if (!Engine::Templates::IsRegistered(std::string(ShowcaseTemplate)))
        Engine::Templates::Register(std::string(ShowcaseTemplate), BuildShowcase);
    Engine::Templates::Instantiate(std::string(ShowcaseTemplate), scene);
}

}  // namespace Mirefold::Kavo2::Scenes
