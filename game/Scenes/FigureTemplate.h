#pragma once

#include <string_view>

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Kavo2::Gameplay {
class Character;
class IngameCharacter;
class Player;
}  // namespace Mirefold::Kavo2::Gameplay

namespace Mirefold::Kavo2::Scenes {

/// Builds the figures of the game in code: the silhouette rig ("Humanoid",
/// content/Skeletons/Humanoid.json) with its equipment holders and followers, wired into a
/// `Character` already on `root`. The tree under `root`:
///
///     <root>                          the Character and its `SkeletonAnimation`
///       HeadFollower                  on "headCenter" (enemies are struck at its x)
///       <Name>Holder                  one per equipment slot of the rig, following the slot's
///         <slot>                      bone (turning and mirroring with it), with the picture's
///                                     `SpriteRenderer`, opaque black, on an object named after
///                                     the rig slot ("rightWeapon", "hat", "tatoo", "capeNeck" ...)
///
/// The six weapon and hat holders and the neck piece's holder start hidden, the accessory
/// renderers disabled. The hero adds, under each weapon picture, a "Trail" with its weapon trail
/// in its accent colour, a "Blood" follower on the neck with the stopped blood effects, and the
/// "SkyFollower" aura of an artifact tattoo; on its root, the `HeroOutline` of its accent colour,
/// and it draws over the enemies (`HeroOrder`).
class FigureTemplate {
public:
    /// The rig every figure is drawn with.
    static constexpr std::string_view Skeleton = "Humanoid";
    /// The hero's sorting order: over the enemies' (0), its outline between them and it.
    static constexpr int HeroOrder = 20;

    /// The skeleton, the head follower, the weapon, hat and accessory holders, the cape's neck
    /// piece; for an `IngameCharacter` also its ragdoll bone list (the rig's "ragdoll" order).
    static void Build(Engine::SceneObject& root, Gameplay::Character& character);
    /// `Build`, plus the hero's weapon trails, blood effects and sky aura.
    static void BuildHero(Engine::SceneObject& root, Gameplay::Player& player);
};

}  // namespace Mirefold::Kavo2::Scenes
