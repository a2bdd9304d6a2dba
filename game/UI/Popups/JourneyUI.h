#pragma once

#include "engine/Core/Color.h"
#include "engine/UI/RectTransform.h"

#include <string_view>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::UI {
class RewardItem;
}

namespace Mirefold::Kavo2::UI::Menu::Journey {

/// The journey's panel: the current objective ("UI/Mission" step of steps), its title, progress
/// bar and reward, and the claim button once it is met or the go-now button until then; the
/// completed face once the chain is done. The copy shown during a run (`isInGame`) offers no
/// buttons. Refreshes on "OnObjectiveProgress_Journey" while active.
class JourneyUI : public Engine::UI::UIComponent {
public:
    /// The panel's template; "UI/JourneyPanelInGame" is the run's copy.
    static constexpr std::string_view TemplatePath = "UI/JourneyPanel";
    static constexpr std::string_view InGameTemplatePath = "UI/JourneyPanelInGame";
    /// The panel in a popup of its own, as the menu's journey button opens it.
    static constexpr std::string_view PopupTemplatePath = "UI/JourneyPopup";

    // Scene data.
    bool isInGame = false;
    Engine::UI::Label* mainTitleTmp = nullptr;
    Engine::UI::Label* titleTmp = nullptr;
    Engine::UI::Label* progressTmp = nullptr;
    RewardItem* rewardItem = nullptr;
    Engine::UI::Image* fillImage = nullptr;
    Engine::SceneObject* completedGo = nullptr;
    Engine::SceneObject* uncompletedGo = nullptr;
    Engine::SceneObject* claimButtonGo = nullptr;
    Engine::SceneObject* goNowButtonGo = nullptr;
    Engine::Color fillClaimableColor = Engine::Color::White();
    Engine::Color fillDefaultColor = Engine::Color::White();

    void UpdateState();
    /// The claim button: claims the objective's reward and shows the next objective.
    void TryClaim();
    /// The go-now button: leads the player where the objective is worked on.
    void GoNow();

    void OnEnable() override;

    /// Registers the two templates.
    static void RegisterTemplates();
};

}  // namespace Mirefold::Kavo2::UI::Menu::Journey
