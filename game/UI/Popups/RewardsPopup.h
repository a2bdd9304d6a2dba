#pragma once

#include "Structs/Reward.h"
#include "UI/Popups/CustomPopup.h"
#include "Utility/Tweens.h"

#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Popups {

/// Shows what the player has just gained: every reward handed to it becomes a tile, revealed one
/// after another 0.2 s apart with the "RewardAppear" sound, the grid shrinking so that all tiles and
/// the frame around them fit the screen's height. The first reward of a burst opens the popup;
/// later ones join it while it is open. The close button first skips a running reveal (every tile
/// shows at once, with one sound), and only a second tap closes it; closing empties it. Kept and
/// opened again by `UIManager`.
class RewardsPopup final : public CustomPopup {
public:
    static constexpr float AppearDuration = 0.2f;
    /// Canvas units of the frame around the grid that must fit the screen with it.
    static constexpr float FrameHeight = 424.0f;

    // Scene data.
    /// The popup canvas's rectangle (its height is the screen's, in canvas units).
    Engine::UI::RectTransform* canvasRt = nullptr;
    /// The template path of the tiles.
    std::string rewardItemTemplate;
    /// The grid the tiles go in, and how many columns its rows have at most (rows are balanced).
    Engine::UI::RectTransform* rewardItemParent = nullptr;
    int gridColumns = 5;

    /// Adds a tile for `reward` and queues its reveal; opens the popup when it is closed.
    void Initialize(const Structs::Reward& reward);
    /// The close button: skips a running reveal, otherwise closes.
    void TryClose();
    /// "Sound_OnPlaySound" with "RewardPopup".
    void PlayOpenSound() override;
    /// Removes every tile and resets the grid's scale.
    void OnClosed() override;

    /// The tiles, in the order they were added.
    std::vector<RewardItem*> GetRewardItems() const;
    /// Reveals are still queued or playing.
    bool IsRevealing() const;

    void Awake() override;

private:
    void OnAppear();
    void UpdateGridScale(bool instant);
    void Clear();

    std::vector<Engine::Handle<RewardItem>> _rewardItems;
    std::unique_ptr<Utilities::Tweens::TweenChain> _tweenChain;
    Engine::Tween _scaleTween;
    float _previousScale = 1;
    bool _skipped = false;
};

}  // namespace Mirefold::Kavo2::UI::Popups
