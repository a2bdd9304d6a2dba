#pragma once

#include "Structs/Enums/DamageType.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Component.h"

namespace Mirefold::Engine {
class SpriteRenderer;
}

namespace Mirefold::Kavo2::Gameplay {

/// The portal as it stands behind the street: it opens when a run starts, shudders at every hit,
/// flares when its stagger gauge bursts, shrinks with its hit points and collapses when destroyed.
/// A view only: `PortalManager` keeps the numbers.
class PortalVisual final : public Engine::Component {
public:
    /// Scene data: the portal's picture.
    Engine::SpriteRenderer* sprite = nullptr;
    /// Scale of the open portal at full hit points; it shrinks to `minScale` of it as they fall.
    float fullScale = 1.0f;
    float minScale = 0.55f;

    float GetOpenness() const { return _openness; }

    void OnEnable() override;
    void Update() override;

private:
    void OnGameStateChanged(Enums::GameState state);
    void OnHpChanged(double current, double maximum);
    void OnDealDamage(double amount, Enums::DamageType type, bool crit, bool showFloatingText);
    void OnStaggered();
    void OnDestroyed();

    float _hpRatio = 1.0f;
    float _target = 0.0f;
    float _openness = 0.0f;
    float _pulse = 0.0f;
    float _flare = 0.0f;
    float _spin = 0.0f;
};

}  // namespace Mirefold::Kavo2::Gameplay
