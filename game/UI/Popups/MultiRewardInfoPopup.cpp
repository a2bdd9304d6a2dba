/*
 * Builds one tile per reward under a grid and then scales the content down to the canvas height.
 * The content is held at zero scale while the tiles are laid out, and a coroutine calls Fit on the
 * next frame. The tiles are kept as handles, which are cleared both on closing and before a new
 * bundle is filled in.
 */
#include "UI/Popups/MultiRewardInfoPopup.h"

#include "UI/RewardItem.h"
#include "UI/UIStyle.h"
#include "engine/Core/Coroutine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::UI::Popups {

void MultiRewardInfoPopup::InitializeAndOpen(const std::vector<Structs::Reward>& rewards) {
    if (scaleRt) scaleRt->GetTransform().SetLocalScale({0, 0, 1});
    // Zero means not fitted yet, so the first Fit for this bundle is applied whatever its scale.
    _previousScale = 0;
    // A bundle opened over another one replaces its tiles.
    for (auto& tile : _rewardItems)
        if (RewardItem* item = tile.Get()) Engine::Destroy(item->GetSceneObject());
    _rewardItems.clear();
    if (rewardItemParent) {
        for (const Structs::Reward& reward : rewards) {
            const Engine::Handle<RewardItem> tile = Engine::Templates::InstantiateAs<RewardItem>(
                rewardItemTemplate, rewardItemParent->GetSceneObject());
            if (!tile) {
                Engine::Log::Error("The bundle popup's tile template \"" + rewardItemTemplate +
                                   "\" made no tile");
                // Each further reward would use the same template, so the loop stops and the popup
                // opens with the tiles made so far.
                break;
            }
            tile->GetSceneObject()->SetName("Reward" + std::to_string(_rewardItems.size()));
            tile->Initialize(reward);
            tile->GetSceneObject()->SetActive(true);
            _rewardItems.push_back(tile);
        }
    }
    if (rewardItemParent)
        UIStyle::BalanceGrid(*rewardItemParent, static_cast<int>(_rewardItems.size()), gridColumns);
    Open();
    Engine::UI::UISystem::Get().Refresh();
    // The grid's size is known once its new tiles have been through a whole frame.
    StartCoroutine([](Engine::Handle<MultiRewardInfoPopup> self) -> Engine::Coroutine {
        // The handle is a parameter because parameters are copied into the coroutine's frame,
        // while captures would die with the temporary lambda. It gives null if the popup is gone
        // by then.
        co_await Engine::NextFrame{};
        if (MultiRewardInfoPopup* popup = self.Get()) popup->Fit();
    }(Engine::Handle<MultiRewardInfoPopup>(this)));
}

void MultiRewardInfoPopup::Fit() {
    if (!scaleRt || !rewardItemParent) return;
    Engine::UI::UISystem::Get().Refresh();
    const float canvasHeight = canvasRt ? canvasRt->GetSize().y : 0.0f;
    const float needed = rewardItemParent->GetSize().y + FrameHeight;
    // A canvas 1000 high with tiles 776 high needs 776 + 424 = 1200, giving a scale of about 0.83.
    // An unknown canvas height leaves the scale at 1.
    const float scale = canvasHeight > 0 && canvasHeight < needed ? canvasHeight / needed : 1.0f;
    // Once fitted, the content may only shrink further until the next bundle resets the scale.
    if (_previousScale > 0 && scale >= _previousScale) return;
    _previousScale = scale;
    scaleRt->GetTransform().SetLocalScale({scale, scale, 1});
}

void MultiRewardInfoPopup::OnClosed() {
    for (auto& tile : _rewardItems)
        if (RewardItem* item = tile.Get()) Engine::Destroy(item->GetSceneObject());
    _rewardItems.clear();
}

std::vector<RewardItem*> MultiRewardInfoPopup::GetRewardItems() const {
    std::vector<RewardItem*> tiles;
    // Tiles destroyed elsewhere are left out, so the result can be shorter than the bundle.
    for (const auto& tile : _rewardItems)
        if (RewardItem* item = tile.Get()) tiles.push_back(item);
    return tiles;
}

}  // namespace Mirefold::Kavo2::UI::Popups
