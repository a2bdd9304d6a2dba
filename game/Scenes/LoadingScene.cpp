#include "Scenes/LoadingScene.h"

#include "Meta/MetaManager.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Scenes {

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::SceneObject& services = scene.CreateObject("Services");
    // The bus first: the other services may subscribe while they wake.
    services.AddComponent<ObserverSystem::ObserverService>().dontDestroyOnLoad = true;
    services.AddComponent<Meta::SaveLoadManager>().dontDestroyOnLoad = true;
    services.AddComponent<Meta::MetaManager>().dontDestroyOnLoad = true;
}

}  // namespace Mirefold::Kavo2::Scenes
