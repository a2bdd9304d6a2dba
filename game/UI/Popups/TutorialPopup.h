#pragma once

#include "Structs/Enums/TutorialType.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/Core/Handle.h"
#include "engine/Tween/Tween.h"

#include <string>

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Gameplay {
class Enemy;
}

namespace Mirefold::Kavo2::UI::Gameplay {

/// The lesson of a first encounter: while the street stands still in front of the lesson's enemy
/// it says what to do (each line fades in; a tap anywhere skips the fade), lights the half of the
/// screen to tap and shows a left and a right button there; the right button turns into the hero's
/// strike. `Initial` asks for one strike, `Tank` for two, `Jumper` for one, then one more on the
/// other side once the enemy has jumped behind the hero. The lesson is done at its last strike.
class TutorialPopup final : public Popups::CustomPopup {
public:
    // Scene data.
    Engine::UI::Image* leftHighlight = nullptr;
    Engine::UI::Image* rightHighlight = nullptr;
    Engine::SceneObject* leftButtonGo = nullptr;
    Engine::SceneObject* rightButtonGo = nullptr;
    Engine::UI::Label* mainTmp = nullptr;

    /// Opacity of a lit half.
    static constexpr float HighlightAlpha = 100.0f / 255.0f;

    void InitializeAndOpen(Kavo2::Gameplay::Enemy* enemy, Enums::TutorialType type);
    /// A tap on the button of `side` (-1 left, +1 right).
    void OnClick(int side);

    /// Lights the half of `side` (hides both for side 0 or `active` false).
    void ToggleHighlight(bool active, int side);

    int GetCurrentStep() const { return _currentStep; }
    Enums::TutorialType GetType() const { return _type; }
    /// The lesson's enemy, or null once it is gone.
    Kavo2::Gameplay::Enemy* GetEnemy() const;
    /// A line is fading in.
    bool IsFading() const { return _tmpTween.IsActive(); }

    void OnEnable() override;
    void Update() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    void SetText(const std::string& text);
    void NextStep();
    void ToggleButtons(bool shown);
    void OnEnemyJumped(Kavo2::Gameplay::Enemy* enemy, int side);
    void Complete();
    /// "Tutorial/Strike" + "Right" for side +1, + "Left" otherwise.
    static std::string StrikeText(int side);
    int GetEnemySide() const;

    Engine::Handle<Kavo2::Gameplay::Enemy> _enemy;
    int _currentStep = 0;
    Enums::TutorialType _type = Enums::TutorialType::Initial;
    Engine::Tween _highlightTween;
    Engine::Tween _tmpTween;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay
