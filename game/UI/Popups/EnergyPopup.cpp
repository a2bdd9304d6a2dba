/*
 * Offers energy for gems or for watching an advert, and shows the time until the next free energy.
 * Both ways of paying end in GainEnergy, which grants the same amount and refreshes the timer. The
 * text for amount, price and title is filled in when the popup opens, while the timer is checked
 * every frame. The layout builder connects the gem button directly, and the advert reports back
 * through an event whose name comes from the rewarded type.
 */
#include "UI/Popups/EnergyPopup.h"

#include "Meta/Economy/EconomyID.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Structs/Reward.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Buttons/TimedAttemptAdButton.h"
#include "UI/RewardItem.h"
#include "UI/UIStyle.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIBuilder.h"

namespace Mirefold::Kavo2::UI::Menu::Energy {

using Engine::UI::RectTransform;
using Meta::SaveLoadManager;
using Meta::Savables::EconomyData;
using Meta::Savables::EnergyData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;
using ButtonKind = UIStyle::ButtonKind;
using TextStyle = UIStyle::TextStyle;

void EnergyPopup::Open() {
    CustomPopup::Open();
    const auto* energy = SaveLoadManager::GetSavable<EnergyData>();
    if (!energy) return;
    if (rewardItem) {
        // Shows the same amount that GainEnergy grants, so the tile is right for the gem purchase
        // as well as for the advert.
        rewardItem->Initialize(Structs::Reward(std::string(Meta::EconomyID::Currency::Energy),
                                               energy->GetAdEnergyAmount(), false));
    }
    if (gemPriceTmp) gemPriceTmp->SetText(Language::FormatNumber(energy->GetEnergyGemCost(), 2));
    // The title is chosen on opening only; energy gained while the popup is open does not change
    // it.
    if (titleTmp)
        titleTmp->SetText(Language::GetString(energy->HasEnergyToPlay() ? "UI/Energy" : "UI/OutOfEnergy"));
    UpdateTimer();
}

void EnergyPopup::OnGem() {
    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    const auto* energy = SaveLoadManager::GetSavable<EnergyData>();
    // Both are checked before any gems are spent, because GainEnergy grants nothing when either is
    // missing.
    if (!economy || !energy) return;
    if (economy->TrySpend(Meta::EconomyID::Currency::Gem, energy->GetEnergyGemCost(), true)) GainEnergy();
}

void EnergyPopup::OnAdSuccess() {
    GainEnergy();
}

void EnergyPopup::GainEnergy() {
    auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    const auto* energy = SaveLoadManager::GetSavable<EnergyData>();
    if (!economy || !energy) return;
    economy->Gain(Meta::EconomyID::Currency::Energy, energy->GetAdEnergyAmount(), true);
    UpdateTimer();
}

void EnergyPopup::OnEnable() {
    // The event name is built from the same enum value that the builder gives the advert button,
    // so the two have to change together.
    const std::string success = ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor(
        Utilities::EnumToString(Meta::RewardedType::Energy));
    GetSubscriptions() += ObserverService::instance->Subscribe<&EnergyPopup::OnAdSuccess>(success, this);
    UpdateTimer();
}

void EnergyPopup::Update() {
    UpdateTimer();
}

void EnergyPopup::UpdateTimer() {
    if (!timerTmp) return;
    const auto* energy = SaveLoadManager::GetSavable<EnergyData>();
    const auto* economy = SaveLoadManager::GetSavable<EconomyData>();
    if (!energy || !economy) return;
    // Compares with "at least", since the balance may exceed the cap: 35 energy with a cap of 30
    // still counts as full, and no countdown is shown.
    const bool full = economy->GetBalance(Meta::EconomyID::Currency::Energy) >= energy->GetEnergyCap();
    std::string text =
        full ? Language::GetString("UI/EnergyFull")
             : Language::Format(Language::GetString("UI/EnergyNextIn"),
                                Language::GetShortRemainingTimeString(energy->NextEnergyGainTime()));
    // Once a second the text changes; setting it every frame would lay the label out every frame.
    if (text == _timerText) return;
    // The text is moved into the cache first and the label set from there, as the local string
    // must not be read after the move.
    _timerText = std::move(text);
    timerTmp->SetText(_timerText);
}

namespace {

void BuildEnergyPopup(Engine::SceneObject& root) {
    root.AddComponent<RectTransform>();
    auto& popup = root.AddComponent<EnergyPopup>();
    UIStyle::PopupLook look;
    look.size = {820, 0};
    // Stands in the title until Open chooses between the two texts.
    look.title = Language::GetString("UI/OutOfEnergy");
    look.fitToBody = true;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    popup.titleTmp = parts.title;

    popup.rewardItem = &UIStyle::RewardTile(*parts.body, "Reward", 200, false);
    RectTransform& timer = UIStyle::Place(*parts.body, "Timer", {0.5f, 0.5f}, {700, 56});
    popup.timerTmp = &UIStyle::AddText(timer, "", TextStyle::Caption);

    // Two buttons of 340 pinned to opposite ends of a 740 wide row leave a gap of 60 between them.
    RectTransform& row = UIStyle::Place(*parts.body, "Buttons", {0.5f, 0.5f}, {740, UIStyle::ButtonHeight});
    constexpr Engine::Vector2 ButtonSize{340, UIStyle::ButtonHeight};
    auto& gem = UIStyle::Button(row, "Gem", "", ButtonKind::Secondary, ButtonSize);
    gem.GetRect()->Place({0, 0.5f}, ButtonSize, {0, 0});
    // Created without text, since the price comes from the saved data in Open.
    popup.gemPriceTmp = &UIStyle::CurrencyAmount(*gem.GetRect(), "Price", Meta::EconomyID::Currency::Gem, "",
                                                 64, {0.5f, 0.5f}, {0, 0});
    // Captures the popup by reference, which relies on the button not outliving it; both belong to
    // the same root.
    gem.onClick.push_back([&popup] { popup.OnGem(); });

    auto& advert = UIStyle::Button<Buttons::TimedAttemptAdButton>(
        row, "Advert", Language::GetString("UI/Free"), ButtonKind::Advert, ButtonSize);
    advert.GetRect()->Place({1, 0.5f}, ButtonSize, {0, 0});
    // Has to match the type OnEnable subscribes to, or a watched advert would not reach
    // OnAdSuccess.
    advert.rewardedType = Meta::RewardedType::Energy;
    UIStyle::AddAdvertIcons(advert);
    // The positive offset pushes the badge 12 to the right and 14 above the button's top right
    // corner, so it overlaps the edge. Its image takes no raycasts, which leaves taps there to the
    // button.
    RectTransform& attempts = UIStyle::Place(*advert.GetRect(), "Attempts", {1, 1}, {96, 44}, {12, 14});
    Engine::UI::AddImage(attempts, UIStyle::Art("Pill"), UIStyle::Ink).SetRaycastTarget(false);
    advert.attemptTmp = &UIStyle::AddText(attempts, "", TextStyle::Light);
    advert.attemptTmp->SetFontSize(24);
}

}  // namespace

void EnergyPopup::RegisterTemplate() {
    Engine::Templates::Register(std::string(TemplatePath), BuildEnergyPopup);
}

}  // namespace Mirefold::Kavo2::UI::Menu::Energy
