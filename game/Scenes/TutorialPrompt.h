#pragma once

#include "Structs/Enums/TutorialType.h"
#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

#include <string>

namespace Mirefold::Kavo2::Gameplay {
class Enemy;
}

namespace Mirefold::Kavo2::Scenes {

/// The lesson of a first encounter, until the tutorial popup of the HUD takes over: while a
/// tutorial runs, it points at the enemy, says which side to strike, and turns the player's tap on
/// that side into the strike (the run's own input is blocked meanwhile). When the lesson's enemy
/// has died by the strike, the lesson is complete.
class TutorialPrompt final : public Engine::Component {
public:
    bool IsActive() const { return _active; }
    /// What the prompt says now; empty when no lesson runs.
    const std::string& GetText() const { return _text; }

    void OnEnable() override;
    void Update() override;

private:
    void OnTutorialPopup(Gameplay::Enemy* enemy, Enums::TutorialType type);
    void OnTutorialPopupClose();

    Engine::Handle<Gameplay::Enemy> _enemy;
    Enums::TutorialType _type = Enums::TutorialType::Initial;
    bool _active = false;
    std::string _text;
};

}  // namespace Mirefold::Kavo2::Scenes
