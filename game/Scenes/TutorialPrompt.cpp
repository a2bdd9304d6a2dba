/*
 * Conducts a lesson about a single enemy, from the popup event that names the enemy to the strike
 * that kills it. The opening event stores the enemy and the kind of lesson; from then on each
 * update rewrites the instruction and lets one matching strike through as an "Input" event. The
 * lesson ends either by the close event or when the update finds the enemy gone or no longer
 * marked.
 */
#include "Scenes/TutorialPrompt.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/GameplayTutorialManager.h"
#include "Gameplay/Managers/InputManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void TutorialPrompt::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&TutorialPrompt::OnTutorialPopup>(ObserverEvent::Gameplay::OnTutorialPopup, this);
    subscriptions += bus.Subscribe<&TutorialPrompt::OnTutorialPopupClose>(
        ObserverEvent::Gameplay::OnTutorialPopupClose, this);
}

void TutorialPrompt::OnTutorialPopup(Gameplay::Enemy* enemy, Enums::TutorialType type) {
    _enemy = Engine::Handle<Gameplay::Enemy>(enemy);
    _type = type;
    // A popup without an enemy leaves the prompt inactive, so the update never reports such a
    // lesson as completed.
    _active = enemy != nullptr;
    if (enemy) enemy->ToggleHitMarkArrow(true);
}

void TutorialPrompt::OnTutorialPopupClose() {
    if (auto* enemy = _enemy.Get()) enemy->ToggleHitMarkArrow(false);
    _active = false;
    _text.clear();
}

void TutorialPrompt::Update() {
    if (!_active) return;
    Gameplay::Enemy* enemy = _enemy.Get();
    // The lesson's enemy died of the strike (a pooled enemy forgets its lesson when it is reset).
    if (!enemy || !enemy->IsTutorial()) {
        // The prompt goes idle before the manager is told, so whatever that call sets off finds no
        // lesson still running here.
        _active = false;
        _text.clear();
        Gameplay::GameplayTutorialManager::instance->CompleteTutorial();
        return;
    }
    // The side is read anew each frame, so the text and the accepted tap follow an enemy that
    // changes sides.
    const int side = enemy->GetSide();
    const char* where = side > 0 ? "RIGHT" : "LEFT";
    switch (_type) {
        case Enums::TutorialType::Initial:
            _text = std::string("Tap ") + where + " to strike the enemy";
            break;
        case Enums::TutorialType::Jumper:
            _text = std::string("This one jumps over you - tap ") + where;
            break;
        case Enums::TutorialType::Tank:
            _text = std::string("This one steps back - tap ") + where + " again";
            break;
    }
    // A tap on the wrong side, or before the enemy waits for the player, is dropped and not
    // remembered for later.
    const bool canStrike = enemy->GetCurrentState() == Gameplay::EnemyState::WaitingPlayer;
    if (canStrike && Gameplay::InputManager::ReadStrikeSide() == side) {
        ObserverService::instance->Notify(ObserverEvent::Input, side);
    }
}

}  // namespace Mirefold::Kavo2::Scenes
