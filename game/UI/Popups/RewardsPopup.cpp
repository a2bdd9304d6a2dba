/*
 * Turns incoming rewards into tiles and queues their reveals on one tween chain, opening the popup
 * when it is not open yet. As each tile appears, the grid is measured again and shrunk when it has
 * outgrown the canvas. The chain also decides what the close button does: while it runs, a press
 * finishes it, and otherwise the press closes. `Clear` returns tiles, chain, scale and the skip
 * flag to their starting state for the next burst.
 */
#include "UI/Popups/RewardsPopup.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/RewardItem.h"
#include "UI/UIStyle.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/UISystem.h"

namespace Mirefold::Kavo2::UI::Popups {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

void PlaySound(const char* name) {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlaySound, std::string(name));
}

}  // namespace

void RewardsPopup::Awake() {
    // A back action that was set beforehand is kept.
    CustomPopup::Awake();
    // Escape and B do what the close button does.
    if (!onBack) onBack = [this] { TryClose(); };
}

void RewardsPopup::Initialize(const Structs::Reward& reward) {
    // Not open but with an active sequence means the popup is still closing. The old tiles are
    // cleared here so that they do not mix with the new burst.
    if (!IsOpen && OpenCloseSequence.IsActive()) {
        // A reward that arrives while the last burst shrinks out starts a new burst.
        OpenCloseSequence.Kill();
        Clear();
    }
    if (!_tweenChain) _tweenChain = std::make_unique<Utilities::Tweens::TweenChain>();
    if (!rewardItemParent) return;
    const Engine::Handle<RewardItem> tile =
        Engine::Templates::InstantiateAs<RewardItem>(rewardItemTemplate, rewardItemParent->GetSceneObject());
    if (!tile) {
        Engine::Log::Error("The rewards popup's tile template \"" + rewardItemTemplate + "\" made no tile");
        return;
    }
    // Paths name each tile by its place: "Reward0", "Reward1", ...
    tile->GetSceneObject()->SetName("Reward" + std::to_string(_rewardItems.size()));
    // The tile stays hidden while the reveals queued before it play.
    tile->GetSceneObject()->SetActive(false);
    _rewardItems.push_back(tile);
    // The tile is already in the list, so the grid is balanced for the count that includes it.
    UIStyle::BalanceGrid(*rewardItemParent, static_cast<int>(_rewardItems.size()), gridColumns);
    tile->Initialize(reward);
    _tweenChain->AddAndPlay(tile->Appear(AppearDuration, [this] { OnAppear(); }));
    if (!IsOpen) Open();
}

void RewardsPopup::OnAppear() {
    if (!_skipped) PlaySound("RewardAppear");
    UpdateGridScale(false);
}

void RewardsPopup::UpdateGridScale(bool instant) {
    if (!instant && !IsRevealing()) return;
    if (!rewardItemParent) return;
    // The layout must be brought up to date before the size is read, or the grid's height would
    // not include the tile that has just appeared.
    Engine::UI::UISystem::Get().Refresh();
    const float canvasHeight = canvasRt ? canvasRt->GetSize().y : 0.0f;
    const float needed = rewardItemParent->GetSize().y + FrameHeight;
    // A canvas 1080 high with a grid of 900 needs 1324 with the frame, giving a scale of about
    // 0.816. A grid that fits, or a missing canvas, gives 1.
    const float scale = canvasHeight > 0 && canvasHeight < needed ? canvasHeight / needed : 1.0f;
    // Animated updates only ever shrink the grid, so one that would not make it smaller leaves the
    // running tween alone. The instant path applies its scale regardless.
    if (!instant && scale >= _previousScale) return;
    _previousScale = scale;
    _scaleTween.Kill();
    Engine::Transform& grid = rewardItemParent->GetTransform();
    if (instant) {
        grid.SetLocalScale({scale, scale, 1});
        return;
    }
    _scaleTween = Engine::TweenTransform::ScaleTo(grid, {scale, scale, 1}, 0.35f)
                      .SetDelay(0.35f)
                      .SetEase(Engine::Ease::Linear)
                      .SetUpdate(true);
}

void RewardsPopup::TryClose() {
    if (IsRevealing()) {
        // The flag is set before the chain completes, so the appear callbacks this triggers stay
        // silent and the single sound below stands for them all. The grid is then fitted at once,
        // with every tile in place.
        _skipped = true;
        _tweenChain->Complete();
        UpdateGridScale(true);
        PlaySound("RewardAppear");
        return;
    }
    Close();
}

bool RewardsPopup::IsRevealing() const {
    return _tweenChain && _tweenChain->IsRunning();
}

void RewardsPopup::PlayOpenSound() {
    PlaySound("RewardPopup");
}

void RewardsPopup::OnClosed() {
    Clear();
}

void RewardsPopup::Clear() {
    // Reveals still queued belong to tiles about to go.
    _tweenChain.reset();
    // Tiles deleted elsewhere have empty handles and are passed over.
    for (auto it = _rewardItems.rbegin(); it != _rewardItems.rend(); ++it)
        if (RewardItem* tile = it->Get()) Engine::Destroy(tile->GetSceneObject());
    _rewardItems.clear();
    _scaleTween.Kill();
    if (rewardItemParent) rewardItemParent->GetTransform().SetLocalScale({1, 1, 1});
    _previousScale = 1;
    _skipped = false;
}

std::vector<RewardItem*> RewardsPopup::GetRewardItems() const {
    std::vector<RewardItem*> tiles;
    for (const auto& tile : _rewardItems)
        if (RewardItem* item = tile.Get()) tiles.push_back(item);
    return tiles;
}

}  // namespace Mirefold::Kavo2::UI::Popups
