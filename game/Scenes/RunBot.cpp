#include "Scenes/RunBot.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/EnemyState.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Time.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void RunBot::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&RunBot::OnRevivePopup>(ObserverEvent::Gameplay::OnRevivePopup, this);
    subscriptions += bus.Subscribe<&RunBot::OnTutorialPopup>(ObserverEvent::Gameplay::OnTutorialPopup, this);
    subscriptions +=
        bus.Subscribe<&RunBot::OnTutorialPopupClose>(ObserverEvent::Gameplay::OnTutorialPopupClose, this);
}

void RunBot::Update() {
    auto* game = Gameplay::GameManager::instance.Get();
    auto* lanes = Gameplay::EnemyManager::instance.Get();
    if (!game || !lanes || !game->IsGameStarted() || !game->player) return;
    _answeredRevive = _answeredRevive && game->player->GetCurrentState() == Gameplay::PlayerState::Dying;
    if (!taps) return;
    if (game->player->GetCurrentState() != Gameplay::PlayerState::Idle) return;
    // A tap is read in the frame after it is made: one at a time, and none while the last waits.
    if (_lastTapFrame >= Engine::Time::GetFrameCount() - 1) return;
    if (const Gameplay::Enemy* lesson = _lesson.Get()) {
        if (lesson->IsHitMarked()) Tap(lesson->GetSide());
        return;
    }
    for (const int side : {1, -1}) {
        const Gameplay::Enemy* head = lanes->GetFirstEnemy(side);
        if (!head || !head->IsHitMarked()) continue;
        // A dodge or a jump is under way: the enemy is somewhere else by the time the tap lands.
        const auto state = head->GetCurrentState();
        if (state == Gameplay::EnemyState::Dodging || state == Gameplay::EnemyState::JumpingBehind) continue;
        // Never turn the back on a boss.
        if (lanes->IsEnemyBoss(-side)) continue;
        Tap(side);
        return;
    }
}

void RunBot::Tap(int side) {
    const auto& render = Engine::RenderSystem::Get();
    const float width = static_cast<float>(render.GetScreenWidth());
    const float height = static_cast<float>(render.GetScreenHeight());
    Engine::InputSystem::Get().QueueTap({side > 0 ? width * 0.75f : width * 0.25f, height * 0.5f});
    _lastTapFrame = Engine::Time::GetFrameCount();
    ++_taps;
}

void RunBot::OnTutorialPopup(Gameplay::Enemy* enemy, Enums::TutorialType) {
    _lesson = Engine::Handle<Gameplay::Enemy>(enemy);
}

void RunBot::OnRevivePopup() {
    // The offer repeats every frame while it waits; it is answered once.
    if (_answeredRevive) return;
    _answeredRevive = true;
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRevive, revives);
}

}  // namespace Mirefold::Kavo2::Scenes
