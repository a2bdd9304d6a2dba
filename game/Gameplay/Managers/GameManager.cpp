/*
 * Runs the state machine of a game: bus events and the timers in Update lead to ChangeState, which
 * does the work of entering a state, stores it and then announces it. A sub-stage is passed to
 * EnemyManager during that work, before listeners hear of the new state. While a run is on, a
 * timer brings out the rune and each hit moves it to a new place. The hero's death, giving up and
 * the portal's fall all enter GameOver first and then meet in EndRun, which lets one ending per
 * run through.
 */
#include "Gameplay/Managers/GameManager.h"

#include "Gameplay/IngameSkill.h"
#include "Gameplay/Managers/BuffManager.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Player.h"
#include "Gameplay/PortalManager.h"
#include "Meta/AnalyticEvent/AnalyticEventManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/ReviveSettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/TweenTransform.h"

namespace Mirefold::Kavo2::Gameplay {

using Enums::GameState;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// Looked up anew for each use and null while no record is loaded, which the callers test.
Meta::Savables::StageData* GetStageData() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
}

}  // namespace

double GameManager::GetTotalPower() {
    return Meta::MetaManager::GetTotalPower() + BuffManager::GetBuff(Enums::BuffType::Power);
}

float GameManager::GetTotalStat(Enums::Stat stat) {
    return Meta::MetaManager::GetTotalStat(stat) + BuffManager::GetBuff(stat);
}

// Defined here rather than in the header because destroying the skill pointers needs the complete
// IngameSkill type, which the header only declares.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Initialize() {
    if (runePickup) runePickup->SetActive(false);
    ToggleRune(false);
}

void GameManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&GameManager::StartGame>(ObserverEvent::OnMetaStateBegin::Gameplay, this);
    subscriptions +=
        bus.Subscribe<&GameManager::StartAutoPlay>(ObserverEvent::OnMetaStateBegin::MainMenu, this);
    subscriptions += bus.Subscribe<&GameManager::OnPlayerStateChanged>(
        ObserverEvent::Gameplay::OnPlayerStateChanged, this);
    subscriptions +=
        bus.Subscribe<&GameManager::OnGameplayType>(ObserverEvent::Gameplay::OnGameplayType, this);
    subscriptions += bus.Subscribe<&GameManager::OnGiveUp>(ObserverEvent::Gameplay::OnGiveUp, this);
    subscriptions +=
        bus.Subscribe<&GameManager::OnPortalDestroyed>(ObserverEvent::Gameplay::OnPortalDestroyed, this);
}

void GameManager::Update() {
    // A new frame has begun, so the hit during which the skill was disposed has returned and the
    // object can go.
    _retiredSkill.reset();
    // Development shortcut: a close look at a strike in slow motion.
    if (Engine::Input::GetKeyDown(Engine::Key::O)) {
        Engine::Time::SetTimeScale(0.05f);
    } else if (Engine::Input::GetKeyDown(Engine::Key::P)) {
        Engine::Time::SetTimeScale(1.0f);
    }

    // Unscaled time keeps the start delays the same in slow motion.
    const double sinceState = Engine::Time::GetUnscaledTime() - _stateStartTime;
    if (_state == GameState::Started && _spawningRune && sinceState > RuneStartDelay) CheckRune();
    if (_state == GameState::Starting && sinceState > GameStartDelay) ChangeState(GameState::Started);
}

void GameManager::StartGame() {
    // A start request during a run or on the game-over screen is ignored; after GameOver the way
    // to a new run leads through AutoPlay.
    if (_state != GameState::Loading && _state != GameState::AutoPlay) return;
    ChangeState(GameState::Starting);
}

void GameManager::StartAutoPlay() {
    ChangeState(GameState::AutoPlay);
}

// Entering the current state again does nothing, so a second trigger for GameOver repeats neither
// the clean-up nor the announcement. While the switch runs, `_state` still holds the old state.
void GameManager::ChangeState(GameState newState) {
    if (newState == _state) return;
    if (_state == GameState::Started) PortalManager::instance->Disable();

    auto& bus = *ObserverService::instance;
    switch (newState) {
        case GameState::AutoPlay:
            ToggleRune(false);
            LoadStage(std::string(AutoPlayStageId));
            break;
        case GameState::Starting:
            // Arms EndRun for the new run.
            _runEnded = false;
            LoadCurrentStage();
            bus.Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("GameStarted"));
            break;
        case GameState::Started:
            bus.Notify(ObserverEvent::ResetGameplayInputBlock);
            if (auto* stages = GetStageData()) stages->IncreaseAttempt();
            // A skill still running when the last run ended left its buffs in the table.
            BuffManager::RemoveAllBuffs();
            // Comes after the buffs are wiped, so that nothing the new skill adds is lost.
            SetupSkill();
            // Trials have no rune, nor does a run without a sub-stage.
            ToggleRuneSpawning(_subStageSettings && !_subStageSettings->IsTrial());
            PortalManager::instance->Enable(_subStageSettings);
            break;
        case GameState::GameOver:
            ToggleRune(false);
            DisposeSkill();
            bus.Notify(ObserverEvent::Sound::OnStopGameplayMusic);
            break;
        case GameState::Loading:
            break;
    }

    // Time and state are stored before the notification: listeners that ask see the new state, and
    // a change made by a listener is not overwritten afterwards.
    _stateStartTime = Engine::Time::GetUnscaledTime();
    _state = newState;
    bus.Notify(ObserverEvent::Gameplay::OnGameStateChanged, newState);
}

// The development override wins over both the trial and the saved progress.
void GameManager::LoadCurrentStage() {
    if (stageOverride) {
        LoadStage(stageOverride->first, stageOverride->second);
        return;
    }
    auto* stages = GetStageData();
    if (!stages) {
        Engine::Log::Error("GameManager: no stage record is loaded; the run has no sub-stage");
        return;
    }
    LoadStage(_trial ? stages->GetNextTrialStageSettings() : stages->GetCurrentStageSettings());
}

// The other overloads end here. On null, the sub-stage loaded earlier stays in place, here and in
// EnemyManager.
void GameManager::LoadStage(std::shared_ptr<::SubStageSettings> settings) {
    if (!settings) {
        Engine::Log::Error("GameManager: the sub-stage to play could not be loaded");
        return;
    }
    _subStageSettings = std::move(settings);
    EnemyManager::instance->InitializeStage(_subStageSettings);
}

void GameManager::LoadStage(const std::string& stageId) {
    auto* stages = GetStageData();
    if (!stages) {
        Engine::Log::Error("GameManager: no stage record is loaded; cannot load stage \"" + stageId + "\"");
        return;
    }
    LoadStage(stages->GetStageSettings(stageId));
}

void GameManager::LoadStage(int stage, int subStage) {
    if (auto* stages = GetStageData()) LoadStage(stages->GetStageSettings(stage, subStage));
}

// The old skill is retired first, so with no item record or no equipped skill the run has none.
void GameManager::SetupSkill() {
    DisposeSkill();
    auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    if (!items) return;
    if (auto skill = items->GetSkill()) _skill = std::make_unique<IngameSkill>(std::move(skill));
}

// Moving the pointer out leaves `_skill` null, which makes a second call harmless and has GetSkill
// report no skill at once.
void GameManager::DisposeSkill() {
    if (!_skill) return;
    _skill->Dispose();
    _retiredSkill = std::move(_skill);
}

// The 0 for a missing rune looks like a real position; WillHitRune avoids the mix-up by testing
// `_runeActive`, which needs a rune object.
float GameManager::GetRunePosition() const {
    return runeObject ? runeObject->GetTransform().GetPosition().x : 0.0f;
}

// Distances are multiplied by the side so that both directions share the test, and a rune behind
// the hero is ruled out first. With the hero at 0 and the rune at 5 on the right, a strike ending
// at 4.5 reaches it (0.5 - 0.6 is below 0), one ending at 4 does not.
bool GameManager::WillHitRune(int side, float playerEndPos) const {
    if (!_runeActive || !player) return false;
    const float runeX = GetRunePosition();
    const float heroX = player->GetTransform().GetPosition().x;
    const float s = static_cast<float>(side);
    if ((runeX - heroX) * s < 0.0f) return false;
    return (runeX - playerEndPos) * s - 0.6f <= 0.0f;
}

void GameManager::OnRuneHit() {
    // The strike that won the run may take the rune with it: once the run is over, the hit counts
    // for nothing and shows no rune.
    if (!runeObject || _state == GameState::GameOver) return;
    // Copied now, because ToggleRune below moves the rune before this function ends.
    const Engine::Vector3 position = runeObject->GetTransform().GetPosition();
    if (runePickup) {
        runePickup->GetTransform().SetLocalPosition(runeObject->GetTransform().GetLocalPosition());
        // Re-activating restarts the pick-up burst.
        runePickup->SetActive(false);
        runePickup->SetActive(true);
    }
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnRuneHit, position);
    Meta::Objective::ObjectiveReport::ReportRuneCollected();
    // The next rune appears at once at a new distance from the hero; the cooldown is not waited
    // for.
    ToggleRune(true);
}

// Switching on starts the cooldown now instead of showing a rune.
void GameManager::ToggleRuneSpawning(bool on) {
    if (on) {
        _runeStateStartTime = Engine::Time::GetTime();
    } else {
        ToggleRune(false);
    }
    _spawningRune = on;
}

// The first rune needs both the start delay and the cooldown to pass: a cooldown of 10 shows it
// after about 10 seconds, one of 1 only after 3. The cooldown runs on game time, so slow motion
// stretches it.
void GameManager::CheckRune() {
    if (_runeActive || !runeSettings) return;
    if (Engine::Time::GetTime() - _runeStateStartTime >= runeSettings->cooldown) ToggleRune(true);
}

// Showing picks a random distance and side: with the hero at 10 and a distance of 6, the rune
// lands at 4 or 16. Without settings or a hero, it appears where it last stood.
void GameManager::ToggleRune(bool on) {
    if (on && runeObject && runeSettings && player) {
        const float distance = Engine::Random::Range(runeSettings->minDistance, runeSettings->maxDistance);
        const int coin = Engine::Random::Range(0, 2);
        const float heroX = player->GetTransform().GetPosition().x;
        Engine::Transform& rune = runeObject->GetTransform();
        rune.SetPosition({coin == 1 ? heroX - distance : heroX + distance, 0.0f, 0.0f});
        const Engine::Vector3 local = rune.GetLocalPosition();
        // World x was set relative to the hero; zeroing local y and z then puts the rune back on
        // its parent's line.
        rune.SetLocalPosition({local.x, 0.0f, 0.0f});
    }
    _runeStateStartTime = Engine::Time::GetTime();
    _runeActive = on && runeObject;
    // Stops a scale-in still running, which would otherwise go on changing the rune's size.
    _runeScaleTween.Kill();
    if (!runeObject) return;
    if (!on) {
        runeObject->SetActive(false);
        return;
    }
    Engine::Transform& rune = runeObject->GetTransform();
    // Shrunk before it is activated, so it does not flash up at full size before the tween starts.
    rune.SetLocalScale({0.0f, 0.0f, 0.0f});
    runeObject->SetActive(true);
    _runeScaleTween = Engine::TweenTransform::ScaleTo(rune, 1.0f, 0.25f)
                          .SetEase(Engine::Ease::InOutSine)
                          .SetLink(Engine::Handle<Engine::SceneObject>(runeObject));
}

int GameManager::GetRevives() const {
    return reviveSettings ? reviveSettings->reviveCount : 0;
}

double GameManager::GetReviveGemCost() const {
    return reviveSettings ? reviveSettings->reviveGemCost : 0.0;
}

void GameManager::OnPlayerStateChanged(PlayerState state) {
    if (state != PlayerState::Dead) return;
    ChangeState(GameState::GameOver);
    // The portal has already been disabled by the state change, so disabling it must leave its
    // progress readable. The lanes are not swept on this path.
    EndRun(PortalManager::instance->GetProgress(), 2.2f);
}

void GameManager::OnGiveUp() {
    // GameOver comes before the sweep: it stops the spawning in EnemyManager, so the emptied lanes
    // are not filled again.
    ChangeState(GameState::GameOver);
    EnemyManager::instance->KillAllEnemies(false);
    EndRun(PortalManager::instance->GetProgress(), 0.0f);
}

void GameManager::OnPortalDestroyed() {
    ChangeState(GameState::GameOver);
    if (auto* camera = CameraManager::instance.Get()) camera->Shake();
    EnemyManager::instance->KillAllEnemies(false);
    // The fallen portal counts as full progress, so it is not asked.
    EndRun(1.0f, 1.0f);
}

void GameManager::EndRun(float progress, float delay) {
    // One ending per run: a second trigger in the same run (the hero dying after the portal fell)
    // would open a second end-of-run screen and report the run twice.
    if (_runEnded) return;
    // Set before the notification, so an ending triggered by a listener is stopped as well.
    _runEnded = true;
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnGameOverUI, _trial, progress, delay);
    Meta::AnalyticEventManager::SendGameEndEvent(progress);
}

}  // namespace Mirefold::Kavo2::Gameplay
