#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::UI::Gameplay {
class GameplayUIManager;
}

namespace Mirefold::Kavo2::Scenes {

/// The run's head-up display and its popups, built in code in the game's look, and the templates
/// they take from the pools:
/// - "UI/DamageNumber", "UI/RuneProjectile", "UI/RuneBurst", "UI/SkillProjectile", "UI/SkillBurst";
/// - "Skill/<id>": the view of each skill. Skills that strike where the hero stands (Bulwark,
///   Cleave, Focus, Frenzy, Shockwave, Slash) are direct views; those thrown at the portal (Eclipse,
///   Inferno, Ragnarok, Storm, Thunder) are projectile views. An id not listed gets a direct view.
///
/// The HUD's fixed parts keep to the top band of the screen (the portal's bar, the stagger bar, the
/// pause button, the skills and the rune arrows), so that nothing covers the street where the
/// enemies run in.
class HudTemplates {
public:
    static constexpr std::string_view DamageNumber = "UI/DamageNumber";
    static constexpr std::string_view RuneProjectile = "UI/RuneProjectile";
    static constexpr std::string_view RuneBurst = "UI/RuneBurst";
    static constexpr std::string_view SkillProjectile = "UI/SkillProjectile";
    static constexpr std::string_view SkillBurst = "UI/SkillBurst";
    /// The HUD canvas draws above the street and below the popup canvas.
    static constexpr int CanvasOrder = 10;
    /// The play area: the band of the screen's height, as fractions from the bottom, where the
    /// fight is (the street and the figures on it). The HUD's fixed parts stay out of it.
    static constexpr float PlayAreaBottom = 0.18f;
    static constexpr float PlayAreaTop = 0.74f;

    /// Whether a skill id gets the projectile view.
    static bool IsProjectileSkill(std::string_view id);

    /// Registers the templates above in the current engine context.
    static void Register();
    /// Builds the HUD canvas "GameplayCanvas" in `scene` with its manager, tracking `rune`.
    static UI::Gameplay::GameplayUIManager& Build(Engine::Scene& scene, Engine::SceneObject* rune);
};

}  // namespace Mirefold::Kavo2::Scenes
