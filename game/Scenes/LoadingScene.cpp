#include "Scenes/LoadingScene.h"

#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Scenes {

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::SceneObject& services = scene.CreateObject("Services");
    auto& bus = services.AddComponent<ObserverSystem::ObserverService>();
    bus.dontDestroyOnLoad = true;
}

}  // namespace Mirefold::Kavo2::Scenes
