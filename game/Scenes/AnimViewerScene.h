#pragma once

#include <string>
#include <string_view>

namespace Mirefold::Engine {
class Scene;
class Skeleton;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The figures' viewer (`kavo2 --anim-viewer`): the rig cycling through every animation with the
/// weapon of its category in hand and a cape on its back, an enemy answering each strike with its
/// finishing blow, and every three seconds a ragdoll from the ragdoll template dropped on the
/// street. Right/Left: next/previous animation; Space: drop a ragdoll now.
inline constexpr std::string_view AnimViewerSceneName = "AnimViewerScene";

/// Fills a fresh "AnimViewerScene". Registers the ragdoll and cape templates it uses.
void BuildAnimViewerScene(Engine::Scene& scene);

/// The weapon category an animation is shown with ("Sword2h" for "BossSpawn2h", "Sword1h" for
/// animations of no category).
std::string GetAnimationCategory(const std::string& animation);

/// Shows the weapon holders of `category` with the category's picture, as the figures equip it
/// (both hands for pairs); an empty category hides every weapon. `black` colours the pictures as enemies
/// carry them.
void EquipCategory(Engine::Skeleton& skeleton, const std::string& category, bool black);

}  // namespace Mirefold::Kavo2::Scenes
