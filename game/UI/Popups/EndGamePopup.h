#pragma once

#include "Structs/Reward.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/Core/Color.h"

#include <functional>
#include <vector>

namespace Mirefold::Engine::UI {
class Image;
class Label;
class OpacityGroup;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Gameplay {

/// The end of a run: the result on a ribbon (won or lost), the rewards of the portal's share
/// destroyed, a double-reward advert and the claim; a failed trial shows only the continue button.
/// The run's rewards are paid here and only here, once, whatever is tapped twice: claiming pays
/// the list (each amount twice after the advert's double), moves the progress on after a clear and
/// returns to the menu. Kept in the HUD and reused from run to run.
class EndGamePopup final : public Popups::CustomPopup {
public:
    // Scene data.
    std::vector<RewardItem*> rewardItems;
    Engine::UI::Label* title = nullptr;
    Engine::UI::Image* ribbon = nullptr;
    /// The sunburst behind a win's ribbon (hidden for a loss).
    Engine::UI::Image* rays = nullptr;
    /// The rewards and the buttons.
    Engine::UI::OpacityGroup* contentCg = nullptr;
    Engine::Color ribbonWinColor = Engine::Color::FromBytes(255, 196, 48);
    Engine::Color ribbonLoseColor = Engine::Color::FromBytes(150, 150, 170);
    Engine::UI::RectTransform* claimButtonRt = nullptr;
    Engine::UI::RectTransform* adButtonRt = nullptr;
    Engine::UI::RectTransform* continueButtonRt = nullptr;
    Engine::UI::RectTransform* rewardsParent = nullptr;

    /// How the application pays a claim: the list to gain (already doubled when the advert paid),
    /// the run's kind and its progress. Empty: the popup gains the list itself and moves the saved
    /// progress on after a clear.
    std::function<void(const std::vector<Structs::RewardPtr>& rewards, bool isTrial, float progress)>
        payRewards;
    /// How the application leaves the run for the main menu (after a claim or continue).
    std::function<void()> goToMainMenu;

    /// Shows the result of a run that ended with `progress` (1 or more: cleared); with `delay` 0
    /// the content is there at once, otherwise the ribbon lands first and the content fades in
    /// after `delay` seconds of real time.
    void InitializeAndOpen(bool isTrial, float progress, float delay);
    void OnClaim();
    void OnContinue();

    bool IsDoubled() const { return _isDoubled; }
    bool IsClaimed() const { return _claimed; }
    bool IsTrial() const { return _isTrial; }
    float GetProgress() const { return _progress; }

    void OnEnable() override;

private:
    void OnDoubleReward();
    void ShowRewards(const std::vector<Structs::RewardPtr>& rewards);
    void SetButtonX(Engine::UI::RectTransform* button, float x) const;
    void LeaveRun();

    bool _isDoubled = false;
    bool _isTrial = false;
    bool _claimed = false;
    float _progress = 0;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay
