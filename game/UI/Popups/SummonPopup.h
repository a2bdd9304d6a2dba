#pragma once

#include "UI/Popups/CustomPopup.h"

#include <vector>

namespace Mirefold::Kavo2::UI::Menu::Summon {

class SummonCategory;
class SummonSequence;
class SummonOddsPopup;

/// The summon screen, full screen: the weapon, hat and accessory categories side by side. Made
/// from its template each time the menu opens it.
class SummonPopup : public Popups::CustomPopup {
public:
    // Scene data.
    std::vector<SummonCategory*> categories;
    /// The odds table the categories open.
    SummonOddsPopup* oddsPopup = nullptr;
    /// The summoning the categories play; it joins the popups' layer on opening, to draw above
    /// the rewards popup, and goes with the screen.
    SummonSequence* summoning = nullptr;

    /// The base open, then every category starts.
    void Open() override;
    /// Every category stops.
    void OnClosed() override;
    void OnDestroy() override;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Summon
