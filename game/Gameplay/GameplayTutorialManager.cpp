/*
 * Runs one-time enemy lessons off hit marks. Entering the started state subscribes to the marks if
 * the save still has an enemy lesson open; a mark whose enemy fits an open lesson stores enemy and
 * type, blocks input and requests the popup. Completing the lesson saves its type and lifts the
 * blocks. `_tutorialActive` ties the two ends together: while set it turns new marks away, and
 * while clear it makes a completion do nothing.
 */
#include "Gameplay/GameplayTutorialManager.h"

#include "Gameplay/Enemy.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"

namespace Mirefold::Kavo2::Gameplay {

using Enums::TutorialType;
using Meta::Savables::TutorialData;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {
TutorialData* GetTutorialData() {
    return Meta::SaveLoadManager::GetSavable<TutorialData>();
}
}  // namespace

// Yields the first open lesson that fits. With only `Jumper` completed, a plain enemy gives
// `Initial`, a jumper gives nullopt and a tank gives `Tank`.
std::optional<TutorialType> GameplayTutorialManager::FindTutorial(const TutorialData& data,
                                                                  const Enemy& enemy) {
    // A plain enemy has no reaction and a special one a single next reaction: at most one holds.
    if (!data.IsCompleted(TutorialType::Initial) && !enemy.IsSpecial()) return TutorialType::Initial;
    if (!data.IsCompleted(TutorialType::Jumper) && enemy.IsJumper()) return TutorialType::Jumper;
    if (!data.IsCompleted(TutorialType::Tank) && enemy.IsTank()) return TutorialType::Tank;
    return std::nullopt;
}

bool GameplayTutorialManager::CheckTutorial(const Enemy& enemy) const {
    if (_tutorialActive) return false;
    const TutorialData* data = GetTutorialData();
    return data && FindTutorial(*data, enemy).has_value();
}

void GameplayTutorialManager::CompleteTutorial() {
    if (!_tutorialActive) return;
    if (TutorialData* data = GetTutorialData()) data->CompleteTutorial(_type);
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::ToggleGameplayInputBlock, false);
    bus.Notify(ObserverEvent::ToggleInputBlock, false);
    bus.Notify(ObserverEvent::Gameplay::OnTutorialPopupClose);
    // Cleared last, so a hit mark raised by a listener of the notifications above is still
    // ignored.
    _tutorialActive = false;
}

void GameplayTutorialManager::OnEnable() {
    GetSubscriptions() += ObserverService::instance->Subscribe<&GameplayTutorialManager::OnGameStateChanged>(
        ObserverEvent::Gameplay::OnGameStateChanged, this);
}

void GameplayTutorialManager::OnDisable() {
    _marks.Reset();
}

void GameplayTutorialManager::OnGameStateChanged(Enums::GameState state) {
    if (state != Enums::GameState::Started) {
        ListenToMarks(false);
        return;
    }
    const TutorialData* data = GetTutorialData();
    // Tested on entering the state only: marks heard after the last lesson is done find no type in
    // `FindTutorial` and have no effect.
    if (data && data->HasEnemyTutorial()) ListenToMarks(true);
}

void GameplayTutorialManager::ListenToMarks(bool listen) {
    if (listen == IsListeningToMarks()) return;
    if (!listen) {
        _marks.Reset();
        return;
    }
    _marks = ObserverService::instance->Subscribe<&GameplayTutorialManager::OnHitMarked>(
        ObserverEvent::Gameplay::OnHitMarked, this);
}

void GameplayTutorialManager::OnHitMarked(Enemy* enemy) {
    if (_tutorialActive || !enemy) return;
    _enemy = Engine::Handle<Enemy>(enemy);
    const TutorialData* data = GetTutorialData();
    if (!data) return;
    if (const auto type = FindTutorial(*data, *enemy)) {
        _type = *type;
        StartTutorial();
    }
}

void GameplayTutorialManager::StartTutorial() {
    Enemy* enemy = _enemy.Get();
    enemy->SetTutorial(true);
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::ToggleGameplayInputBlock, true);
    bus.Notify(ObserverEvent::ToggleInputBlock, true);
    bus.Notify(ObserverEvent::Gameplay::OnTutorialStarted);
    // Must precede the popup request: a listener that finished the lesson at once would otherwise
    // find no lesson running, and the input would stay blocked.
    _tutorialActive = true;
    bus.Notify(ObserverEvent::Gameplay::OnTutorialPopup, enemy, _type);
}

}  // namespace Mirefold::Kavo2::Gameplay
