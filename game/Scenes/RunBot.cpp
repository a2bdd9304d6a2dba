#include "Scenes/RunBot.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/EnemyState.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Popups/EndGamePopup.h"
#include "UI/Popups/TutorialPopup.h"
#include "engine/Core/Time.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"

#include <string>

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
    // Popups are answered by taps: a replay's bot leaves them to the recorded input.
    if (taps && AnswerPopups()) return;
    if (!game || !lanes || !game->IsGameStarted() || !game->player) return;
    _answeredRevive = _answeredRevive && game->player->GetCurrentState() == Gameplay::PlayerState::Dying;
    if (!taps) return;
    if (game->player->GetCurrentState() != Gameplay::PlayerState::Idle) return;
    // A tap is read in the frame after it is made: one at a time, and none while the last waits.
    if (_lastTapFrame >= Engine::Time::GetFrameCount() - 1) return;
    if (const Gameplay::Enemy* lesson = _lesson.Get()) {
        // The lesson's popup takes the strike on its button; without it, a tap does.
        if (lesson->IsHitMarked() && !UI::Gameplay::GameplayUIManager::instance) Tap(lesson->GetSide());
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

bool RunBot::TapElement(const std::string& path) {
    auto* system = Engine::UI::UISystem::Find();
    if (!system) return false;
    system->Refresh();
    Engine::UI::RectTransform* element = Engine::UI::FindElement(*system, path).element;
    Engine::Vector2 point;
    if (!element || !Engine::UI::CheckClickable(*system, *element, point).empty()) return false;
    // Seen the next frame, as the bot's taps on the street are.
    Engine::InputSystem::Get().QueueTap(point);
    return true;
}

bool RunBot::AnswerPopups() {
    auto* hud = UI::Gameplay::GameplayUIManager::instance.Get();
    if (!hud) return false;
    if (hud->endGamePopup && hud->endGamePopup->GetIsOpen()) {
        // Claims once the rewards can be tapped (a failed trial only continues).
        if (_lastTapFrame >= Engine::Time::GetFrameCount() - 1) return true;
        const std::string popup = "GameplayCanvas/Popups/EndGamePopup/Content/Details/";
        if (TapElement(popup + "Claim") || TapElement(popup + "Continue"))
            _lastTapFrame = Engine::Time::GetFrameCount();
        return true;
    }
    const UI::Gameplay::TutorialPopup* lesson = hud->tutorialPopup;
    if (lesson && lesson->GetIsOpen() && lesson->GetEnemy()) {
        const int side = lesson->GetEnemy()->GetSide();
        if (lesson->IsFading()) return true;
        if (_lastTapFrame < Engine::Time::GetFrameCount() - 1 &&
            TapElement(std::string("GameplayCanvas/Popups/TutorialPopup/Content/") +
                       (side > 0 ? "RightButton" : "LeftButton"))) {
            _lastTapFrame = Engine::Time::GetFrameCount();
            ++_taps;
        }
        return true;
    }
    return false;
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
