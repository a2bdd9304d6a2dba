/*
 * Returns a particle effect to its pool when it stops or is switched off early. Both paths end in
 * OnParticleSystemStopped, where _enabled lets one return through per use, while _use ties a
 * delayed return to the enabling it belongs to.
 */
#include "Gameplay/PSCallback.h"

#include "Meta/Savables/SettingsData.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Engine.h"
#include "engine/Scene/ParticleSystemComponent.h"

namespace Mirefold::Kavo2::Gameplay {

using Engine::ParticleSystemComponent;
using Utilities::PoolManager;

void PSCallback::Awake() {
    if (!ps) ps = GetComponent<ParticleSystemComponent>();
    _ps = Engine::Handle<ParticleSystemComponent>(ps);
    if (!ps) return;
    // The closure holds a weak handle, not `this`, so a stop reported after this component is gone
    // does nothing.
    Engine::Handle<Component> self = GetHandle();
    ps->onStopped = [self] {
        if (auto* callback = dynamic_cast<PSCallback*>(self.Get())) callback->OnParticleSystemStopped();
    };
}

void PSCallback::OnEnable() {
    _enabled = true;
    // A glowing burst is a flash: toned down while the player asks for fewer.
    if (ps && ps->GetSettings().blend == Engine::BlendMode::Additive) {
        Engine::ParticleSettings settings = ps->GetSettings();
        const float alpha = Meta::Savables::SettingsData::CapCurrentFlash(1.0f);
        if (_flashAlpha != alpha) {
            // The old share is divided out first: a designed alpha of 0.8 at share 0.5 is stored
            // as 0.4, and going back to 1.0 gives 0.4 / 0.5 * 1.0 = 0.8.
            settings.startColor.a = settings.startColor.a / _flashAlpha * alpha;
            _flashAlpha = alpha;
            const bool playing = ps->IsPlaying();
            ps->SetSettings(std::move(settings));
            if (playing) ps->Play();
        }
    }
    ++_use;
}

void PSCallback::OnDisable() {
    if (!_enabled || Engine::IsGoneOrGoing(this)) return;
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (!engine) return;
    // Switched off before the effect ended: it would never report stopping, so it goes back next
    // frame instead (the frame lets whatever switched it off finish with it first).
    engine->StartCoroutine([](Engine::Handle<Component> handle, std::uint32_t use) -> Engine::Coroutine {
        // The handle and the count are parameters because the coroutine frame copies those;
        // captures would die with the temporary lambda during this wait.
        co_await Engine::NextFrame{};
        auto* callback = dynamic_cast<PSCallback*>(handle.Get());
        // Switched off in use 3 and on again, _use is 4, so the pending return with 3 gives up.
        if (!callback || callback->_use != use || !callback->_ps) co_return;
        callback->OnParticleSystemStopped();
    }(GetHandle(), _use));
}

void PSCallback::OnDestroy() {
    if (ParticleSystemComponent* effect = _ps.Get()) effect->onStopped = nullptr;
}

void PSCallback::OnParticleSystemStopped() {
    if (!_enabled) return;
    // Cleared before the release, so an OnDisable that the release sets off schedules no second
    // return.
    _enabled = false;
    PoolManager* pools = PoolManager::instance.Get();
    ParticleSystemComponent* effect = _ps.Get();
    if (!pools || !effect) return;
    if (auto* pool = pools->FindPool(effect); pool && pool->IsHandedOut(effect)) {
        pools->Release(effect);
        return;
    }
    pools->Release(effect->GetSceneObject());
}

}  // namespace Mirefold::Kavo2::Gameplay
