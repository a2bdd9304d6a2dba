#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Tween.h"

#include <span>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
struct Bone;
class HingeJoint2D;
class ParticleSystemComponent;
class Rigidbody2D;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Gameplay {

class IngameCharacter;

/// The ragdoll that replaces a killed enemy (the root component of the template at `TemplatePath`,
/// built by `Scenes::RagdollTemplate`): one child per part of the rig's ragdoll list. Its
/// parts take the figure's pose and fly off with the blow; it flashes and greys, bleeds, fades
/// after 3 s and goes back to `RagdollPoolManager`. A critical kill's ragdoll ("massacre") breaks
/// apart, every piece spinning off on its own, turns black, bleeds more, and is destroyed instead.
/// Its whole life (blood delay, life, colour changes) runs on unscaled time, so ragdolls of the
/// hero's slow-motion finish and of a paused game still clear on time. The parts stay children of
/// the ragdoll's object, which does not move while they fly: their bodies drive their world pose.
class Ragdoll final : public Engine::Component {
public:
    /// The resource path of the ragdoll's template.
    static constexpr std::string_view TemplatePath = "Gameplay/Ragdoll";
    /// The rig whose ragdoll list the parts follow.
    static constexpr std::string_view Rig = "Humanoid";
    /// Index of the part a normal kill's blow pushes.
    static constexpr int HitPart = 2;
    static constexpr Engine::Color DeadColor{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr Engine::Color FadeColor{0.2f, 0.2f, 0.2f, 0.0f};
    static constexpr Engine::Color MassacreColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Seconds of real time.
    static constexpr float BloodDelay = 0.1f;
    static constexpr float Lifetime = 3.0f;
    static constexpr float GreyDuration = 0.5f;
    static constexpr float FadeDuration = 0.25f;
    /// World z of the parts: just behind the figures on the street.
    static constexpr float PartZ = 0.7f;
    /// Multiplier of the hit vector in the speeds given to the parts.
    static constexpr float HitSpeed = 20.0f;

    /// Scene data, wired by the template; the parts live in this ragdoll's own tree. One body per
    /// part in the order of `IngameCharacter::bones`; `srs[i]` is coloured with body i.
    std::vector<Engine::Rigidbody2D*> ragdollBones;
    std::vector<Engine::SpriteRenderer*> srs;
    /// Blood of a normal kill (hidden until it bleeds) and of a critical one.
    Engine::ParticleSystemComponent* bloodFx = nullptr;
    std::vector<Engine::ParticleSystemComponent*> massacreBloodFxs;

    /// Takes `figure`'s pose (its skeleton and `bones`) and flies with `hitVector` (the blow's
    /// direction, about unit length); `massacre` for a critical kill. `sortingOrder` is unused.
    /// A figure without a skeleton has no pose to give: the ragdoll goes straight back.
    void Activate(Engine::Vector2 hitVector, const IngameCharacter& figure, int sortingOrder, bool massacre);
    /// The same from a skeleton and its bones in part order (empty: the rig's ragdoll list).
    void Activate(Engine::Vector2 hitVector, const Engine::SkeletonAnimation& skeleton,
                  std::span<const Engine::Bone* const> bones, bool massacre);
    /// Starts the fade out (0.25 s), after which it restarts. Called 3 s after activation.
    void Deactivate();
    /// Stops the blood and the bodies, hides the ragdoll and gives it back to the pool (a broken
    /// one is destroyed).
    void Restart();
    /// Collects every hinge among the parts (the template calls it once it has built them).
    void SetJoints();

    /// The pieces of a built ragdoll, in the list's order. Pointers are valid for the current call.
    struct Parts {
        std::vector<Engine::Rigidbody2D*> bodies;
        std::vector<Engine::SpriteRenderer*> sprites;
        /// Every hinge among the parts (one fewer than the parts).
        std::vector<Engine::HingeJoint2D*> joints;
    };
    static Parts GetParts(const Engine::SceneObject& root);

    /// Puts every part on the bone of `figure` it stands for (world position and rotation), mirrors
    /// pictures and joint limits for a figure facing left, and remakes the joints from that pose.
    /// `bones` are the figure's bones in part order (`IngameCharacter::bones`); when it does not
    /// list one bone per part, the rig's ragdoll list names them. Parts keep the root's world z.
    static void PlaceOnFigure(Engine::SceneObject& root, const Engine::SkeletonAnimation& figure,
                              std::span<const Engine::Bone* const> bones = {});

    bool IsMassacre() const { return _massacre; }
    /// The joints were broken by a massacre: the ragdoll can no longer be reused.
    bool IsBroken() const { return _broken; }
    /// The colour the parts are tinted with now.
    Engine::Color GetColor() const { return _color; }
    const std::vector<Engine::HingeJoint2D*>& GetJoints() const { return _joints; }

    void Awake() override;

private:
    void SetColor(Engine::Color color);
    /// Animates the parts' tint to `to` over `duration` seconds of real time.
    Engine::Tween AnimateColor(Engine::Color to, float duration);
    void BreakJoints();
    void Bleed();
    void StopTimers();

    bool _massacre = false;
    bool _broken = false;
    std::vector<Engine::HingeJoint2D*> _joints;
    /// The blood's emission direction as the template made it, which each activation turns.
    float _bloodDirection = 0.0f;
    Engine::Color _color = Engine::Color::White();
    Engine::Tween _colorTween;
    Engine::Tween _bloodTimer;
    Engine::Tween _lifeTimer;
};

}  // namespace Mirefold::Kavo2::Gameplay
