#pragma once

#include "engine/Render/ParticleSystem.h"
#include "engine/Scene/AnimationSystem.h"
#include "engine/Scene/RendererComponent.h"

#include <cstdint>
#include <functional>

namespace Mirefold::Engine {

/// A particle effect on a scene object: it emits from the object's world position (living
/// particles move on in the world), steps at the animation stage while active and enabled (scaled
/// time, or unscaled with `useUnscaledTime`) and draws its particles. Seeded by creation order, so
/// the same scene gives the same particles without touching the gameplay generator.
class ParticleSystemComponent : public RendererComponent, public Animated {
public:
    bool useUnscaledTime = false;
    /// Plays each time the component becomes enabled on an active object.
    bool playOnEnable = false;
    /// Runs once each time the effect has stopped and its last particle is gone. It may destroy,
    /// deactivate or replay the effect.
    std::function<void()> onStopped;

    /// An effect of `settings`; a `seed` of 0 takes the next seed of the context.
    explicit ParticleSystemComponent(ParticleSettings settings = {}, std::uint64_t seed = 0);
    ~ParticleSystemComponent() override;

    /// Replaces what the effect emits; it stops and loses its particles.
    void SetSettings(ParticleSettings settings);
    const ParticleSettings& GetSettings() const { return _simulation.GetSettings(); }

    /// Starts (or restarts) emitting from the object's position.
    void Play();
    /// Stops emitting; `clear` removes the particles at once (the stopped notice follows then).
    void Stop(bool clear = false);
    void Clear() { Stop(true); }
    void Emit(int count);

    /// Emitting.
    bool IsPlaying() const { return _simulation.IsEmitting(); }
    /// Emitting or with particles left.
    bool IsAlive() const { return _simulation.IsAlive(); }
    int GetParticleCount() const { return _simulation.GetParticleCount(); }
    const ParticleSystem& GetSimulation() const { return _simulation; }

    void OnEnable() override;
    void StepAnimation(float deltaTime, float unscaledDeltaTime) override;
    void Submit(DrawList& list, RenderSystem& system) override;

private:
    void FollowTransform();
    void HookStopped();

    std::uint64_t _seed;
    ParticleSystem _simulation;
};

}  // namespace Mirefold::Engine
