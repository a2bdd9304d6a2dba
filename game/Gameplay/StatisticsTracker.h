#pragma once

#include "Gameplay/PlayerState.h"
#include "engine/Core/Component.h"

namespace Mirefold::Kavo2::Gameplay {

/// Counts the player's runs into `Meta::Savables::StatisticsData`, each event once: a run when the play
/// or trial button starts one ("Gameplay_OnGameplayType"), its end and whether it was won
/// ("Gameplay_OnGameOver", progress 1 or more), every enemy death of a counted run, every strike
/// that reaches its enemy ("Gameplay_OnPlayWillHitEnemy") and every miss (the hero staggered)
/// for the combo, the endless sub-stages cleared (the best distance), and the unscaled time from the run's
/// start to its end. The menu's demonstration is no counted run. Nothing is counted before the save is
/// loaded.
class StatisticsTracker final : public Engine::Component {
public:
    bool IsCountingRun() const { return _inRun; }

    void OnEnable() override;
    void Update() override;

private:
    void OnGameplayType(bool trial);
    void OnGameOver(bool trial, float progress, float delay);
    void OnEnemyDeath(int side, bool instant, bool critical);
    void OnStrike(int side);
    void OnPlayerStateChanged(PlayerState state);

    bool _inRun = false;
    bool _trial = false;
    /// The endless depth of the run under way (0: an authored sub-stage).
    int _endlessDepth = 0;
};

}  // namespace Mirefold::Kavo2::Gameplay
