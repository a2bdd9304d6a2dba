#pragma once

#include "Scenes/RunOptions.h"

#include <string_view>

namespace Mirefold::Engine {
class Scene;
}

namespace Mirefold::Kavo2::Scenes {

inline constexpr std::string_view MainSceneName = "MainScene";

/// Fills a fresh "MainScene": the camera rig, the chapter's scenery, the run's services (run
/// control, lanes and their pool, portal, tutorials, input, camera, ragdolls), the hero, the two
/// lane containers, the rune and its pick-up burst, the portal's picture, the run's HUD with its
/// popups, the main menu and the development options' director.
void BuildMainScene(Engine::Scene& scene, const RunOptions& options);

}  // namespace Mirefold::Kavo2::Scenes
