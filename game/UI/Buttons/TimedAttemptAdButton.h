#pragma once

#include "Meta/Ads/RewardedType.h"
#include "UI/Buttons/AdButton.h"

namespace Mirefold::Kavo2::Meta {
class RewardedAdData;
}

namespace Mirefold::Kavo2::UI::Buttons {

/// The advert button of a rewarded type with an attempt counter that refills over time (the
/// energy, revive and double-reward adverts): it shows the attempts left ("UI/RemainingAttempts")
/// when they refill, and the disabled look when none is left. A tap asks the advert service for
/// the advert, which checks the attempts and tells the player when none is left; once the advert
/// has paid, "TimedAttempt_OnTimedAttemptAdSuccess" followed by the type's name is notified,
/// which the screen that pays the reward listens to.
class TimedAttemptAdButton : public AdButton {
public:
    /// Scene data.
    Meta::RewardedType rewardedType = Meta::RewardedType::Energy;
    Engine::UI::Label* attemptTmp = nullptr;

    /// Reads the attempt counter: the disabled look when no attempt is available, and the label.
    void UpdateState();
    /// Asks for the advert (placement: the type's name), then the click's sound and callbacks,
    /// whether or not the advert is shown.
    void InvokeOnClick() override;
    bool HasAd() const { return _hasAd; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Meta::RewardedAdData* _adData = nullptr;
    bool _hasAd = false;
};

}  // namespace Mirefold::Kavo2::UI::Buttons
