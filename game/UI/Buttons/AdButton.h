#pragma once

#include "UI/Buttons/CustomButton.h"

namespace Mirefold::Kavo2::UI::Buttons {

/// A button that shows whether a rewarded advert is ready: its advert icon while one is, a waiting
/// indicator while none is. It asks the advert service when it becomes active and follows
/// "RewardedAvailabilityChanged" while active.
class AdButton : public CustomButton {
public:
    // Scene data.
    Engine::SceneObject* adIconGo = nullptr;
    Engine::SceneObject* adLoadingGo = nullptr;

    /// Shows the icon when `hasAd`, the waiting indicator otherwise.
    void UpdateAdState(bool hasAd);
    /// What the button shows now.
    bool IsShowingAd() const { return _showingAd; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _showingAd = false;
};

}  // namespace Mirefold::Kavo2::UI::Buttons
