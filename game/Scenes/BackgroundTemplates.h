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

/// The street's environment in `scene`: the `EnvironmentManager` with its background parent, sky
/// fog and ground. The scenery templates must be registered (`App::GameResources::Register`).
/// Returns the environment's root object.
Engine::SceneObject& BuildEnvironment(Engine::Scene& scene);

}  // namespace Mirefold::Kavo2::Scenes
