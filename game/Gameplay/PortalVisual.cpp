/*
 * Turns events from the observer bus into the scale and tint of one sprite. The handlers store
 * goals and levels: how open the portal should be, how strong the last hit and flare were, what
 * share of hit points is left. Update then eases those values each frame and writes the sprite, so
 * handlers never touch it. Easing runs on unscaled time and goes on while game time is slowed.
 */
#include "Gameplay/PortalVisual.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

/// Moves `value` towards `target` by at most `rate` × `delta`.
float Approach(float value, float target, float rate, float delta) {
    const float step = rate * delta;
    // The cap stops overshoot: 0.98 with a step of 0.03 lands on 1.0, not 1.01, so values come to
    // rest exactly on their target.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void PortalVisual::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&PortalVisual::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions +=
        bus.Subscribe<&PortalVisual::OnHpChanged>(ObserverEvent::Gameplay::OnPortalHpChanged, this);
    subscriptions += bus.Subscribe<&PortalVisual::OnDealDamage>(ObserverEvent::Gameplay::OnDealDamage, this);
    subscriptions +=
        bus.Subscribe<&PortalVisual::OnStaggered>(ObserverEvent::Gameplay::OnPortalStaggered, this);
    subscriptions +=
        bus.Subscribe<&PortalVisual::OnDestroyed>(ObserverEvent::Gameplay::OnPortalDestroyed, this);
}

void PortalVisual::OnGameStateChanged(Enums::GameState state) {
    if (state == Enums::GameState::Started) {
        _hpRatio = 1.0f;
        _target = 1.0f;
    } else if (state != Enums::GameState::GameOver) {
        // GameOver leaves the target alone: an open portal stays open, and one that OnDestroyed is
        // closing goes on closing.
        _target = 0.0f;
    }
}

void PortalVisual::OnHpChanged(double current, double maximum) {
    _hpRatio = maximum > 0.0 ? static_cast<float>(std::clamp(current / maximum, 0.0, 1.0)) : 0.0f;
}

void PortalVisual::OnDealDamage(double, Enums::DamageType type, bool crit, bool) {
    // The maximum keeps a weak hit from cutting short a stronger pulse still fading.
    _pulse = std::max(_pulse, type == Enums::DamageType::Skill || crit ? 1.0f : 0.6f);
}

void PortalVisual::OnStaggered() {
    _flare = 1.0f;
}

void PortalVisual::OnDestroyed() {
    _target = 0.0f;
    _flare = 1.0f;
}

void PortalVisual::Update() {
    const float delta = Engine::Time::GetUnscaledDeltaTime();
    // Opening fully takes about 0.67 s, closing 1.25 s.
    _openness = Approach(_openness, _target, _target > _openness ? 1.5f : 0.8f, delta);
    _pulse = Approach(_pulse, 0.0f, 4.0f, delta);
    _flare = Approach(_flare, 0.0f, 1.5f, delta);
    _spin += delta;
    if (!sprite) return;

    const bool visible = _openness > 0.001f;
    sprite->SetEnabled(visible);
    if (!visible) return;
    // With minScale 0.55 and half the hit points left this gives 0.55 + 0.45 × 0.5 = 0.775 of
    // fullScale.
    const float size = fullScale * (minScale + (1.0f - minScale) * _hpRatio);
    const float wobble = 1.0f + 0.03f * std::sin(_spin * 2.3f) + 0.08f * _pulse;
    const float open = _openness * _openness * (3.0f - 2.0f * _openness);
    // Height starts from zero but width from a fifth, so the portal opens out of a flat line.
    GetTransform().SetLocalScale({size * wobble * (0.2f + 0.8f * open), size * wobble * open, 1.0f});
    const float glow = 0.75f + 0.25f * _flare;
    sprite->SetColor({glow + 0.25f * _flare, glow, glow, std::min(1.0f, 0.35f + open)});
}

}  // namespace Mirefold::Kavo2::Gameplay
