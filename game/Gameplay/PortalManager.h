#pragma once

#include <memory>

#include "Extensions/Singleton.h"
#include "Structs/Enums/DamageType.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Vector.h"

class SubStageSettings;

namespace Mirefold::Kavo2::Gameplay {

/// The run's target: hit points (the sub-stage's `hp`) that every kill, skill and blast takes
/// from, and a stagger gauge that kills and struck runes fill; every full 100 blasts the portal
/// and kills every enemy but a boss. The stage is won at 0 hit points. Takes damage only while the
/// run is started: `Enable` at `Started`, `Disable` when the run leaves it.
class PortalManager final : public Extensions::Singleton<PortalManager> {
public:
    static constexpr float StaggerFillMax = 100.0f;

    /// Full hit points and an empty gauge (both announced); starts listening.
    void Enable(std::shared_ptr<::SubStageSettings> settings);
    /// Stops listening.
    void Disable();
    /// Deals `amount` (crit multiplies by 1 + `CritDamageBonus`, then a 0.95..1.05 spread);
    /// ignored outside a started run.
    void DealDamage(double amount, Enums::DamageType type, bool showFloatingText, bool crit);
    /// 1 - hit points / maximum, in single precision.
    float GetProgress() const;
    void ChangeCurrentHp(double delta);
    void ChangeCurrentStaggerFill(float delta);

    double GetCurrentHp() const { return _currentHp; }
    float GetCurrentStaggerFill() const { return _currentStaggerFill; }
    bool IsEnabled() const { return _enabled; }
    bool IsGameOngoing() const { return _gameOngoing; }

    void OnDisable() override;

private:
    void SetCurrentHp(double value);
    void SetCurrentStaggerFill(float value);
    void OnPortalHit(bool crit);
    void OnRuneHit(Engine::Vector3 position);
    void OnEnemyDeath(int side, bool instantKill, bool crit);
    void OnGameStateChanged(Enums::GameState state) { _gameOngoing = state == Enums::GameState::Started; }
    void OnBossHit();

    double _currentHp = 0.0;
    float _currentStaggerFill = 0.0f;
    std::shared_ptr<::SubStageSettings> _settings;
    bool _gameOngoing = false;
    bool _enabled = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
