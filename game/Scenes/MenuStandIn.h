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
class EventButton;
}

namespace Mirefold::Kavo2::Scenes {

/// The main menu until the real one is built: over the demonstration run it shows the chapter
/// and sub-stage to play (or that the chapter's trial is next), the energy, and the play button
/// ("UI_OnPlayPressed") or, when the trial is due, the trial button ("UI_OnTrialPressed"). Enter,
/// Space and the controller's A or Start press the shown one. Shown from
/// "OnMetaStateBegin_MainMenu" until the next state; a refused play says that energy is short.
class MenuStandIn final : public Engine::Component {
public:
    static constexpr std::string_view TemplatePath = "UI/MenuStandIn";

    /// Scene data.
    Engine::UI::RectTransform* content = nullptr;
    Engine::UI::Label* chapterLabel = nullptr;
    Engine::UI::Label* energyLabel = nullptr;
    Engine::UI::Label* noticeLabel = nullptr;
    UI::Buttons::EventButton* playButton = nullptr;
    UI::Buttons::EventButton* trialButton = nullptr;

    /// Builds the stand-in as a root of `scene`; null when it could not be built (logged).
    static MenuStandIn* Create(Engine::Scene& scene);

    bool IsShown() const { return _shown; }
    /// Whether the trial button is the one shown.
    bool IsTrialOffered() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Show();
    void Hide();
    void OnEnergyShort();
    void Refresh();

    bool _shown = false;
    bool _trial = false;
};

}  // namespace Mirefold::Kavo2::Scenes
