#pragma once

#include "Extensions/Singleton.h"
#include "Gameplay/Enemy.h"
#include "Gameplay/EnemyLane.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/HitReactionType.h"
#include "engine/Core/Vector.h"

#include <memory>

class SubStageSettings;

namespace Mirefold::Engine {
class CameraComponent;
class Transform;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::RemoteSettings {
struct EnemySettings;
}  // namespace Mirefold::Kavo2::RemoteSettings

namespace Mirefold::Kavo2::Gameplay {

class EnemyPoolManager;

/// Owns the two lanes (side -1 left, +1 right) and fills them during a run: where and when each
/// enemy appears, which enemy it is, and how fast every enemy runs. Spawning is deterministic per
/// sub-stage: the shared generator is re-seeded from the sub-stage's name hash, the lane and the
/// lane's spawn count before every spawn decision. Forwards the hero's strikes to the head of the
/// struck lane, keeps the lanes consistent through deaths and jumps, and spawns a boss sub-stage's
/// boss. A started run whose lanes are empty with nothing left to spawn is given up (logged), so a
/// sub-stage that can field nobody ends instead of running forever.
class EnemyManager final : public Extensions::Singleton<EnemyManager> {
public:
    static constexpr float ScreenBoundOffset = 3.0f;

    /// Scene data.
    Engine::Transform* leftEnemyContainer = nullptr;
    Engine::Transform* rightEnemyContainer = nullptr;
    EnemyPoolManager* enemyPoolManager = nullptr;
    Engine::CameraComponent* camera = nullptr;

    /// Stores the sub-stage, its name hash and whether it is a boss fight (sub-stage 0).
    void InitializeStage(std::shared_ptr<::SubStageSettings> settings);

    /// The head of the lane (+1 right, anything else left), or null.
    Enemy* GetFirstEnemy(int side) const;
    bool IsEnemyHitMarked(int side) const;
    bool IsEnemyBoss(int side) const;
    bool EnemyHasReaction(int side) const;
    /// The head's next reaction; the lane must not be empty (check `EnemyHasReaction`).
    Enums::HitReactionType GetEnemyNextReaction(int side) const;
    /// The right head if a boss, else the left head if a boss, else null.
    Enemy* GetBoss() const;
    /// The head of that lane dies of a strike, unless the lane is empty or it is reacting.
    void HitEnemy(int side, Engine::Vector2 hitVector, bool crit);
    /// Every enemy dies instantly (right lane first, each from head to tail); bosses are skipped
    /// with `spareBoss`.
    void KillAllEnemies(bool spareBoss);
    float GetCurrentEnemyMovementSpeed() const { return _enemySpeed; }
    void OnEnemyDestroyed(Enemy* enemy);
    void Reset();
    void ToggleSpawning(bool spawning) { _spawning = spawning; }

    bool GetBossFight() const { return _bossFight; }
    int GetStageHash() const { return _stageHash; }
    int GetDifficultyCounter() const { return _difficultyCounter; }
    const EnemyLane& GetLane(int side) const { return side == 1 ? _rightEnemies : _leftEnemies; }
    int GetSpawnCount(int side) const { return side == 1 ? _rightEnemySpawnCount : _leftEnemySpawnCount; }
    bool IsSpawning() const { return _spawning; }

    /// The smallest gap multiplier: from the sub-stage's minimum to 4 over the first 60 kills.
    int GetMinGap() const;
    /// Recomputes the lanes' speed from the difficulty counter.
    void SetEnemySpeed();
    /// Puts an enemy at the tail of lane `side` at world x `x`: `settings`, or when null the
    /// sub-stage's choice for the lane's next enemy; a new object with `forceInit`. Null when
    /// there is no enemy to spawn (no settings, no template).
    Enemy* SpawnEnemy(int side, float x, const RemoteSettings::EnemySettings* settings, bool forceInit);

    void OnEnable() override;
    void Update() override;

private:
    EnemyLane& Lane(int side) { return side == 1 ? _rightEnemies : _leftEnemies; }
    void SpawnEnemies(int side);
    void OnPlayWillHitEnemy(int side);
    void OnEnemyDeath(int side, bool instantKill, bool crit);
    void OnBossHit();
    void OnWeaponChanged() { KillAllEnemies(false); }
    void OnGameStateChanged(Enums::GameState state);
    void OnEnemyJumped(Enemy* enemy, int side);
    float GetSpawnLine(int side) const;

    std::shared_ptr<::SubStageSettings> _subStageSettings;
    EnemyLane _leftEnemies;
    EnemyLane _rightEnemies;
    bool _spawning = false;
    float _enemySpeed = 0.0f;
    int _difficultyCounter = 0;
    int _leftEnemySpawnCount = 0;
    int _rightEnemySpawnCount = 0;
    bool _autoplay = false;
    bool _gameOver = false;
    int _stageHash = 0;
    bool _bossFight = false;
    // Nothing more will spawn in this run (a boss fights alone, or the sub-stage names no enemy):
    // once the lanes are empty the run is over rather than waiting for nobody.
    bool _nothingLeftToSpawn = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
