#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/DamageType.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Subscriptions.h"
#include "engine/Core/Vector.h"

#include <memory>

class SubStageSettings;

namespace Mirefold::Kavo2::Gameplay {

/// The run's target: hit points (the sub-stage's `hp`) that every kill, skill and blast takes
/// from, and a stagger gauge that kills and struck runes fill; every full 100 blasts the portal
/// and kills every enemy but a boss. The stage is won at 0 hit points. Takes damage only while the
/// run is started: `Enable` at `Started`, `Disable` when the run leaves it. All damage of a run
/// goes through `DealDamage`, which also reports each hit for the damage numbers.
class PortalManager final : public Extensions::Singleton<PortalManager> {
public:
    static constexpr float StaggerFillMax = 100.0f;
    /// How far below a struck rune the damage numbers of its hits appear, in world units.
    static constexpr float RuneDamageNumberDrop = 0.6f;
    /// A normal kill fills the gauge by `BlastFill` / this; a struck rune by the full `BlastFill`.
    static constexpr double KillFillDivisor = 1.2;
    /// A boss hit deals power * `BlastDamageBonus` * `BlastFill` / this.
    static constexpr double BossHitDivisor = 20.0;

    /// Keeps `settings` (shared, read only) for the run; full hit points and an empty gauge, both
    /// announced (a portal of 0 hit points is not announced as destroyed before its run starts);
    /// starts listening. The run is not ongoing until the game state announces `Started`. A
    /// negative `hp` is bad data: logged, and the portal has 0 hit points. Throws
    /// std::invalid_argument for null.
    void Enable(std::shared_ptr<SubStageSettings> settings);
    /// Stops listening; damage is ignored from now on, until the next `Enable` and `Started`.
    void Disable();
    /// Deals `amount` (crit multiplies by 1 + `CritDamageBonus`, then a 0.95..1.05 spread) and
    /// reports it; ignored outside a started run.
    void DealDamage(double amount, Enums::DamageType type, bool showFloatingText, bool crit);
    /// 1 - hit points / maximum, in single precision: 0 before the first `Enable`, 1 for a portal
    /// without hit points.
    float GetProgress() const;
    /// Sets the hit points to the current value plus `delta`, clamped to [0, maximum].
    void ChangeCurrentHp(double delta);
    /// Sets the gauge to the current value plus `delta`: every full 100 blasts, the rest stays.
    void ChangeCurrentStaggerFill(float delta);

    double GetCurrentHp() const { return _currentHp; }
    /// The maximum hit points of the run: the sub-stage's `hp`, 0 before the first `Enable`.
    double GetMaxHp() const;
    float GetCurrentStaggerFill() const { return _currentStaggerFill; }
    bool IsEnabled() const { return _enabled; }
    bool IsGameOngoing() const { return _gameOngoing; }

    void OnDisable() override;

private:
    void SetCurrentHp(double value, bool announceDestroyed = true);
    void SetCurrentStaggerFill(float value);
    void Blast();
    void OnPortalHit(bool crit);
    void OnRuneHit(Engine::Vector3 position);
    void OnEnemyDeath(int side, bool instantKill, bool crit);
    void OnGameStateChanged(Enums::GameState state);
    void OnBossHit();

    double _currentHp = 0.0;
    float _currentStaggerFill = 0.0f;
    std::shared_ptr<SubStageSettings> _settings;
    bool _gameOngoing = false;
    /// Listening to the run's events (between `Enable` and `Disable`).
    bool _enabled = false;
    Engine::Subscriptions _runSubscriptions;  // the run's events, from `Enable` to `Disable`
};

}  // namespace Mirefold::Kavo2::Gameplay
