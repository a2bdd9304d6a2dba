#pragma once

#include "UI/Gameplay/Skills/UISkill.h"

#include <string>

namespace Mirefold::Kavo2::UI::Gameplay::Skills {

/// The view of a skill that is thrown at the portal (fire, lightning, a storm, an eclipse): when the
/// skill fires, a projectile flies from the view to the portal's bar along the shared projectile
/// path and bursts there, with the skill's sound at the throw and its explosion at the burst.
class ProjectileUISkill final : public UISkill {
public:
    // Scene data: template paths of the projectile and of its burst.
    std::string projectileEffectTemplate;
    std::string explosionEffectTemplate;

    /// Seconds a landed projectile stays (its trail fades) before it goes back to the pool.
    static constexpr float ProjectileLingerSeconds = 2.0f;

    void OnSkillActivated(bool hasDuration) override;
};

}  // namespace Mirefold::Kavo2::UI::Gameplay::Skills
