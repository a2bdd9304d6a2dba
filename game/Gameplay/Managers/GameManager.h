#pragma once

#include "Extensions/Singleton.h"
#include "Gameplay/PlayerState.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/Stat.h"
#include "engine/Core/Handle.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class SubStageSettings;

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Kavo2::RemoteSettings {
struct ReviveSettings;
struct RuneSettings;
}  // namespace Mirefold::Kavo2::RemoteSettings

namespace Mirefold::Kavo2::Gameplay {

class IngameSkill;
class Player;

/// Drives one run: its state machine (`Loading`, `AutoPlay`, `Starting`, `Started`, `GameOver`),
/// the sub-stage it is played on, the equipped skill and the rune the hero can strike for stagger,
/// and ends it when the portal is destroyed, the hero dies or the player gives up. The hero, the
/// lanes and the portal decide the fighting and report here through the event bus. The same
/// machinery plays the menu's demonstration (`AutoPlay`).
class GameManager final : public Extensions::Singleton<GameManager> {
public:
    static constexpr float GameStartDelay = 1.0f;
    static constexpr float RuneStartDelay = 3.0f;
    /// The stage id of the menu's demonstration.
    static constexpr std::string_view AutoPlayStageId = "Autoplay";

    /// Scene data: the hero, the rune on the street and its pick-up effect, and their settings.
    Player* player = nullptr;
    std::shared_ptr<RemoteSettings::ReviveSettings> reviveSettings;
    Engine::SceneObject* runeObject = nullptr;
    Engine::SceneObject* runePickup = nullptr;
    std::shared_ptr<RemoteSettings::RuneSettings> runeSettings;
    /// Development: runs play this (chapter, sub-stage) instead of the saved progress.
    std::optional<std::pair<int, int>> stageOverride;

    Player& GetPlayer() const { return *player; }
    Enums::GameState GetState() const { return _state; }
    bool IsGameStarted() const { return _state == Enums::GameState::Started; }
    bool IsAutoPlay() const { return _state == Enums::GameState::AutoPlay; }
    bool IsTrial() const { return _trial; }
    bool IsRuneActive() const { return _runeActive; }
    /// The run's sub-stage (null before the first load).
    const std::shared_ptr<::SubStageSettings>& GetSubStageSettings() const { return _subStageSettings; }
    /// The run's skill, or null.
    IngameSkill* GetSkill() const { return _skill.get(); }

    /// The rune's world x.
    float GetRunePosition() const;
    /// Whether a strike towards `side` ending at `playerEndPos` reaches the rune (up to 0.6 beyond).
    bool WillHitRune(int side, float playerEndPos) const;
    /// A strike predicted to reach the rune has completed; ignored once the run is over.
    void OnRuneHit();

    /// The meta-game's power plus the `Power` buff: the unit of every damage of a run.
    static double GetTotalPower();
    /// The meta-game's value of `stat` plus its buff.
    static float GetTotalStat(Enums::Stat stat);
    int GetRevives() const;
    double GetReviveGemCost() const;

    /// Enters `Starting` (from `Loading` or `AutoPlay` only).
    void StartGame();
    /// Enters `AutoPlay` from any state.
    void StartAutoPlay();

    GameManager();
    ~GameManager() override;
    void OnEnable() override;
    void Update() override;

protected:
    void Initialize() override;

private:
    void ChangeState(Enums::GameState newState);
    void LoadStage(std::shared_ptr<::SubStageSettings> settings);
    void LoadStage(const std::string& stageId);
    void LoadStage(int stage, int subStage);
    void LoadCurrentStage();
    void SetupSkill();
    void DisposeSkill();
    void ToggleRuneSpawning(bool on);
    void ToggleRune(bool on);
    void CheckRune();
    void OnPlayerStateChanged(PlayerState state);
    void OnGameplayType(bool trial) { _trial = trial; }
    void OnGiveUp();
    void OnPortalDestroyed();
    void EndRun(float progress, float delay);

    std::shared_ptr<::SubStageSettings> _subStageSettings;
    double _runeStateStartTime = 0.0;
    bool _runeActive = false;
    Engine::Tween _runeScaleTween;
    Enums::GameState _state = Enums::GameState::Loading;
    double _stateStartTime = 0.0;
    bool _spawningRune = false;
    std::unique_ptr<IngameSkill> _skill;
    /// A disposed skill lives until the next frame: the run can end inside the skill's own hit.
    std::unique_ptr<IngameSkill> _retiredSkill;
    bool _trial = false;
    bool _runEnded = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
