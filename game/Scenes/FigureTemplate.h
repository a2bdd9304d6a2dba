#pragma once

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Kavo2::Gameplay {
class Character;
class IngameCharacter;
class Player;
}  // namespace Mirefold::Kavo2::Gameplay

namespace Mirefold::Kavo2::Scenes {

/// Builds the figures of the game in code: the silhouette rig ("Humanoid") with its equipment
/// holders and followers, wired into a `Character` already on `root`.
class FigureTemplate {
public:
    /// The skeleton, the head follower, the weapon, hat and accessory holders, the cape's neck
    /// piece; for an `IngameCharacter` also its ragdoll bone list.
    static void Build(Engine::SceneObject& root, Gameplay::Character& character);
    /// `Build`, plus the hero's weapon trails and blood effects.
    static void BuildHero(Engine::SceneObject& root, Gameplay::Player& player);
};

}  // namespace Mirefold::Kavo2::Scenes
