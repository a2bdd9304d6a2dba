/*
 * Extends the base view's activation with a hit notification on the channel built from this view's
 * ID, sent once the frame or glow has been updated.
 */
#include "UI/Gameplay/Skills/DirectUISkill.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

void DirectUISkill::OnSkillActivated(bool hasDuration) {
    UISkill::OnSkillActivated(hasDuration);
    using ObserverSystem::ObserverEvent;
    ObserverSystem::ObserverService::instance->Notify(ObserverEvent::Gameplay::OnSkillHitFor(ID));
}

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
