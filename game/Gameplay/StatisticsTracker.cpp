/*
 * Feeds the saved statistics from bus events, with `_inRun` as the gate. OnGameplayType opens it
 * and fixes what the run is, the other handlers and Update count only while it is open, and
 * OnGameOver closes it. The savable is looked up afresh for each count, and a null result skips
 * that count.
 */
#include "Gameplay/StatisticsTracker.h"

#include "Meta/Savables/StageData.h"
#include "Meta/Savables/StatisticsData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Time.h"

namespace Mirefold::Kavo2::Gameplay {
namespace {

Meta::Savables::StatisticsData* Statistics() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::StatisticsData>();
}

}  // namespace

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void StatisticsTracker::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&StatisticsTracker::OnGameplayType>(ObserverEvent::Gameplay::OnGameplayType, this);
    subscriptions +=
        bus.Subscribe<&StatisticsTracker::OnGameOver>(ObserverEvent::Gameplay::OnGameOverUI, this);
    subscriptions +=
        bus.Subscribe<&StatisticsTracker::OnEnemyDeath>(ObserverEvent::Gameplay::OnEnemyDeath, this);
    subscriptions +=
        bus.Subscribe<&StatisticsTracker::OnStrike>(ObserverEvent::Gameplay::OnPlayWillHitEnemy, this);
    subscriptions += bus.Subscribe<&StatisticsTracker::OnPlayerStateChanged>(
        ObserverEvent::Gameplay::OnPlayerStateChanged, this);
}

void StatisticsTracker::Update() {
    if (!_inRun) return;
    if (auto* statistics = Statistics()) statistics->AddTimePlayed(Engine::Time::GetUnscaledDeltaTime());
}

void StatisticsTracker::OnGameplayType(bool trial) {
    auto* statistics = Statistics();
    // Returning before `_inRun` is set leaves the whole run uncounted, so no ending or kill can
    // appear without its start.
    if (!statistics) return;
    _inRun = true;
    _trial = trial;
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    // Depth is read at the start and kept, so the ending credits the depth that was played even if
    // the stage data has moved on by then. A trial gets 0 and never counts as endless.
    _endlessDepth = stages && !trial ? stages->GetEndlessDepth() : 0;
    statistics->CountRun();
}

void StatisticsTracker::OnGameOver(bool trial, float progress, float) {
    // One ending per counted run, whatever else repeats the notice.
    if (!_inRun) return;
    // Closed before the lookup, so the run ends even when there is nothing to write to.
    _inRun = false;
    auto* statistics = Statistics();
    if (!statistics) return;
    statistics->CountRunEnd(progress >= 1.0f, trial || _trial);
    // A run at depth 3 that ends with progress 1.0 records 3; at progress 0.9 it counts as a lost
    // run and records no depth.
    if (progress >= 1.0f && _endlessDepth > 0) statistics->CountEndlessCleared(_endlessDepth);
}

void StatisticsTracker::OnEnemyDeath(int, bool, bool) {
    if (!_inRun) return;
    if (auto* statistics = Statistics()) statistics->CountKill();
}

void StatisticsTracker::OnStrike(int) {
    if (!_inRun) return;
    if (auto* statistics = Statistics()) statistics->CountStrikeHit();
}

void StatisticsTracker::OnPlayerStateChanged(PlayerState state) {
    if (!_inRun || state != PlayerState::Staggered) return;
    if (auto* statistics = Statistics()) statistics->BreakCombo();
}

}  // namespace Mirefold::Kavo2::Gameplay
