/*
 * Drives a `ParticleSystem` from a scene object: the animation step moves the emitter to the
 * object and advances time, and the render pass submits the living particles. `Play` and `Emit`
 * also update the position first, so particles made before the next step start at the object's
 * current place.
 */
#include "engine/Scene/ParticleSystemComponent.h"

#include "engine/Core/Transform.h"

namespace Mirefold::Engine {

// `_seed` is declared before `_simulation`, so it is already set when the simulation is built from
// it; swapping the declarations would break that.
ParticleSystemComponent::ParticleSystemComponent(ParticleSettings settings, std::uint64_t seed)
    : _seed(seed != 0 ? seed : AnimationSystem::NextSeed()), _simulation(std::move(settings), _seed) {
    AnimationSystem::Register(*this, *this, AnimationPhase::Effects);
    HookStopped();
}

ParticleSystemComponent::~ParticleSystemComponent() {
    AnimationSystem::Unregister(*this);
}

void ParticleSystemComponent::HookStopped() {
    _simulation.SetStoppedCallback([this] {
        // A copy: the handler may replace itself.
        if (auto handler = onStopped) handler();
    });
}

void ParticleSystemComponent::SetSettings(ParticleSettings settings) {
    // The stopped callback goes with the old simulation and must be hooked again. The seed is
    // reused.
    _simulation = ParticleSystem(std::move(settings), _seed);
    HookStopped();
}

void ParticleSystemComponent::FollowTransform() {
    if (GetSceneObject()) _simulation.SetPosition(GetTransform().GetPosition());
}

void ParticleSystemComponent::Play() {
    FollowTransform();
    _simulation.Play();
}

void ParticleSystemComponent::Stop(bool clear) {
    _simulation.Stop(clear);
}

void ParticleSystemComponent::Emit(int count) {
    FollowTransform();
    _simulation.Emit(count);
}

void ParticleSystemComponent::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystemComponent::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    if (!_simulation.IsAlive()) return;
    FollowTransform();
    _simulation.Step(useUnscaledTime ? unscaledDeltaTime : deltaTime);
}

void ParticleSystemComponent::Submit(DrawList& list, RenderSystem&) {
    if (_simulation.GetParticleCount() > 0) _simulation.Submit(list, GetDrawKey());
}

}  // namespace Mirefold::Engine
