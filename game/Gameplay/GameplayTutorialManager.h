#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/TutorialType.h"
#include "engine/Core/Handle.h"

namespace Mirefold::Kavo2::Gameplay {

class Enemy;

/// Teaches the right tap the first time the player meets each kind of enemy (plain, jumper, tank):
/// freezes the street and the input, asks the HUD for the tutorial popup, and releases everything
/// when the popup reports the lesson done. Which lessons are done is saved (`TutorialData`).
class GameplayTutorialManager final : public Extensions::Singleton<GameplayTutorialManager> {
public:
    /// Whether `enemy`, a first enemy about to start its blow, should start a lesson instead.
    bool CheckTutorial(const Enemy& enemy) const;
    /// The popup's lesson is done: saves it and releases the two input blocks.
    void CompleteTutorial();

    bool IsTutorialActive() const { return _tutorialActive; }
    Enums::TutorialType GetTutorialType() const { return _type; }
    /// The enemy of the running or last lesson, or null once it is gone.
    Enemy* GetEnemy() const { return _enemy.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(Enums::GameState state);
    void OnHitMarked(Enemy* enemy);
    void StartTutorial();
    void ListenToMarks(bool listen);

    Engine::Handle<Enemy> _enemy;
    bool _tutorialActive = false;
    Enums::TutorialType _type = Enums::TutorialType::Initial;
    int _currentStep = 0;
    bool _listening = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
