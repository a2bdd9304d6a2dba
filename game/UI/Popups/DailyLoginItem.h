#pragma once

#include "UI/RewardItem.h"
#include "engine/Core/Color.h"
#include "engine/Render/Sprite.h"

namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::Meta::Savables {
class DailyLoginData;
}

namespace Mirefold::Kavo2::UI::Menu::DailyLogin {

/// One day of the login calendar: the day's rewards (a gift for several), "Day N", the check mark
/// and the claimed background once claimed, the highlight while it is the day to claim. A tap
/// claims it when it can, and otherwise explains its rewards. Never shows the bonus mark.
class DailyLoginItem : public RewardItem {
public:
    // Scene data.
    Engine::Color textHighlightedColor = Engine::Color::White();
    Engine::Color textDefaultColor = Engine::Color::White();
    Engine::Sprite claimedBg;
    Engine::Sprite defaultBg;
    Engine::UI::Label* dayTmp = nullptr;

    /// Draws day `day` (0 first) of the current week from the loaded calendar.
    void Initialize(int day);
    /// Check mark, highlight and background from the calendar's state.
    void UpdateState();

    void ToggleHighlight(bool active) override;
    void OnClick() override;
    void ToggleBonus(bool active) override;

    int GetDay() const { return _day; }

private:
    int _day = 0;
    Meta::Savables::DailyLoginData* _data = nullptr;
};

}  // namespace Mirefold::Kavo2::UI::Menu::DailyLogin
