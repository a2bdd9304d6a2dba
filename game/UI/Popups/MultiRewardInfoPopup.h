#pragma once

#include "Structs/Reward.h"
#include "UI/Popups/CustomPopup.h"

#include <string>
#include <vector>

namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Popups {

/// Lists what a bundle holds, one tile per reward, the tiles shrunk (never grown) so that they and
/// the frame around them fit the screen's height. Kept and opened again by `UIManager`; closing
/// removes the tiles.
class MultiRewardInfoPopup final : public CustomPopup {
public:
    /// Canvas units of the frame around the tiles that must fit the screen with them.
    static constexpr float FrameHeight = 424.0f;

    // Scene data.
    Engine::UI::RectTransform* canvasRt = nullptr;
    /// The scaled content.
    Engine::UI::RectTransform* scaleRt = nullptr;
    std::string rewardItemTemplate;
    Engine::UI::RectTransform* rewardItemParent = nullptr;
    /// Most columns of the grid's rows (rows are balanced).
    int gridColumns = 4;

    /// One tile per reward, in order; opens the popup and fits the tiles a frame later.
    void InitializeAndOpen(const std::vector<Structs::Reward>& rewards);
    void OnClosed() override;

    std::vector<RewardItem*> GetRewardItems() const;

private:
    void Fit();

    std::vector<Engine::Handle<RewardItem>> _rewardItems;
    float _previousScale = 0;
};

}  // namespace Mirefold::Kavo2::UI::Popups
