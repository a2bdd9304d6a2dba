#include "Gameplay/IngameSkill.h"

#include "Gameplay/Managers/BuffManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/PortalManager.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/SkillSettings.h"

#include <stdexcept>

namespace Mirefold::Kavo2::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {
std::string Channel(std::string_view identifier, const std::string& id) {
    return std::string(identifier) + id;
}
}  // namespace

IngameSkill::IngameSkill(std::shared_ptr<const RemoteSettings::SkillSettings> settings)
    : _settings(std::move(settings)) {
    if (!_settings) throw std::invalid_argument("IngameSkill needs the skill's settings");
    const std::string& id = _settings->id;
    _fillChannel = Channel(ObserverEvent::Gameplay::OnSkillFillChanged, id);
    _activatedChannel = Channel(ObserverEvent::Gameplay::OnSkillActivated, id);
    _hitChannel = Channel(ObserverEvent::Gameplay::OnSkillHit, id);
    _deactivatedChannel = Channel(ObserverEvent::Gameplay::OnSkillDeactivated, id);

    auto& bus = *ObserverService::instance;
    _subscriptions += bus.Subscribe<&IngameSkill::GainFill>(ObserverEvent::Gameplay::OnPortalHit, this);
    _subscriptions += bus.Subscribe<&IngameSkill::OnSkillHit>(_hitChannel, this);
    bus.Notify(ObserverEvent::Gameplay::OnSkillInitialized, id);
    bus.Notify(_fillChannel, _settings->fillRequirement);
}

IngameSkill::~IngameSkill() {
    *_alive = false;
    Dispose();
}

void IngameSkill::Dispose() {
    if (_disposed) return;
    _disposed = true;
    _subscriptions.Clear();
}

void IngameSkill::GainFill(bool) {
    // A handler list is fixed when its notification starts: a skill disposed by an earlier
    // handler of the same hit still hears it.
    if (_disposed) return;
    _currentFill += 1.0f;
    if (_isActive) {
        if (_currentFill >= _settings->duration) DurationExpired();
    } else if (_currentFill >= static_cast<float>(_settings->fillRequirement)) {
        const auto alive = _alive;
        Activate();
        // The skill's hit can win the stage, and the run's end may delete this skill.
        if (!*alive) return;
    }
    ObserverService::instance->Notify(_fillChannel, GetRemainingHits());
}

int IngameSkill::GetRemainingHits() const {
    const float target = _isActive ? _settings->duration : static_cast<float>(_settings->fillRequirement);
    return static_cast<int>(target - _currentFill);
}

void IngameSkill::Activate() {
    const bool hasDuration = _settings->duration > 0.0f;
    if (hasDuration) {
        _isActive = true;
        for (const auto& [name, amount] : _settings->buffs) BuffManager::GainBuff(name, amount);
    }
    _currentFill = 0.0f;
    const auto alive = _alive;
    auto& bus = *ObserverService::instance;
    const std::uint64_t hitsBefore = _hitCount;
    bus.Notify(_activatedChannel, hasDuration);
    // A skill view that strikes on its own can already have won the stage and ended the run.
    // A view that announced the hit while it showed the firing has struck for this firing: the
    // skill's own hit would deal the damage a second time.
    if (*alive && _hitCount == hitsBefore) bus.Notify(_hitChannel);
    Meta::Objective::ObjectiveReport::ReportSpellCast();
}

void IngameSkill::DurationExpired() {
    _currentFill = 0.0f;
    _isActive = false;
    for (const auto& [name, amount] : _settings->buffs) BuffManager::LoseBuff(name, amount);
    ObserverService::instance->Notify(_deactivatedChannel);
}

void IngameSkill::OnSkillHit() {
    if (_disposed) return;
    ++_hitCount;
    PortalManager::instance->DealDamage(GameManager::GetTotalPower() * _settings->powerMultiplier,
                                        Enums::DamageType::Skill, true, false);
}

}  // namespace Mirefold::Kavo2::Gameplay
