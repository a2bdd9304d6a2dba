/*
 * Hooks the neighbouring particle effect's stopped notice and turns it into a release to the pool
 * that handed the effect out.
 */
#include "Utility/PooledParticleSystem.h"

#include "Utility/PoolManager.h"
#include "engine/Scene/ParticleSystemComponent.h"

namespace Mirefold::Utilities {

void PooledParticleSystem::Awake() {
    auto* particles = GetComponent<Engine::ParticleSystemComponent>();
    if (!particles) return;
    // The callback holds a handle, not `this`, so a notice arriving after this component is gone
    // does nothing.
    Engine::Handle<Component> self = GetHandle();
    particles->onStopped = [self] {
        if (auto* pooled = dynamic_cast<PooledParticleSystem*>(self.Get())) pooled->OnParticleSystemStopped();
    };
}

void PooledParticleSystem::OnDestroy() {
    if (auto* particles = GetComponent<Engine::ParticleSystemComponent>()) particles->onStopped = nullptr;
}

void PooledParticleSystem::OnParticleSystemStopped() {
    PoolManager* pools = PoolManager::instance.Get();
    Engine::SceneObject* object = GetSceneObject();
    if (!pools || !object) return;
    // A pool with a matching name is not enough; the object must be out of it, otherwise the
    // component's pool is tried.
    if (pools->FindPool(object) && pools->FindPool(object)->IsHandedOut(object)) {
        pools->Release(object);
        return;
    }
    pools->Release(GetComponent<Engine::ParticleSystemComponent>());
}

}  // namespace Mirefold::Utilities
