#include "Scenes/MenuPreviewScene.h"

#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/MainScene.h"
#include "Scenes/MenuTemplates.h"
#include "Scenes/RunDirector.h"
#include "UI/Menu/MenuUIManager.h"
#include "engine/Core/Component.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

/// Seconds the end of a run stays before the menu fades in again.
constexpr float EndShowSeconds = 2.5f;

/// Stands in for the application's states around the menu: once the street plays, it puts the
/// development director aside, adds the menu and fades it in; play (with the energy of a run) and trial
/// start a run, and the end of a run leads back to the menu.
class MenuPreview final : public Engine::Component {
public:
    void OnEnable() override {
        auto& bus = *ObserverService::instance;
        auto& subscriptions = GetSubscriptions();
        subscriptions += bus.Subscribe<&MenuPreview::OnPlay>(ObserverEvent::UI::OnPlayPressed, this);
        subscriptions += bus.Subscribe<&MenuPreview::OnTrial>(ObserverEvent::UI::OnTrialPressed, this);
        subscriptions += bus.Subscribe<&MenuPreview::OnGameOver>(ObserverEvent::Gameplay::OnGameOverUI, this);
    }

    void LateUpdate() override {
        if (!_started) {
            Begin();
            return;
        }
        if (_overAt >= 0 && Engine::Time::GetUnscaledTime() - _overAt >= EndShowSeconds) {
            _overAt = -1;
            FadeIn();
        }
    }

private:
    void Begin() {
        const Engine::Scene* street = Engine::SceneManager::GetSceneByName(MainSceneName);
        if (!street) return;
        if (Engine::SceneObject* flow = street->FindObject("Run Flow"))
            if (auto* director = flow->GetComponent<RunDirector>()) director->SetEnabled(false);
        Engine::SceneObject* menu = MenuTemplates::Instantiate(*GetSceneObject()->GetScene());
        if (menu)
            if (auto* manager = menu->GetComponent<UI::Menu::MenuUIManager>())
                manager->requireInitialTutorial = false;
        _started = true;
        // With the application's state machine running, it drives the runs; the menu, made after
        // the fade-in was announced, is faded in once more.
        if (Meta::MetaManager::instance) {
            ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
            return;
        }
        FadeIn();
    }

    void FadeIn() {
        _inMenu = true;
        auto& bus = *ObserverService::instance;
        bus.Notify(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
        bus.Notify(ObserverEvent::OnMetaStateBegin::MainMenu);
    }

    void OnPlay() {
        if (Meta::MetaManager::instance) return;
        if (!_inMenu) return;
        auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
        const auto* energy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EnergyData>();
        if (!economy || !energy || !economy->TrySpend("CURRENCY_ENERGY", energy->GetEnergyPerPlay(), false))
            return;
        StartRun(false);
    }

    void OnTrial() {
        if (Meta::MetaManager::instance) return;
        if (_inMenu) StartRun(true);
    }

    void StartRun(bool trial) {
        _inMenu = false;
        auto& bus = *ObserverService::instance;
        bus.Notify(ObserverEvent::Gameplay::OnGameplayType, trial);
        bus.Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
        Meta::SaveLoadManager::SaveAllDirty();
    }

    void OnGameOver(bool, float, float delay) {
        if (Meta::MetaManager::instance) return;
        if (_inMenu) return;
        _overAt = Engine::Time::GetUnscaledTime() + delay;
    }

    bool _started = false;
    bool _inMenu = false;
    float _overAt = -1;
};

}  // namespace

void BuildMenuPreviewScene(Engine::Scene& scene) {
    scene.CreateObject("Menu Preview").AddComponent<MenuPreview>();
}

}  // namespace Mirefold::Kavo2::Scenes
