/*
 * Turns a skill's activation into a throw across the HUD: after the base view has reacted, the HUD
 * flies the projectile and, on landing, a callback plays the burst and its sound.
 */
#include "UI/Gameplay/Skills/ProjectileUISkill.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Gameplay/GameplayUIManager.h"

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void ProjectileUISkill::OnSkillActivated(bool hasDuration) {
    UISkill::OnSkillActivated(hasDuration);
    GameplayUIManager* hud = GameplayUIManager::instance.Get();
    Engine::UI::RectTransform* view = GetRect();
    Engine::UI::RectTransform* target = hud ? hud->GetSkillHitTransform() : nullptr;
    if (!target || !view) return;
    // The callback captures copies and looks the HUD up again instead of using this view, because
    // the run's end can destroy the view while the projectile is still flying.
    const std::string burst = explosionEffectTemplate;
    const std::string id = ID;
    const bool flying = hud->FlyProjectile(
        projectileEffectTemplate, view->GetScreenPosition(), *target, ProjectileLingerSeconds, [burst, id] {
            GameplayUIManager* manager = GameplayUIManager::instance.Get();
            if (!manager || !manager->GetSkillHitTransform()) return;
            manager->PlayBurst(burst, *manager->GetSkillHitTransform());
            ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound, id + "Explosion");
        });
    // The throw is heard only when something flew.
    if (flying) ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound, ID);
}

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
