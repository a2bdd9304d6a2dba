#pragma once

#include "UI/Popups/CustomPopup.h"

#include <string>
#include <string_view>

namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Menu::Energy {

/// Sells a fixed amount of energy (`EnergyData::GetAdEnergyAmount`) for gems or for an advert of
/// type `Energy`; both routes pay the same with the rewards popup, and the popup stays open until
/// the player closes it. Shows the time to the next energy point while below the cap.
class EnergyPopup : public Popups::CustomPopup {
public:
    /// The template the menu opens it from.
    static constexpr std::string_view TemplatePath = "UI/EnergyPopup";

    // Scene data.
    /// The energy offered.
    RewardItem* rewardItem = nullptr;
    Engine::UI::Label* gemPriceTmp = nullptr;
    /// "UI/EnergyNextIn" with the time to the next point, or "UI/EnergyFull".
    Engine::UI::Label* timerTmp = nullptr;
    /// "UI/OutOfEnergy" while a run cannot be paid, "UI/Energy" otherwise (opened from the top bar).
    Engine::UI::Label* titleTmp = nullptr;

    void Open() override;
    /// The gem button: spends `EnergyData::GetEnergyGemCost()` gems (the economy's toast when short)
    /// and gains the energy.
    void OnGem();
    /// The advert has paid ("TimedAttempt_OnTimedAttemptAdSuccessEnergy"): gains the energy.
    void OnAdSuccess();

    void OnEnable() override;
    void Update() override;

    /// Registers the popup's layout as `TemplatePath`.
    static void RegisterTemplate();

private:
    void GainEnergy();
    void UpdateTimer();
    std::string _timerText;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Energy
