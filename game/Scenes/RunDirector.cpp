#include "Scenes/RunDirector.h"

#include "Background/EnvironmentManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Time.h"
#include "engine/Scene/Input.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

/// Seconds the end of a run stays on screen after the end screen's own delay, before a headless
/// run quits or the next input is taken.
constexpr float EndShowSeconds = 1.5f;

}  // namespace

void RunDirector::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&RunDirector::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions += bus.Subscribe<&RunDirector::OnGameOver>(ObserverEvent::Gameplay::OnGameOverUI, this);
}

void RunDirector::Start() {
    if (options.stage) {
        Gameplay::GameManager::instance->stageOverride =
            std::pair{*options.stage, options.trial ? 0 : options.subStage.value_or(1)};
    }
    // The menu fades in first: the hero is dressed and the chapter's scenery set.
    FadeInMenu();
    if (options.start == RunOptions::Start::Run) {
        StartRun();
    } else {
        StartDemonstration();
    }
}

void RunDirector::FadeInMenu() {
    ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
    // The fade-in shows the saved chapter's scenery; a chapter chosen at launch is played on its own.
    if (options.stage) {
        if (auto* environment = Background::EnvironmentManager::instance.Get())
            environment->SetBackground(*options.stage, false);
    }
}

void RunDirector::StartDemonstration() {
    ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::MainMenu);
    _text = "Tap, or press Enter, to play";
}

void RunDirector::StartRun() {
    _runOver = false;
    _text.clear();
    auto& bus = *ObserverService::instance;
    bus.Notify(ObserverEvent::Gameplay::OnGameplayType, options.trial);
    bus.Notify(ObserverEvent::OnMetaStateBegin::Gameplay);
    Meta::SaveLoadManager::SaveAllDirty();
    Meta::AnalyticEventManager::SendGameStartEvent();
}

void RunDirector::OnGameOver(bool trial, float progress, float delay) {
    _runOver = true;
    _overTime = Engine::Time::GetUnscaledTime();
    _overDelay = delay;
    _lastRunWon = progress >= 1.0f;
    _lastRunTrial = trial;
    ++_runsEnded;
    // The end-of-run popup pays the run and moves the progress on when it is claimed.
    Meta::SaveLoadManager::SaveAllDirty();
}

void RunDirector::Update() {
    if (_state == Enums::GameState::AutoPlay && !_runOver && WasStartPressed()) {
        StartRun();
        return;
    }
    if (!_runOver) return;
    const bool shown = Engine::Time::GetUnscaledTime() - _overTime >= _overDelay + EndShowSeconds;
    if (!shown) return;
    if (options.quitWhenOver) {
        Engine::Engine::Current().RequestQuit();
        return;
    }
}

void RunDirector::LeaveRun() {
    if (!_runOver) return;
    Meta::SaveLoadManager::SaveAllDirty();
    if (options.quitWhenOver) {
        Engine::Engine::Current().RequestQuit();
        return;
    }
    _runOver = false;
    // Back through the menu's demonstration, as the end-of-run screen does.
    FadeInMenu();
    options.trial = false;
    if (options.bot) {
        ObserverService::instance->Notify(ObserverEvent::OnMetaStateBegin::MainMenu);
        StartRun();
        return;
    }
    StartDemonstration();
}

bool RunDirector::WasStartPressed() {
    using Engine::Input;
    return Input::WasPrimaryPressedThisFrame() || Input::GetKeyDown(Engine::Key::Enter) ||
           Input::GetKeyDown(Engine::Key::Space) || Input::GetGamepadButtonDown(Engine::GamepadButton::A) ||
           Input::GetGamepadButtonDown(Engine::GamepadButton::Start);
}

}  // namespace Mirefold::Kavo2::Scenes
