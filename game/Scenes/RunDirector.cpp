#include "Scenes/RunDirector.h"

#include "Background/EnvironmentManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Time.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

void RunDirector::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&RunDirector::OnGameOver>(ObserverEvent::Gameplay::OnGameOverUI, this);
    subscriptions += bus.Subscribe<&RunDirector::OnFadingInToMainMenu>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
}

void RunDirector::Start() {
    if (options.stage) {
        Gameplay::GameManager::instance->stageOverride =
            std::pair{*options.stage, options.trial ? 0 : options.subStage.value_or(1)};
    }
}

void RunDirector::OnGameOver(bool, float progress, float delay) {
    _runOver = true;
    _overTime = Engine::Time::GetUnscaledTime();
    _overDelay = delay;
    _lastRunWon = progress >= 1.0f;
    ++_runsEnded;
}

void RunDirector::OnFadingInToMainMenu() {
    // The fade-in shows the saved chapter's scenery; a chapter chosen at launch is played on its own.
    if (options.stage) {
        if (auto* environment = Background::EnvironmentManager::instance.Get())
            environment->SetBackground(*options.stage, false);
    }
    if (!_runOver) return;
    _runOver = false;
    // The bot claimed the run and the flow saved it on its way back: a headless run is over.
    if (options.quitWhenOver && options.bot) Engine::Engine::Current().RequestQuit();
}

void RunDirector::PressMenuButton() {
    _pressed = true;
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    const bool trial = (options.trial && !_trialPressed) || (stages && stages->IsTrial());
    if (trial) _trialPressed = true;
    ObserverService::instance->Notify(trial ? ObserverEvent::UI::OnTrialPressed
                                            : ObserverEvent::UI::OnPlayPressed);
}

void RunDirector::Update() {
    const Meta::MetaManager* meta = Meta::MetaManager::instance.Get();
    if (!meta) return;
    // In the frame after the menu's begin event: the state machine takes presses from then on.
    if (options.start == RunOptions::Start::Run && meta->GetState() == Meta::MetaState::MainMenu &&
        (!_pressed || options.bot)) {
        PressMenuButton();
        return;
    }
    if (!_runOver || options.bot || !options.quitWhenOver) return;
    if (Engine::Time::GetUnscaledTime() - _overTime >= _overDelay + EndShowSeconds)
        Engine::Engine::Current().RequestQuit();
}

}  // namespace Mirefold::Kavo2::Scenes
