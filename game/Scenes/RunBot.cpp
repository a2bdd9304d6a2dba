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
#include "UI/Popups/PausePopup.h"
#include "UI/Popups/TutorialPopup.h"
#include "engine/Core/Time.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"

#include <algorithm>
#include <fstream>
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
    if (!taps || IsResting()) return;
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
    // Nobody taps the street under the pause popup.
    if (hud->pausePopup && hud->pausePopup->GetIsOpen()) return true;
    if (hud->endGamePopup && hud->endGamePopup->GetIsOpen()) {
        if (!tapLogFile.empty()) return true;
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
        if (lesson->IsFading()) {
            _lessonReadyFrame = -1;
            return true;
        }
        // Noting its taps for a script, the bot reads the lesson a moment, as a player would.
        if (_lessonReadyFrame < 0) _lessonReadyFrame = Engine::Time::GetFrameCount();
        if (!tapLogFile.empty() && Engine::Time::GetFrameCount() - _lessonReadyFrame < LessonReadingFrames)
            return true;
        const std::string button = std::string("GameplayCanvas/Popups/TutorialPopup/Content/") +
                                   (side > 0 ? "RightButton" : "LeftButton");
        if (_lastTapFrame < Engine::Time::GetFrameCount() - 1 && TapElement(button)) {
            _lastTapFrame = Engine::Time::GetFrameCount();
            ++_taps;
            NoteTap("\"click\": \"" + button + "\"");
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
    NoteTap(side > 0 ? "\"tapViewport\": [0.75, 0.5]" : "\"tapViewport\": [0.25, 0.5]");
}

bool RunBot::IsResting() const {
    const int frame = Engine::Time::GetFrameCount();
    return std::any_of(rest.begin(), rest.end(),
                       [frame](const auto& range) { return frame >= range.first && frame <= range.second; });
}

void RunBot::NoteTap(const std::string& action) const {
    if (tapLogFile.empty()) return;
    // Queued taps are seen the next frame.
    std::ofstream(tapLogFile, std::ios::app)
        << "{\"frame\": " << Engine::Time::GetFrameCount() + 1 << ", " << action << "}\n";
}

void RunBot::OnTutorialPopup(Gameplay::Enemy* enemy, Enums::TutorialType) {
    _lesson = Engine::Handle<Gameplay::Enemy>(enemy);
}

void RunBot::OnRevivePopup() {
    // The offer repeats every frame while it waits; it is answered once.
    if (_answeredRevive || !tapLogFile.empty()) return;
    _answeredRevive = true;
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRevive, revives);
}

}  // namespace Mirefold::Kavo2::Scenes
