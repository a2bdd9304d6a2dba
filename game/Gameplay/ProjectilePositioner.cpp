/*
 * Keeps an object on a target's position through a weak handle that is looked up anew on each use.
 * StartUpdating moves it at once, then LateUpdate repeats the step until StopUpdating or a lost
 * target clears the flag.
 */
#include "Gameplay/ProjectilePositioner.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Gameplay {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void ProjectilePositioner::StartUpdating(Engine::Transform& target) {
    _targetTransform = target.GetSceneObject().GetHandle();
    _updating = true;
    Follow();
}

void ProjectilePositioner::StopUpdating() {
    _updating = false;
}

void ProjectilePositioner::OnEnable() {
    if (auto* bus = ObserverService::instance.Get()) {
        GetSubscriptions() += bus->Subscribe<&ProjectilePositioner::StopUpdating>(
            ObserverEvent::Gameplay::OnSkillUIDestroyed, this);
    }
}

void ProjectilePositioner::LateUpdate() {
    if (_updating) Follow();
}

void ProjectilePositioner::Follow() {
    Engine::SceneObject* target = _targetTransform.Get();
    // An object marked for destruction can still be reached through its handle, so it is counted
    // as gone here too.
    if (!target || target->IsMarkedForDestroy()) {
        // The view went without telling: keep the last place rather than chase nothing.
        _updating = false;
        return;
    }
    GetTransform().SetPosition(target->GetTransform().GetPosition());
}

}  // namespace Mirefold::Kavo2::Gameplay
