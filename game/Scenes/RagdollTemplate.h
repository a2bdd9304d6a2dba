#pragma once

#include "Gameplay/Ragdoll.h"

#include <string_view>

namespace Mirefold::Engine {
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The ragdoll that replaces a killed figure, built from the "ragdoll" list of the figures' rig
/// (content/Skeletons/Humanoid.json). Under its root, one child per listed bone, in the list's
/// order and named after the bone: a dynamic `Rigidbody2D`, a `CapsuleCollider2D` along the bone
/// (filtered to touch only the street), a `SpriteRenderer` with the silhouette of that bone and of
/// the unlisted bones that hang from it (hands with forearms, feet with shins), and, for every part
/// but the first, a limited `HingeJoint2D` at its origin to the part it hangs from. Parts stand in
/// the rig's set-up pose, facing right. The pictures are painted white and tinted black (the
/// figures' colour), so that a colour animation on them shows as it is meant. The root carries the
/// `Gameplay::Ragdoll` wired to the parts, with its blood: a normal kill's spray on the torso and a
/// critical kill's at every cut (neck, shoulders, hips), hidden until it bleeds. How a built ragdoll
/// behaves (its parts, taking a figure's pose) is `Gameplay::Ragdoll`'s.
class RagdollTemplate {
public:
    /// The template's resource path.
    static constexpr std::string_view Path = Gameplay::Ragdoll::TemplatePath;
    /// The skeleton whose ragdoll list it is built from.
    static constexpr std::string_view Skeleton = Gameplay::Ragdoll::Rig;
    /// Mass of every part (kg). Even masses, so that the blow given to one part carries the whole
    /// body at the speed the weapons' hit vectors were tuned for, instead of the torso dragging the
    /// rest off screen.
    static constexpr float PartMass = 1.0f;

    /// Registers the template under `Path` in the current engine context.
    static void Register();
    /// Fills `root` with the parts (the template's factory).
    static void Build(Engine::SceneObject& root);
};

}  // namespace Mirefold::Kavo2::Scenes
