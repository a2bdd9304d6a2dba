#pragma once

#include "UI/Gameplay/Skills/UISkill.h"

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

/// The view of a skill that strikes where the hero stands (a slash, a cleave, a shockwave, a
/// stance): when the skill fires, the view announces the skill's hit itself ("Gameplay_OnSkillHit"
/// followed by the id), at the moment the view shows it. The skill then sends no hit of its own,
/// so its damage is dealt once.
class DirectUISkill final : public UISkill {
public:
    void OnSkillActivated(bool hasDuration) override;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
