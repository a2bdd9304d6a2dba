#pragma once

#include "Structs/Enums/GameState.h"
#include "engine/Core/Subscriptions.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

/// The HUD's view of one equipped skill: its icon, the portal hits it still needs (to fire, or to
/// the end of its duration), the frame shown while its duration runs, and a glow that flashes when
/// an instant skill fires. Listens on the skill's own channels from `Initialize` until it is
/// destroyed; the run's end destroys it. Built from the template "Skill/" + the skill's id.
class UISkill : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Image* glow = nullptr;
    Engine::UI::Label* counterTmp = nullptr;
    /// Shown while the skill's duration runs.
    Engine::SceneObject* activatedGo = nullptr;

    /// Stores the id, shows the skill's picture and starts listening on its channels.
    void Initialize(const std::string& id);
    const std::string& GetID() const { return ID; }

    /// The skill fired: the frame shows exactly while it has a duration; an instant skill flashes
    /// its glow once.
    virtual void OnSkillActivated(bool hasDuration);

    void OnDisable() override;
    void OnDestroy() override;

protected:
    std::string ID;
    Engine::Sequence _glowSequence;

private:
    void OnSkillFillChanged(int remaining);
    void OnSkillDeactivated();
    void OnGameStateChanged(Enums::GameState state);

    Engine::Subscriptions _skillSubscriptions;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
