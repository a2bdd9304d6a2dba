#include "Scenes/LoadingScene.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/MetaManager.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "SFX/SfxManager.h"
#include "Scenes/InterfaceTemplates.h"
#include "Utility/FPSRecorder.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Kavo2::Scenes {

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::SceneObject& services = scene.CreateObject("Services");
    // The bus first: the other services may subscribe while they wake.
    services.AddComponent<ObserverSystem::ObserverService>().dontDestroyOnLoad = true;
    services.AddComponent<Meta::SaveLoadManager>().dontDestroyOnLoad = true;
    services.AddComponent<Meta::MetaManager>().dontDestroyOnLoad = true;
    services.AddComponent<Utilities::PoolManager>().dontDestroyOnLoad = true;
    services.AddComponent<SFX::SfxManager>().dontDestroyOnLoad = true;
    services.AddComponent<Utilities::FPSRecorder>().dontDestroyOnLoad = true;
    // Starts the advert network as it wakes.
    services.AddComponent<Meta::AdManager>().dontDestroyOnLoad = true;
    // Popups, toasts and the transition, for the whole application.
    InterfaceTemplates::Instantiate(scene);
}

}  // namespace Mirefold::Kavo2::Scenes
