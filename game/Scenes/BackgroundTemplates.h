#pragma once

namespace Mirefold::Engine {
class Scene;
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// Registers the eight street sceneries "Backgrounds/Stage{n}Background" with the current engine
/// context's templates: sky, parallax skyline, a passing train, rows of houses and lamps, all
/// painted from the matching `Engine::BackgroundTheme`. Registering again replaces them.
void RegisterBackgroundTemplates();

/// Makes the scenery's template and ground-material paths resolve in the resource checks: the
/// template paths above and "Materials/Stage{n}Ground".
void RegisterBackgroundResolvers();

/// The street's environment in `scene`: the `EnvironmentManager` with its background parent, sky
/// fog and ground. Registers the templates first. Returns the environment's root object.
Engine::SceneObject& BuildEnvironment(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
