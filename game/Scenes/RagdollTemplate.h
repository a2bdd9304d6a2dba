#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
struct Bone;
class HingeJoint2D;
class Rigidbody2D;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
struct Vector2;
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
/// critical kill's at every cut (neck, shoulders, hips), hidden until it bleeds.
class RagdollTemplate {
public:
    /// The template's resource path.
    static constexpr std::string_view Path = "Gameplay/Ragdoll";
    /// The skeleton whose ragdoll list it is built from.
    static constexpr std::string_view Skeleton = "Humanoid";
    /// Index of the part a normal kill's blow pushes.
    static constexpr int HitPart = 2;
    /// Mass of every part (kg). Even masses, so that the blow given to one part carries the whole
    /// body at the speed the weapons' hit vectors were tuned for, instead of the torso dragging the
    /// rest off screen.
    static constexpr float PartMass = 1.0f;

    /// Registers the template under `Path` in the current engine context.
    static void Register();
    /// Fills `root` with the parts (the template's factory).
    static void Build(Engine::SceneObject& root);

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
};

}  // namespace Mirefold::Kavo2::Scenes
