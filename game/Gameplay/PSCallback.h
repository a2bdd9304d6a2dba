#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

#include <cstdint>

namespace Mirefold::Engine {
class ParticleSystemComponent;
}

namespace Mirefold::Kavo2::Gameplay {

/// Gives a pooled particle effect back to the object pool (`Utilities::PoolManager`) exactly once
/// per use: when the effect has stopped and its last particle is gone, or, when its object is
/// switched off before that, one frame later. It returns the effect to the pool that handed it
/// out, whether that is the pool of particle effects or of plain scene objects; an effect no pool
/// handed out stays where it is.
class PSCallback final : public Engine::Component {
public:
    /// Scene data: the effect (on the same object as a rule; defaults to the one there).
    Engine::ParticleSystemComponent* ps = nullptr;

    /// The stopped notice of the effect (public so a test can drive it without particles).
    void OnParticleSystemStopped();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// `ps` held weakly, so that a stopped notice or a late return never reaches a deleted effect.
    Engine::Handle<Engine::ParticleSystemComponent> _ps;
    /// The effect is in use: set when enabled, cleared when it has gone back.
    bool _enabled = false;
    /// Counts enablings, so that a return pending from a switch-off is dropped when the effect is
    /// switched on again (and thus in use again) before that frame comes.
    std::uint32_t _use = 0;
    /// The share of its designed brightness a glowing burst shows (reduced flashes).
    float _flashAlpha = 1.0f;
};

}  // namespace Mirefold::Kavo2::Gameplay
