#pragma once

#include "UI/Popups/CustomPopup.h"

#include <string_view>
#include <vector>

namespace Mirefold::Engine::UI {
class Label;
}

namespace Mirefold::Kavo2::UI::Menu::DailyLogin {

class DailyLoginItem;

/// The seven-day login calendar: one tile per day of the current week, claimed by tapping it.
/// Opening starts the next week when it is due. A missed day loses nothing: the next tile simply
/// waits to be claimed.
class DailyLoginPopup : public Popups::CustomPopup {
public:
    static constexpr std::string_view TemplatePath = "UI/DailyLoginPopup";

    // Scene data.
    /// One tile per day, index = day.
    std::vector<DailyLoginItem*> items;
    /// "UI/DailyLoginWeek" with the week's number.
    Engine::UI::Label* weekTmp = nullptr;

    void Open() override;

    /// Registers the popup's layout as `TemplatePath`.
    static void RegisterTemplate();
};

}  // namespace Mirefold::Kavo2::UI::Menu::DailyLogin
