/*
 * Turns gameplay events into portal damage and gauge changes. `Enable` resets both values and
 * subscribes the handlers, which stay without effect on hit points until a `Started` state
 * arrives. Hits, boss hits and blasts go through `DealDamage` into `SetCurrentHp`; runes and kills
 * go through `SetCurrentStaggerFill`, which may call `Blast` and so feed back into damage. The two
 * setters clamp and announce their values, so changes belong there rather than in the fields.
 */
#include "Gameplay/PortalManager.h"

#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Mirefold::Kavo2::Gameplay {

using Enums::DamageType;
using Enums::Stat;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {
constexpr float MinDamageSpread = 0.95f;
constexpr float MaxDamageSpread = 1.05f;
constexpr std::string_view StaggeredSound = "PortalStaggered";
}  // namespace

void PortalManager::Enable(std::shared_ptr<SubStageSettings> settings) {
    if (!settings) throw std::invalid_argument("PortalManager::Enable needs the run's sub-stage settings");
    // Enabling twice first drops the old subscriptions; otherwise each event would be handled
    // twice.
    if (_enabled) Disable();
    _settings = std::move(settings);
    if (_settings->hp < 0.0) {
        Engine::Log::Error("Portal hit points of sub-stage " + _settings->GetName() + " are negative (" +
                           std::to_string(_settings->hp) + "); the portal has 0 hit points");
    }
    _gameOngoing = false;
    // A portal without hit points is not destroyed before the run has even started.
    SetCurrentHp(GetMaxHp(), false);
    SetCurrentStaggerFill(0.0f);

    auto& bus = *ObserverService::instance;
    _runSubscriptions +=
        bus.Subscribe<&PortalManager::OnPortalHit>(ObserverEvent::Gameplay::OnPortalHit, this);
    _runSubscriptions += bus.Subscribe<&PortalManager::OnRuneHit>(ObserverEvent::Gameplay::OnRuneHit, this);
    _runSubscriptions +=
        bus.Subscribe<&PortalManager::OnEnemyDeath>(ObserverEvent::Gameplay::OnEnemyDeath, this);
    _runSubscriptions +=
        bus.Subscribe<&PortalManager::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    _runSubscriptions += bus.Subscribe<&PortalManager::OnBossHit>(ObserverEvent::Gameplay::OnBossHit, this);
    _enabled = true;
}

void PortalManager::Disable() {
    // The game-over announcement comes after this call and no longer reaches the portal.
    _gameOngoing = false;
    // `_gameOngoing` is cleared before this return, so even a repeated call leaves damage switched
    // off.
    if (!_enabled) return;
    _enabled = false;
    _runSubscriptions.Clear();
}

void PortalManager::OnDisable() {
    Disable();
}

void PortalManager::DealDamage(double amount, DamageType type, bool showFloatingText, bool crit) {
    if (!_gameOngoing) return;
    if (crit) amount *= 1.0f + GameManager::GetTotalStat(Stat::CritDamageBonus);
    const double dealt = amount * Engine::Random::Range(MinDamageSpread, MaxDamageSpread);
    SetCurrentHp(_currentHp - dealt);
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnDealDamage, dealt, type, crit,
                                      showFloatingText);
}

// The floor at 0 also keeps the bounds of `std::clamp` in `SetCurrentHp` in order, which it
// requires.
double PortalManager::GetMaxHp() const {
    return _settings ? std::max(_settings->hp, 0.0) : 0.0;
}

float PortalManager::GetProgress() const {
    if (!_settings) return 0.0f;
    const double maxHp = GetMaxHp();
    // Avoids dividing 0 by 0.
    if (maxHp <= 0.0) return 1.0f;
    return static_cast<float>(1.0 - _currentHp / maxHp);
}

void PortalManager::ChangeCurrentHp(double delta) {
    SetCurrentHp(_currentHp + delta);
}

void PortalManager::ChangeCurrentStaggerFill(float delta) {
    SetCurrentStaggerFill(_currentStaggerFill + delta);
}

void PortalManager::SetCurrentHp(double value, bool announceDestroyed) {
    const double maxHp = GetMaxHp();
    // Clamping yields exactly 0.0 for an overkill, which makes the equality test below reliable.
    _currentHp = std::clamp(value, 0.0, maxHp);
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::Gameplay::OnPortalHpChanged, _currentHp, maxHp);
    // Every change that leaves 0 says so; the run control ends the run at the first.
    if (announceDestroyed && _currentHp == 0.0) bus.Notify(ObserverEvent::Gameplay::OnPortalDestroyed);
}

void PortalManager::SetCurrentStaggerFill(float value) {
    // An infinite value would give an endless count of blasts and a remainder that is not a
    // number. The old value is kept and still announced.
    if (!std::isfinite(value)) {
        Engine::Log::Error("Portal stagger gauge set to " + std::to_string(value) +
                           "; the change is ignored");
        value = _currentStaggerFill;
    }
    if (value >= StaggerFillMax) {
        // Counted in double precision so that the remainder is exact.
        const double blasts = std::floor(static_cast<double>(value) / StaggerFillMax);
        // A value of 250 gives 2 blasts and leaves 50.
        value = static_cast<float>(static_cast<double>(value) - blasts * StaggerFillMax);
        // Once the run is over every further blast would be ignored: stop counting them.
        for (double i = 0.0; i < blasts && _gameOngoing; ++i) Blast();
        auto& bus = *ObserverService::instance;
        bus.Notify(ObserverEvent::Gameplay::OnPortalStaggered);
        bus.Notify(ObserverEvent::Sound::OnPlayGameplaySound, StaggeredSound);
        EnemyManager::instance->KillAllEnemies(true);
    }
    // Stored only after the blasts and notifications, so listeners reading the gauge during them
    // still see the old value. A negative sum ends at 0.
    _currentStaggerFill = std::clamp(value, 0.0f, StaggerFillMax);
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnPortalStaggerChanged, _currentStaggerFill,
                                      StaggerFillMax);
}

void PortalManager::Blast() {
    DealDamage(GameManager::GetTotalPower() * GameManager::GetTotalStat(Stat::BlastDamageBonus),
               DamageType::Rune, true, false);
}

void PortalManager::OnPortalHit(bool crit) {
    if (!_enabled) return;
    DealDamage(GameManager::GetTotalPower(), DamageType::Enemy, true, crit);
}

void PortalManager::OnRuneHit(Engine::Vector3 position) {
    if (!_enabled) return;
    auto& bus = *ObserverService::instance;
    // The position goes out before the gauge changes, because the fill may trigger a blast whose
    // damage is reported at once.
    bus.Notify(ObserverEvent::Gameplay::OnDamageContextPosition,
               Engine::Vector3{position.x, position.y - RuneDamageNumberDrop, position.z});
    ChangeCurrentStaggerFill(GameManager::GetTotalStat(Stat::BlastFill));
    bus.Notify(ObserverEvent::Gameplay::OnStaggerFill, position);
}

// Instant kills add nothing. With a `BlastFill` of 12, a normal kill adds 10, so ten kills fill an
// empty gauge.
void PortalManager::OnEnemyDeath(int, bool instantKill, bool) {
    if (!_enabled || instantKill) return;
    ChangeCurrentStaggerFill(
        static_cast<float>(GameManager::GetTotalStat(Stat::BlastFill) / KillFillDivisor));
}

void PortalManager::OnGameStateChanged(Enums::GameState state) {
    if (!_enabled) return;
    _gameOngoing = state == Enums::GameState::Started;
}

// Power 100, `BlastDamageBonus` 2 and `BlastFill` 10 give 100 * 2 * 10 / 20 = 100 before the
// spread. The gauge itself is untouched.
void PortalManager::OnBossHit() {
    if (!_enabled) return;
    DealDamage(GameManager::GetTotalPower() * GameManager::GetTotalStat(Stat::BlastDamageBonus) *
                   GameManager::GetTotalStat(Stat::BlastFill) / BossHitDivisor,
               DamageType::Enemy, false, false);
}

}  // namespace Mirefold::Kavo2::Gameplay
