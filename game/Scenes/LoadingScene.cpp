#include "Scenes/LoadingScene.h"

#include "Meta/Ads/AdManager.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Scenes {

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::SceneObject& services = scene.CreateObject("Services");
    auto& bus = services.AddComponent<ObserverSystem::ObserverService>();
    bus.dontDestroyOnLoad = true;
    // On the same persistent object as the bus; starts the advert network as it wakes.
    services.AddComponent<Meta::AdManager>();
}

}  // namespace Mirefold::Kavo2::Scenes
