#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
}

namespace Mirefold::Kavo2::Scenes {

/// The street the game opens on while the menu and the run are being put together: the chapter
/// backdrop, the hero in guard, and a strike to the side the player taps (or presses).
inline constexpr std::string_view ShowcaseSceneName = "MainScene";

/// Fills a fresh "MainScene" with the street.
void BuildShowcaseScene(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
