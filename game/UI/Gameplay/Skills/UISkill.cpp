/*
 * Binds one skill view to the observer channels of its id and keeps its counter, frame and glow in
 * step with them. Initialize must run first, since it stores the id and makes the subscriptions.
 * The handlers then react until the run ends or the view is disabled or destroyed, which drops the
 * subscriptions together.
 */
#include "UI/Gameplay/Skills/UISkill.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/RewardItem.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {
constexpr float GlowSeconds = 0.5f;
}

void UISkill::Initialize(const std::string& id) {
    ID = id;
    if (icon) icon->SetSprite(RewardItem::LoadPicture("Skill/" + id));
    if (activatedGo) activatedGo->SetActive(false);
    // Drops earlier subscriptions, so a second Initialize neither listens twice nor keeps
    // following the previous id.
    _skillSubscriptions.Clear();
    auto& bus = *ObserverService::instance;
    _skillSubscriptions +=
        bus.Subscribe<&UISkill::OnSkillFillChanged>(ObserverEvent::Gameplay::OnSkillFillChangedFor(id), this);
    // Bound through a pointer to a virtual method, so a derived view's override is what runs.
    _skillSubscriptions +=
        bus.Subscribe<&UISkill::OnSkillActivated>(ObserverEvent::Gameplay::OnSkillActivatedFor(id), this);
    _skillSubscriptions +=
        bus.Subscribe<&UISkill::OnSkillDeactivated>(ObserverEvent::Gameplay::OnSkillDeactivatedFor(id), this);
    _skillSubscriptions +=
        bus.Subscribe<&UISkill::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
}

void UISkill::OnSkillFillChanged(int remaining) {
    if (counterTmp) counterTmp->SetText(Utilities::Language::Format("{0}", remaining));
}

void UISkill::OnSkillActivated(bool hasDuration) {
    if (activatedGo) activatedGo->SetActive(hasDuration);
    if (hasDuration || !glow) return;
    // A second activation during the half-second flash restarts it rather than running two
    // sequences on one glow.
    _glowSequence.Kill();
    _glowSequence = Utilities::Tweens::GlowAndFadeImage(*glow, GlowSeconds);
    _glowSequence.SetLink(Engine::Handle<UISkill>(this));
}

void UISkill::OnSkillDeactivated() {
    if (activatedGo) activatedGo->SetActive(false);
}

void UISkill::OnGameStateChanged(Enums::GameState state) {
    if (state != Enums::GameState::GameOver) return;
    // Listening ends before the destroy request, so no later skill event reaches a view on its way
    // out.
    _skillSubscriptions.Clear();
    Engine::Destroy(GetSceneObject());
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnSkillUIDestroyed);
}

void UISkill::OnDisable() {
    _skillSubscriptions.Clear();
}

void UISkill::OnDestroy() {
    _skillSubscriptions.Clear();
    _glowSequence.Kill();
}

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
