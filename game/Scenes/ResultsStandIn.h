#pragma once

#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Engine {
class Scene;
}
namespace Mirefold::Engine::UI {
class Label;
class RectTransform;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::Scenes {

/// The end of a run until the end-of-run popup is built: on "Gameplay_OnGameOver" it waits the
/// run's delay, then shows the result and what the run earned with one "continue" button, which
/// pays the rewards exactly as the popup's claim will (`MetaManager::ClaimRunRewards`; a failed
/// trial pays nothing) and goes back to the menu (`MetaManager::GoToMainMenu`). A development
/// run of a chosen stage does not move the saved progress on.
class ResultsStandIn final : public Engine::Component {
public:
    static constexpr std::string_view TemplatePath = "UI/ResultsStandIn";

    /// Scene data.
    Engine::UI::RectTransform* content = nullptr;
    Engine::UI::Label* titleLabel = nullptr;
    Engine::UI::Label* rewardsLabel = nullptr;
    UI::Buttons::CustomButton* continueButton = nullptr;

    /// Builds the stand-in as a root of `scene`; null when it could not be built (logged).
    static ResultsStandIn* Create(Engine::Scene& scene);

    /// Whether the results are on screen and can be collected.
    bool IsShown() const { return _shown; }
    /// The continue button: pays once, then back to the menu.
    void Continue();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnGameOver(bool trial, float progress, float delay);
    void Show();
    void Hide();

    bool _pending = false;
    bool _shown = false;
    bool _claimed = true;
    bool _trial = false;
    float _progress = 0.0f;
    double _showTime = 0.0;
};

}  // namespace Mirefold::Kavo2::Scenes
