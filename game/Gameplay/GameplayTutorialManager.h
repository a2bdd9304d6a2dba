#pragma once

#include "Extensions/Singleton.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/TutorialType.h"
#include "engine/Core/Connection.h"
#include "engine/Core/Handle.h"

#include <optional>

namespace Mirefold::Kavo2::Meta::Savables {
class TutorialData;
}

namespace Mirefold::Kavo2::Gameplay {

class Enemy;

/// Teaches the right tap the first time the player meets each kind of enemy (plain: `Initial`,
/// jumper: `Jumper`, tank: `Tank`): freezes the street and the input, asks the HUD for the
/// tutorial popup, and releases everything when the popup reports the lesson done. Which lessons
/// are done is saved (`TutorialData`); without a loaded save nothing is taught. Lessons start from
/// hit marks during a started run only, so the menu's demonstration never stops for one.
class GameplayTutorialManager final : public Extensions::Singleton<GameplayTutorialManager> {
public:
    /// Whether `enemy`, a first enemy about to start its blow, should wait for a lesson instead.
    /// False while a lesson runs.
    bool CheckTutorial(const Enemy& enemy) const;
    /// The popup's lesson is done: saves it, releases the two input blocks the lesson took and
    /// closes the popup. Does nothing when no lesson runs, so a block is never released twice.
    void CompleteTutorial();

    bool IsTutorialActive() const { return _tutorialActive; }
    /// The type of the running or last lesson.
    Enums::TutorialType GetTutorialType() const { return _type; }
    /// The enemy of the running or last lesson, or null once it is gone.
    Enemy* GetEnemy() const { return _enemy.Get(); }
    /// Whether hit marks are being listened to (a started run with a lesson left).
    bool IsListeningToMarks() const { return static_cast<bool>(_marks); }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The lesson `enemy` should start, if any, in the order plain, jumper, tank.
    static std::optional<Enums::TutorialType> FindTutorial(const Meta::Savables::TutorialData& data,
                                                           const Enemy& enemy);
    void OnGameStateChanged(Enums::GameState state);
    void OnHitMarked(Enemy* enemy);
    void StartTutorial();
    void ListenToMarks(bool listen);

    Engine::Handle<Enemy> _enemy;
    bool _tutorialActive = false;
    Enums::TutorialType _type = Enums::TutorialType::Initial;
    // The marks are heard during a started run only, while a lesson is still to come.
    Engine::ScopedConnection _marks;
};

}  // namespace Mirefold::Kavo2::Gameplay
