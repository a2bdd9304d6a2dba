#include "Scenes/LoadingScene.h"

#include "Meta/Ads/AdManager.h"
#include "Meta/ApplicationManager.h"
#include "Meta/LoadingManager.h"
#include "Meta/MetaManager.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "SFX/SfxManager.h"
#include "Scenes/InterfaceTemplates.h"
#include "Scenes/MenuScreenTemplatesWarmUp.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/UIStyle.h"
#include "Utility/FPSRecorder.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIBuilder.h"

namespace Mirefold::Kavo2::Scenes {

namespace {

using Engine::UI::RectTransform;
using UI::UIStyle;

/// The loading screen: the game's name over the night sky and the bar the loading fills.
Meta::LoadingManager& BuildLoadingScreen(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("Loading Canvas");
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    RectTransform& screen = canvas.GetRect();
    // Nothing on it takes a tap: the popups' canvas above is the only thing to press meanwhile.
    Engine::UI::AddImage(UIStyle::Fill(screen, "Backdrop"), {}, UIStyle::Night).SetRaycastTarget(false);
    UIStyle::AddText(UIStyle::Place(screen, "Title", {0.5f, 0.5f}, {1200, 200}, {0, 120}), "KAVO 2",
                     UIStyle::TextStyle::Title)
        .SetFontSize(120);

    RectTransform& bar = UIStyle::Place(screen, "Bar", {0.5f, 0.5f}, {900, 56}, {0, -140});
    Engine::UI::AddImage(bar, UIStyle::Art("Pill"), UIStyle::Ink).SetRaycastTarget(false);
    RectTransform& fillElement = UIStyle::Fill(bar, "Fill", {10, 10, 10, 10});
    auto& fill = Engine::UI::AddImage(fillElement, {}, UIStyle::Primary);
    fill.SetRaycastTarget(false);
    fill.SetFill(Engine::UI::Image::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    auto& loading = root.AddComponent<Meta::LoadingManager>();
    loading.loadingFill = &fill;
    // The fade out of this screen lasts a fixed time: the menu's screens make their pictures then.
    root.AddComponent<MenuScreenWarmUp>().loadingManager = &loading;
    return loading;
}

}  // namespace

void BuildLoadingScene(Engine::Scene& scene) {
    Engine::SceneObject& services = scene.CreateObject("Services");
    // The bus first: the other services may subscribe while they wake.
    services.AddComponent<ObserverSystem::ObserverService>().dontDestroyOnLoad = true;
    // The process's options and the analytics, before anything reports.
    services.AddComponent<Meta::ApplicationManager>().dontDestroyOnLoad = true;
    services.AddComponent<Meta::SaveLoadManager>().dontDestroyOnLoad = true;
    services.AddComponent<Utilities::PoolManager>().dontDestroyOnLoad = true;
    services.AddComponent<SFX::SfxManager>().dontDestroyOnLoad = true;
    services.AddComponent<Utilities::FPSRecorder>().dontDestroyOnLoad = true;
    // Starts the advert network as it wakes.
    services.AddComponent<Meta::AdManager>().dontDestroyOnLoad = true;
    // Popups, toasts and the transition, for the whole application.
    InterfaceTemplates::Instantiate(scene);
    Meta::LoadingManager& loading = BuildLoadingScreen(scene);
    // Last: the application's flow starts as it wakes, with every service above up.
    auto& meta = services.AddComponent<Meta::MetaManager>();
    meta.dontDestroyOnLoad = true;
    meta.loadingManager = &loading;
}

}  // namespace Mirefold::Kavo2::Scenes
