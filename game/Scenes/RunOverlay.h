#pragma once

#include "Gameplay/PlayerState.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Engine {
class TextLabel;
}

namespace Mirefold::Kavo2::Scenes {

class RunDirector;
class RevivePrompt;
class TutorialPrompt;

/// A plain text read-out of the run in the top-left corner of the screen, until the HUD takes
/// over: the portal's hit points, the stagger gauge, the hero's state and hit points, the skill's
/// charge, and below them what the prompts and the director have to say. Everything it shows comes
/// from the event bus.
class RunOverlay final : public Engine::Component {
public:
    /// Scene data.
    Engine::TextLabel* label = nullptr;
    const TutorialPrompt* tutorial = nullptr;
    const RevivePrompt* revive = nullptr;
    const RunDirector* director = nullptr;

    /// The text as of the last frame.
    const std::string& GetText() const { return _text; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnHpChanged(double current, double maximum);
    void OnStaggerChanged(float fill, float maximum);
    void OnPlayerStateChanged(Gameplay::PlayerState state) { _playerState = state; }
    void OnGameStateChanged(Enums::GameState state);
    void OnSkillInitialized(std::string id);
    void OnSkillFillChanged(int remaining) { _skillRemaining = remaining; }
    void OnSkillActivated(bool lasting) { _skillActive = lasting; }
    void OnSkillDeactivated() { _skillActive = false; }
    void StopSkill();
    void Place();

    double _hp = 0.0;
    double _maxHp = 0.0;
    float _stagger = 0.0f;
    Gameplay::PlayerState _playerState = Gameplay::PlayerState::Idle;
    Enums::GameState _gameState = Enums::GameState::Loading;
    std::string _skillId;
    Engine::Subscriptions _skillSubscriptions;  // the skill's own events, until `StopSkill`
    int _skillRemaining = 0;
    bool _skillActive = false;
    std::string _text;
};

}  // namespace Mirefold::Kavo2::Scenes
