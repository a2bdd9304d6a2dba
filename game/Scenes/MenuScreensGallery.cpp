/*
 * Plays through the items, summon and talents screens in one fixed script, taking a picture at
 * each stage. Helpers find an element by its path, press its button, close the popups and add to
 * the player's economy, running engine frames so that the interface can react. The stages share
 * one save: items, gems and gold given or spent earlier carry over to later pictures, so
 * reordering them changes what is shown.
 */
#include "Scenes/MenuScreensGallery.h"

#include "Meta/DailyAttempt.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/MenuScreenTemplates.h"
#include "Scenes/UIGallery.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

constexpr std::string_view ItemStage = "PopupCanvas/Popups/ItemPopup/Content/Stage/";
constexpr std::string_view SummonStage = "PopupCanvas/Popups/SummonPopup/Content/Stage/";
constexpr std::string_view TalentStage = "PopupCanvas/Popups/TalentPopup/Content/Stage/";

// A path that leads nowhere is logged and gives null, so callers must check the result; the run
// goes on.
Engine::UI::RectTransform* FindOnScreen(const std::string& path) {
    const Engine::UI::ElementLookup found = Engine::UI::FindElement(Engine::UI::UISystem::Get(), path);
    if (!found.element) Engine::Log::Error("Screens gallery: " + found.error);
    return found.element;
}

// Calls the button's click handler directly, without going through pointer input. With no element
// or no button nothing is pressed, yet the two frames still run, and the result of the gallery is
// not affected.
void Click(std::string_view root, std::string_view path) {
    if (auto* element = FindOnScreen(std::string(root) + std::string(path)))
        if (auto* button = element->GetSceneObject()->GetComponent<UI::Buttons::CustomButton>())
            button->InvokeOnClick();
    Engine::Engine::Current().RunFrames(2);
}

// The frames give closing popups time to go before the next `Open`, which makes no second copy
// while one of the same kind is open.
void CloseAll() {
    if (auto* popups = UI::Popups::PopupManager::instance.Get()) popups->CloseAllPopups();
    Engine::Engine::Current().RunFrames(40);
}

void Gain(std::string_view id, double amount) {
    if (auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>())
        economy->Gain(id, amount, false);
}

}  // namespace

bool WriteMenuScreensGallery(const std::filesystem::path& folder) {
    bool ok = true;
    // `&=` does not short-circuit: after a failed picture the later ones are still taken, and `ok`
    // stays false to the end.
    const auto shoot = [&](const std::string& name, int frames = 45) {
        ok &= ShootInterface(folder, name, frames);
    };
    CloseAll();

    // Must come before the first `Gain`, as this picture shows the save without the items given
    // below.
    MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup);
    shoot("items_new");
    CloseAll();

    // A player some runs in: a few weapons and hats, a cape, one weapon worn.
    for (const auto& [id, copies] :
         {std::pair{"ITEM_WEAPON_COMMON_0", 9.0}, std::pair{"ITEM_WEAPON_COMMON_3", 2.0},
          std::pair{"ITEM_WEAPON_UNCOMMON_4", 4.0}, std::pair{"ITEM_WEAPON_RARE_1", 1.0},
          std::pair{"ITEM_HAT_COMMON_2", 3.0}, std::pair{"ITEM_HAT_RARE_3", 1.0},
          std::pair{"ITEM_ACCESSORY_UNCOMMON_1", 2.0}, std::pair{"ITEM_CAPE_EPIC_0", 1.0}})
        Gain(id, copies);
    MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup);
    // The tile opens the item sheet, and the next click presses the Equip button inside it. The
    // sheet sits under the popup itself and not under the stage, hence the full path.
    Click(ItemStage, "Grid/Scroll/Items/Item0");
    Click("PopupCanvas/Popups/ItemPopup/ItemInfoPopup/Content/Frame/Details/", "Equip");
    shoot("items");
    Click(ItemStage, "Grid/Scroll/Items/Item15");
    shoot("item_sheet");
    Click("PopupCanvas/Popups/ItemPopup/ItemInfoPopup/Content/Frame/Details/", "Equip");
    shoot("items_equipped", 20);
    Click(ItemStage, "UpgradeAll");
    shoot("items_upgraded", 20);
    Click(ItemStage, "Tabs/Cape");
    shoot("items_capes");
    Click(ItemStage, "Tabs/Hat");
    if (auto* viewport = FindOnScreen(std::string(ItemStage) + "Grid/Scroll"))
        if (auto* scroll = viewport->GetScrollView()) scroll->SetNormalizedPosition({0, 0});
    shoot("items_scrolled");
    CloseAll();

    Gain("CURRENCY_GEM", 1000);
    MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup);
    shoot("summon");
    Click(SummonStage, "Hat/Odds");
    shoot("summon_odds");
    Click("PopupCanvas/Popups/SummonPopup/SummonOddsPopup/Content/Frame/", "Ok");
    Engine::Engine::Current().RunFrames(30);
    // The next four pictures follow this single press; no click comes between them, so each shows
    // a later moment of the same summon.
    Click(SummonStage, "Weapon/Large");
    shoot("summoning_charge", 20);
    shoot("summoning", 45);
    shoot("summon_rewards", 70);
    shoot("summon_rewards_all", 200);
    CloseAll();
    // Uses up the accessory adverts before the screen is opened again. The loop makes one call for
    // each attempt left: at 1 of 3 it runs twice, and at 3 of 3 not at all.
    if (auto* summons = Meta::SaveLoadManager::GetSavable<Meta::Savables::SummonData>())
        if (Meta::DailyAttempt* attempt = summons->GetAdAttempt(Enums::SummonType::Accessory))
            for (int i = attempt->GetCurrentAttempt(); i < attempt->GetMaxAttempt(); ++i)
                attempt->IncreaseAttempt();
    MenuScreenTemplates::Open(MenuScreenTemplates::SummonPopup);
    shoot("summon_levels");
    CloseAll();

    // Short of the price: the draw's button looks disabled.
    if (auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>())
        economy->TrySpend("CURRENCY_GOLD", economy->GetBalance("CURRENCY_GOLD"), false);
    MenuScreenTemplates::Open(MenuScreenTemplates::TalentPopup);
    shoot("talents_poor");
    CloseAll();
    // Given while the screen is closed, so the copy opened next starts with the gold that the draw
    // below needs.
    Gain("CURRENCY_GOLD", 20000);
    MenuScreenTemplates::Open(MenuScreenTemplates::TalentPopup);
    shoot("talents");
    Click(TalentStage, "Upgrade");
    shoot("talents_roulette", 50);
    shoot("talents_landed", 260);
    CloseAll();
    // True only if each call to `shoot` succeeded; a click that found no element shows up in the
    // log alone.
    return ok;
}

}  // namespace Mirefold::Kavo2::Scenes
