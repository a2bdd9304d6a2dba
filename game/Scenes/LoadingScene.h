#pragma once

#include <string_view>

namespace Mirefold::Engine {
class Scene;
}

namespace Mirefold::Kavo2::Scenes {

/// The first scene: the services that live for the whole application, on persistent objects.
inline constexpr std::string_view LoadingSceneName = "LoadingScene";

/// Fills a fresh "LoadingScene".
void BuildLoadingScene(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
