#pragma once

#include "Gameplay/EnemyState.h"
#include "Gameplay/IngameCharacter.h"
#include "Gameplay/PlayerState.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/HitReactionType.h"
#include "engine/Core/Vector.h"

#include <array>
#include <deque>
#include <memory>
#include <string>

namespace Mirefold::Engine {
class SpriteRenderer;
class SceneObject;
class TrackEntry;
struct AnimationEvent;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::RemoteSettings {
struct EnemySettings;
}

namespace Mirefold::Kavo2::Gameplay {

/// One attacker: runs along its lane towards the hero, winds up its finishing blow as it closes
/// in (the blow's animation is scrubbed by distance) and kills the hero when it gets within its
/// attack range while the hero can be hit. Only the head of a lane can be marked and struck; the
/// lanes belong to `EnemyManager` (`EnemyLane`), which the enemy asks who runs in front of it.
/// Special enemies carry a queue of reactions (dodge back, jump over the hero to the other lane)
/// that they spend instead of dying; a boss has its own spawn, a longer reach, an endless
/// reaction and a charge when the hero turns its back on it. Pooled by `EnemyPoolManager`.
class Enemy final : public IngameCharacter {
public:
    static constexpr float HitMarkLoseDistanceMultiplier = 0.5f;

    /// Scene data: the mark above the head (white when marked), the tutorial's arrow, the dust of
    /// a boss landing, and the mark's offset from the head bone.
    Engine::SpriteRenderer* hitMarkSr = nullptr;
    Engine::SpriteRenderer* hitMarkArrowSr = nullptr;
    /// The glyph on the mark of each special kind (dodge, jump behind, boss), by `HitReactionType`:
    /// the one of the next reaction shows, in the mark's opposite shade.
    std::array<Engine::SpriteRenderer*, 3> hitMarkGlyphSrs{};
    /// The mark's size without a glyph and with one: a glyph needs room to read at a glance.
    Engine::Vector2 hitMarkSize{0.22f, 0.22f};
    Engine::Vector2 hitMarkGlyphSize{0.22f, 0.22f};
    /// The glyph shown now; `None` when the enemy has no reaction left.
    Enums::HitReactionType GetMarkGlyph() const { return _markGlyph; }
    Engine::SceneObject* landEffect = nullptr;
    Engine::Vector3 hitMarkOffset{};

    /// Sets the enemy up from `settings` on side `side`, where the spawner has just put it at the
    /// tail of that lane.
    void Initialize(int side, const RemoteSettings::EnemySettings& settings);

    bool IsBoss() const { return _isBoss; }
    float GetAttackRange() const { return _attackRange; }
    bool IsHitMarked() const { return _hitMarked; }
    bool IsSpecial() const { return _isSpecial; }
    bool HasReaction() const { return !_hitReactions.empty(); }
    /// The head of the reaction queue; `None` when empty.
    Enums::HitReactionType GetNextReaction() const;
    bool IsJumper() const { return GetNextReaction() == Enums::HitReactionType::JumpBehind; }
    bool IsTank() const { return GetNextReaction() == Enums::HitReactionType::Dodge; }
    bool IsFirst() const { return _first; }
    bool IsTutorial() const { return _isTutorial; }
    bool GetKillAllWhenDead() const { return _killAllWhenDead; }
    bool GetKnockbackWhenHit() const { return _knockbackWhenHit; }
    EnemyState GetCurrentState() const { return _currentState; }
    /// From the start of its death until it is back in the pool.
    bool IsDying() const { return _dying; }
    float GetTimeToMeetPlayer() const { return _timeToMeetPlayer; }
    float GetDistanceToPlayer() const { return _distanceToPlayer; }
    const std::string& GetWeaponCategoryName() const { return _weaponCategory; }

    /// Where the hero aims: the head's x, plus the way the enemy covers in 0.1 s while running.
    float GetHitPosition() const;
    /// A strike on it has started: it begins its reaction, if it has one.
    void WillGetHit();
    /// Dies, unless it is dodging or jumping (an instant kill always dies).
    void GotHit(Engine::Vector2 hitVector, bool instantKill, bool crit);

    /// Clearing it also unmarks the enemy.
    void SetFirst(bool first);
    void ToggleHitMarked(bool marked);
    void ToggleHitMarkArrow(bool show);
    void SetTutorial(bool tutorial) { _isTutorial = tutorial; }
    void SetKillAllWhenDeath(bool value) { _killAllWhenDead = value && !_isBoss; }
    void SetKnockbackWhenHit(bool value) { _knockbackWhenHit = _isBoss && value; }
    /// Empties the reaction queue of a normal enemy; a boss keeps its reactions.
    void RemoveHitReactions();
    /// Back to the state of a fresh pooled enemy.
    void Reset();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ChangeSide(int side) override;

private:
    /// Shows the glyph of the next reaction on the mark, in the mark's opposite shade.
    void ShowMarkGlyph();
    void ChangeCurrentState(EnemyState state);
    void Run();
    void UpdateTimeToMeet();
    void Die(Engine::Vector2 hitVector, bool instantKill, bool crit);
    void OnEnemyAttackHitStarted(int side, std::string category);
    void OnPlayerStateChanged(PlayerState state) { _canBeMarked = state == PlayerState::Idle; }
    void OnPlayerRecovered();
    void OnWaitPlayer() { ChangeCurrentState(EnemyState::WaitingPlayer); }
    void OnBossWin(int side);
    void OnAnimationEvent(const Engine::AnimationEvent& event);
    /// From `Initialize` until the boss is deactivated.
    void SubscribeBoss();
    void FinishJump();

    EnemyState _currentState = EnemyState::Running;
    std::deque<Enums::HitReactionType> _hitReactions;
    double _stateStartTime = 0.0;
    bool _first = false;
    bool _hitMarked = false;
    Enums::HitReactionType _markGlyph = Enums::HitReactionType::None;
    bool _canBeMarked = true;
    float _timeToMeetPlayer = 0.0f;
    float _distanceToPlayer = 0.0f;
    float _previousTrackTime = 0.0f;
    float _reactionTargetPos = 0.0f;
    float _reactionStartPos = 0.0f;
    bool _willGetHit = false;
    bool _isBoss = false;
    bool _isSpecial = false;
    bool _isTutorial = false;
    bool _killAllWhenDead = false;
    bool _knockbackWhenHit = false;
    bool _bossKillTrigger = false;
    bool _bossSubscribed = false;
    bool _jumpPending = false;
    bool _dying = false;
    int _bossReactionCount = 0;
    float _attackRange = 1.0f;
    float _playerMinDistance = 0.9f;
    float _attackStartDistance = 4.0f;
    std::string _weaponCategory;
};

}  // namespace Mirefold::Kavo2::Gameplay
