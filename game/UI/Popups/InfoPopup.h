#pragma once

#include "Structs/Reward.h"
#include "UI/Popups/CustomPopup.h"

namespace Mirefold::Engine::UI {
class Label;
}
namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Popups {

/// Explains one currency or feature: its tile, its name ("Economy/" + id) and what it is for
/// ("Economy/Description/" + id). Kept and opened again by `UIManager`.
class InfoPopup final : public CustomPopup {
public:
    // Scene data.
    RewardItem* rewardItem = nullptr;
    Engine::UI::Label* nameTmp = nullptr;
    Engine::UI::Label* infoTmp = nullptr;

    /// Fills the popup with `reward` and opens it.
    void InitializeAndOpen(const Structs::Reward& reward);
};

}  // namespace Mirefold::Kavo2::UI::Popups
