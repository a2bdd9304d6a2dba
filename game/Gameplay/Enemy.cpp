/*
 * Runs one enemy as a state machine. Each `Update` measures the hero's distance if the enemy is
 * first, holds a follower behind the one in front of it, then advances the current state.
 * `ChangeCurrentState` enters a state: it stamps the start time and picks the animation and the
 * reaction's end points, which `Update` reads on later frames. Events from `ObserverService` make
 * enemies wait, run again or, for a boss, charge. `WillGetHit` spends a reaction; `GotHit` leads
 * to `Die` and `Reset`, though an ordinary hit during a dodge or jump is ignored.
 */
#include "Gameplay/Enemy.h"

#include "Gameplay/GameplayTutorialManager.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Managers/RagdollPoolManager.h"
#include "Gameplay/Player.h"
#include "Gameplay/Ragdoll.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/EnemySettings.h"
#include "Utility/EnumText.h"
#include "Utility/Math.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Gameplay {

using Enums::HitReactionType;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// In seconds. A dodge or jump takes this long, the mark lights when the meeting is this near, and
// `GetHitPosition` looks this far ahead, so a change shifts all three together.
constexpr float ReactionDuration = 0.1f;
constexpr float BossRecoveryDuration = 0.1f;
constexpr float RecoveryDuration = 0.35f;
constexpr float QueueSpacing = 3.0f;
constexpr float BossKillSpeed = 50.0f;
constexpr float BossExtraSpeed = 3.0f;
constexpr float KnockbackDistance = 3.0f;

Player& GetPlayer() {
    return GameManager::instance->GetPlayer();
}

float GetPlayerX() {
    return GetPlayer().GetTransform().GetPosition().x;
}

bool IsAutoPlay() {
    return GameManager::instance->IsAutoPlay();
}

}  // namespace

// The order matters: `_isBoss` selects the distances, the subscription and the first state, and
// `_weaponCategory` must be set before `ChangeCurrentState`, which picks the boss's spawn
// animation by it.
void Enemy::Initialize(int side, const RemoteSettings::EnemySettings& settings) {
    headBone = skeleton ? skeleton->FindBone("headCenter") : nullptr;
    _isBoss = settings.boss;
    _attackStartDistance = _isBoss ? 5.0f : 4.0f;
    _attackRange = _isBoss ? 1.2f : 1.0f;
    if (_isBoss) SubscribeBoss();

    if (hitMarkSr) hitMarkSr->SetEnabled(!IsAutoPlay());

    _weaponCategory = std::string(Utilities::EnumToString(settings.weaponCategory));
    EquipWeapon(settings.GetWeaponPath(), settings.weaponCategory);
    EquipHat(settings.GetHatPath());

    _hitReactions.assign(settings.hitReactions.begin(), settings.hitReactions.end());
    _isSpecial = !_hitReactions.empty();
    ShowMarkGlyph();

    GetTransform().SetLocalScale({settings.scale, settings.scale, 1.0f});
    SetItemColors(settings.color);

    ChangeSide(side);
    // Must follow `ChangeSide`, which sets the opposite flip, or leaves the flip alone when the
    // side has not changed.
    if (skeleton) skeleton->SetFlipX(side > 0);

    ChangeCurrentState(_isBoss ? EnemyState::Spawning : EnemyState::Running);
    _canBeMarked = true;
    if (skeleton) skeleton->SetEnabled(true);
}

void Enemy::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&Enemy::OnEnemyAttackHitStarted>(ObserverEvent::EnemyAttackHitStarted, this);
    subscriptions +=
        bus.Subscribe<&Enemy::OnPlayerStateChanged>(ObserverEvent::Gameplay::OnPlayerStateChanged, this);
    subscriptions +=
        bus.Subscribe<&Enemy::OnPlayerRecovered>(ObserverEvent::Gameplay::OnPlayerRecovered, this);
    subscriptions += bus.Subscribe<&Enemy::OnWaitPlayer>(ObserverEvent::Gameplay::OnTutorialStarted, this);
    // The animation listener captures `this` and is not among the subscriptions, so `OnDisable`
    // has to clear it by hand.
    if (skeleton && skeleton->GetState()) {
        skeleton->GetState()->listeners.onEvent =
            [this](Engine::TrackEntry&, const Engine::AnimationEvent& event) { OnAnimationEvent(event); };
    }
}

void Enemy::OnDisable() {
    // The boss's subscription ends with the others, right after this.
    _bossSubscribed = false;
    if (skeleton && skeleton->GetState()) skeleton->GetState()->listeners.onEvent = nullptr;
}

void Enemy::SubscribeBoss() {
    if (_bossSubscribed) return;
    _bossSubscribed = true;
    GetSubscriptions() +=
        ObserverService::instance->Subscribe<&Enemy::OnBossWin>(ObserverEvent::Gameplay::OnBossWin, this);
}

HitReactionType Enemy::GetNextReaction() const {
    return _hitReactions.empty() ? HitReactionType::None : _hitReactions.front();
}

// `_side` serves as a sign: 1 stands at greater x than the hero, -1 at smaller, so an offset
// multiplied by it points away from the hero.
void Enemy::ChangeSide(int side) {
    if (side == _side) return;
    Character::ChangeSide(side);
    if (skeleton) skeleton->SetFlipX(side < 0);
}

float Enemy::GetHitPosition() const {
    float x = headFollower ? headFollower->GetPosition().x
                           : (skeleton ? skeleton->GetBoneWorldPosition("headCenter").x
                                       : GetTransform().GetPosition().x);
    // A running enemy moves towards the hero, hence the minus: at speed 5 on side 1 the aim shifts
    // by 5 * -1 * 0.1 = -0.5.
    if (_currentState == EnemyState::Running) {
        x += EnemyManager::instance->GetCurrentEnemyMovementSpeed() * static_cast<float>(-_side) *
             ReactionDuration;
    }
    return x;
}

// The switch still finds the state being left in `_currentState`, since the new one is stored only
// at the end. Speed 1 and automatic stepping are defaults that a case may override.
void Enemy::ChangeCurrentState(EnemyState state) {
    _stateStartTime = Engine::Time::GetTime();
    Engine::AnimationState* animation = skeleton ? skeleton->GetState() : nullptr;
    float animationSpeed = 1.0f;
    bool manual = false;

    switch (state) {
        case EnemyState::Running:
            // Winds the blow back to its beginning, so that the next `Attacking` does not start
            // part-way through.
            if (_currentState == EnemyState::Recovering || _currentState == EnemyState::Attacking)
                _previousTrackTime = 0.0f;
            if (animation) animation->SetAnimation(0, "Run", true);
            animationSpeed = EnemyManager::instance->GetCurrentEnemyMovementSpeed() / 5.0f;
            break;
        case EnemyState::Attacking:
            if (animation) animation->SetAnimation(0, _weaponCategory + "Fatality", false);
            manual = true;
            break;
        case EnemyState::Hitting:
            _bossKillTrigger = false;
            ObserverService::instance->Notify(ObserverEvent::EnemyAttackHitStarted, _side, _weaponCategory);
            break;
        case EnemyState::Dodging: {
            _reactionStartPos = GetTransform().GetPosition().x;
            const float s = static_cast<float>(_side);
            // Away from the hero: from 4 on side 1 a normal enemy ends at 5 and a boss at 6, or at
            // 9 with the knockback, which one reaction uses up.
            _reactionTargetPos = _reactionStartPos + (_isBoss ? 2.0f : 1.0f) * s;
            if (_knockbackWhenHit) {
                _reactionTargetPos += KnockbackDistance * s;
                _knockbackWhenHit = false;
            }
            if (animation)
                animation->SetAnimation(0, "Block" + std::to_string(Engine::Random::Range(0, 2)), false);
            break;
        }
        case EnemyState::JumpingBehind: {
            _reactionStartPos = GetTransform().GetPosition().x;
            const float s = static_cast<float>(_side);
            // Measured from where the hero's attack ends, towards the other side: with that point
            // at 2 on side 1, a normal enemy lands at 0.5, a boss at -1, and a boss with knockback
            // at -4.
            _reactionTargetPos = GetPlayer().GetAttackEndPos() - 1.5f * s * (_isBoss ? 2.0f : 1.0f);
            if (_knockbackWhenHit) {
                _reactionTargetPos -= KnockbackDistance * s;
                _knockbackWhenHit = false;
            }
            // `_side` keeps its old value during the flight; `FinishJump` swaps it on landing.
            _jumpPending = true;
            if (animation)
                animation->SetAnimation(0, "Block" + std::to_string(Engine::Random::Range(0, 2)), false);
            break;
        }
        case EnemyState::WaitingPlayer:
            if (animation) animation->SetAnimation(0, _weaponCategory + "Idle", true);
            break;
        case EnemyState::Dying:
            break;
        case EnemyState::Recovering:
            if (_isBoss) {
                ObserverService::instance->Notify(ObserverEvent::Gameplay::OnDamageContextPosition,
                                                  GetTransform().GetPosition());
                ObserverService::instance->Notify(ObserverEvent::Gameplay::OnBossHit);
            }
            break;
        case EnemyState::Spawning: {
            // Held until the boss's "SpawnComplete" animation event, where `OnAnimationEvent`
            // lifts the block.
            ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, true);
            const bool twoHanded =
                _weaponCategory == "Spear" || _weaponCategory == "Axe" || _weaponCategory == "Sword2h";
            if (animation) animation->SetAnimation(0, twoHanded ? "BossSpawn2h" : "BossSpawn", false);
            break;
        }
    }

    // Applied on every change, so leaving `Attacking`, whose animation `Update` steps by distance,
    // also returns the skeleton to normal playback.
    if (skeleton) {
        skeleton->timeScale = animationSpeed;
        skeleton->manualStepping = manual;
    }
    _currentState = state;
}

void Enemy::Update() {
    const Engine::Vector3 position = GetTransform().GetPosition();
    if (hitMarkSr && skeleton && headBone) {
        const Engine::Vector3 head = skeleton->GetBoneWorldPosition(*headBone);
        const float lift = (_isBoss || _isSpecial) ? 0.2f : 0.0f;
        hitMarkSr->GetTransform().SetPosition(
            {head.x + hitMarkOffset.x, head.y + hitMarkOffset.y + lift, position.z + hitMarkOffset.z});
    }

    // `_distanceToPlayer` is refreshed for the first enemy alone, so the states below test it
    // together with `_first`. While a markable enemy stays marked, this also sends `OnHitMarked`
    // every frame.
    if (_first && _currentState != EnemyState::Dying) {
        UpdateTimeToMeet();
        ToggleHitMarked(_timeToMeetPlayer <= ReactionDuration);
    }

    if (!_first) {
        // Null at the head of the lane and out of any lane (in the pool).
        const Enemy* front = EnemyManager::instance->GetLane(_side).GetInFrontOf(*this);
        // A follower closer than the spacing is put back: with the front at 4 on side 1, one at 6
        // moves to 7. An attacking front does not push its followers.
        if (front && front->_currentState != EnemyState::Attacking) {
            const float frontX = front->GetTransform().GetPosition().x;
            const float s = static_cast<float>(_side);
            if ((position.x - frontX) * s <= QueueSpacing) {
                GetTransform().SetPosition({frontX + QueueSpacing * s, position.y, position.z});
            }
        }
    }

    const float t = static_cast<float>(Engine::Time::GetTime() - _stateStartTime);
    switch (_currentState) {
        case EnemyState::Running:
            Run();
            if (_first && _distanceToPlayer < _attackStartDistance) {
                // When `CheckTutorial` returns true, the wind-up is put off and the mark is forced
                // on. `_canBeMarked` has to be set first, or `ToggleHitMarked` would return before
                // colouring the mark.
                if (GameplayTutorialManager::instance->CheckTutorial(*this)) {
                    _canBeMarked = true;
                    ToggleHitMarked(true);
                    return;
                }
                ChangeCurrentState(EnemyState::Attacking);
            }
            break;
        case EnemyState::Attacking:
            // The blow is abandoned when the enemy is no longer first or the hero gets too far
            // away. `Run` moves it in every case; while the hero cannot be hit, only the pose
            // holds.
            if (!_first || _distanceToPlayer > _attackStartDistance) {
                ChangeCurrentState(EnemyState::Running);
            } else if (GetPlayer().CanBeHit()) {
                const float d = _distanceToPlayer;
                // Track time by distance: a normal enemy gets 0 at 4, 0.25 at 2.5 and 0.5 at its
                // range of 1. `Run` lets it come as near as 0.9, so the value can slightly pass
                // 0.5.
                const float p = Utilities::Math::Clamp01(
                    (1.0f - (d - _attackRange) / (_attackStartDistance - _attackRange)) * 0.5f);
                if (skeleton && skeleton->GetState()) {
                    // Going back to the last position and stepping by the difference brings the
                    // track to `p`, whatever the frame time was.
                    if (Engine::TrackEntry* track = skeleton->GetState()->GetCurrent(0))
                        track->SetTrackTime(_previousTrackTime);
                    skeleton->Step(p - _previousTrackTime);
                }
                _previousTrackTime = p;
                if (d <= _attackRange) ChangeCurrentState(EnemyState::Hitting);
            }
            Run();
            break;
        case EnemyState::Dodging:
        case EnemyState::JumpingBehind: {
            // Linear from start to target: a dodge from 4 to 5 stands at 4.5 after 0.05 s. The
            // clamp makes a late last frame end on the target instead of past it.
            const float x = _reactionStartPos + Utilities::Math::Clamp01(t / ReactionDuration) *
                                                    (_reactionTargetPos - _reactionStartPos);
            const Engine::Vector3 now = GetTransform().GetPosition();
            GetTransform().SetPosition({x, now.y, now.z});
            if (t >= ReactionDuration) {
                // Tested before the state changes below, or the jump would not swap sides.
                if (_currentState == EnemyState::JumpingBehind) FinishJump();
                ChangeCurrentState(EnemyState::Recovering);
                _willGetHit = false;
            }
            break;
        }
        case EnemyState::Recovering:
            // A strike announced during recovery keeps the enemy here, since `_willGetHit` is
            // cleared only when a reaction ends or in `Reset`.
            if (t > (_isBoss ? BossRecoveryDuration : RecoveryDuration) && !_willGetHit) {
                ChangeCurrentState(_isTutorial ? EnemyState::WaitingPlayer : EnemyState::Running);
            }
            break;
        case EnemyState::Hitting:
        case EnemyState::WaitingPlayer:
        case EnemyState::Dying:
        case EnemyState::Spawning:
            break;
    }
}

void Enemy::FinishJump() {
    // `_jumpPending` lets each jump swap sides once. The event goes out while `_side` is still the
    // side being left, and carries that side.
    if (!_jumpPending) return;
    _jumpPending = false;
    const int oldSide = _side;
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnEnemyJumped, this, oldSide);
    ChangeSide(-oldSide);
    if (skeleton) skeleton->SetFlipX(_side > 0);
}

void Enemy::Run() {
    const float speed =
        (_bossKillTrigger ? BossKillSpeed : EnemyManager::instance->GetCurrentEnemyMovementSpeed()) +
        (_isBoss ? BossExtraSpeed : 0.0f);
    const Engine::Vector3 position = GetTransform().GetPosition();
    float x = position.x - speed * Engine::Time::GetDeltaTime() * static_cast<float>(_side);
    const float heroX = GetPlayerX();
    // The enemy stops 0.9 from the hero. That has to stay below both attack ranges (1.0 and 1.2),
    // or `Run` would hold it too far away to strike.
    x = _side > 0 ? std::max(x, heroX + _playerMinDistance) : std::min(x, heroX - _playerMinDistance);
    GetTransform().SetPosition({x, position.y, position.z});
}

void Enemy::UpdateTimeToMeet() {
    _distanceToPlayer = std::abs(GetPlayerX() - GetTransform().GetPosition().x);
    const float closing =
        GetPlayer().GetSpeed() + (_currentState == EnemyState::Running
                                      ? EnemyManager::instance->GetCurrentEnemyMovementSpeed()
                                      : 0.0f);
    // Halving the distance of a marked enemy keeps the mark from flickering: at a closing speed of
    // 10 it lights at 1 unit and goes out beyond 2.
    const float distance = _hitMarked ? _distanceToPlayer * HitMarkLoseDistanceMultiplier : _distanceToPlayer;
    // Nobody closes in (a hero without a weapon record, enemies standing): never met.
    _timeToMeetPlayer = closing > 0.0f ? distance / closing : INFINITY;
}

void Enemy::ToggleHitMarked(bool marked) {
    _hitMarked = marked;
    if (!_canBeMarked) return;
    if (hitMarkSr) hitMarkSr->SetColor(marked ? Engine::Color{1, 1, 1, 1} : Engine::Color{0, 0, 0, 1});
    ShowMarkGlyph();
    if (marked) ObserverService::instance->Notify(ObserverEvent::Gameplay::OnHitMarked, this);
}

void Enemy::SetFirst(bool first) {
    _first = first;
    // `Update` refreshes the mark only for the first enemy, so it has to be taken off here.
    if (!first) ToggleHitMarked(false);
}

void Enemy::ToggleHitMarkArrow(bool show) {
    if (hitMarkArrowSr) hitMarkArrowSr->GetSceneObject()->SetActive(show);
}

void Enemy::RemoveHitReactions() {
    if (!_isBoss) _hitReactions.clear();
}

void Enemy::WillGetHit() {
    _willGetHit = true;
    if (skeleton) skeleton->manualStepping = false;
    if (_hitReactions.empty()) return;

    if (_hitReactions.front() == HitReactionType::BossReaction) {
        // The boss's choice depends only on the stage and how often it has reacted, not on how
        // much randomness the run used before.
        const Engine::Random::State saved = Engine::Random::GetState();
        // The seed rises by one with each reaction: a hash of 100 gives 100, 101, 102. Adding as
        // unsigned wraps around, where a signed overflow would be undefined. The boss's entry is
        // not popped, which makes it endless.
        Engine::Random::InitState(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(EnemyManager::instance->GetStageHash()) +
                                      static_cast<std::uint32_t>(_bossReactionCount)));
        const int choice = Engine::Random::Range(0, 2);
        // Restored before `ChangeCurrentState`, whose own draw for the block animation then
        // continues the run's sequence.
        Engine::Random::SetState(saved);
        ChangeCurrentState(choice == 1 ? EnemyState::JumpingBehind : EnemyState::Dodging);
        ++_bossReactionCount;
    } else {
        const HitReactionType reaction = _hitReactions.front();
        _hitReactions.pop_front();
        ChangeCurrentState(reaction == HitReactionType::JumpBehind ? EnemyState::JumpingBehind
                                                                   : EnemyState::Dodging);
    }
    if (_hitReactions.empty()) SetItemColors(Engine::Color{1, 1, 1, 1});
    ShowMarkGlyph();
}

void Enemy::ShowMarkGlyph() {
    _markGlyph = _hitReactions.empty() ? HitReactionType::None : _hitReactions.front();
    const GameManager* game = GameManager::instance.Get();
    const bool demonstration = game && game->IsAutoPlay();  // the demonstration shows no marks
    const Engine::Color shade =
        _hitMarked && _canBeMarked ? Engine::Color{0, 0, 0, 1} : Engine::Color{1, 1, 1, 1};
    bool glyphShown = false;
    for (std::size_t i = 0; i < hitMarkGlyphSrs.size(); ++i) {
        Engine::SpriteRenderer* glyph = hitMarkGlyphSrs[i];
        if (!glyph) continue;
        // The enum's value is the index; a value without a slot leaves every glyph off, and the
        // mark falls back to its plain size.
        const bool shown = static_cast<std::size_t>(_markGlyph) == i && !demonstration;
        glyph->SetEnabled(shown);
        glyph->SetColor(shade);
        glyphShown = glyphShown || shown;
    }
    if (hitMarkSr) hitMarkSr->size = glyphShown ? hitMarkGlyphSize : hitMarkSize;
}

void Enemy::GotHit(Engine::Vector2 hitVector, bool instantKill, bool crit) {
    if (!instantKill && (_currentState == EnemyState::Dodging || _currentState == EnemyState::JumpingBehind))
        return;
    // A further hit while `Die` is still at work, for instance if the wipe reaches this enemy,
    // ends here instead of killing it twice.
    if (_dying) return;
    Die(hitVector, instantKill, crit);
}

// The report, the ragdoll and the wipe need the enemy's flags and pose, so `Reset` comes last. An
// instant kill sends no position, report or sound.
void Enemy::Die(Engine::Vector2 hitVector, bool instantKill, bool crit) {
    _dying = true;
    auto& bus = *ObserverService::instance;
    if (!instantKill)
        bus.Notify(ObserverEvent::Gameplay::OnDamageContextPosition, GetTransform().GetPosition());
    bus.Notify(ObserverEvent::Gameplay::OnEnemyDeath, _side, instantKill, crit);
    ChangeCurrentState(EnemyState::Dying);

    if (instantKill) {
        // Replaces the passed vector with a throw upwards and away from the hero: {-3, 10} on side
        // -1.
        hitVector = {3.0f * static_cast<float>(_side), 10.0f};
    } else {
        Meta::Objective::ObjectiveReport::ReportEnemyDeath(_isSpecial, false, IsAutoPlay());
        bus.Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("EnemyDeath"));
    }

    if (auto* ragdolls = RagdollPoolManager::instance.Get()) {
        if (Ragdoll* ragdoll = ragdolls->Get()) ragdoll->Activate(hitVector, *this, 0, crit);
    }

    // Read before the enemy is handed to the manager. An instant kill does not wipe, so enemies
    // killed that way cannot start another wipe.
    const bool wipe = !instantKill && (_isTutorial || _killAllWhenDead);
    EnemyManager::instance->OnEnemyDestroyed(this);
    if (wipe) EnemyManager::instance->KillAllEnemies(true);
    Reset();
}

void Enemy::Reset() {
    _bossReactionCount = 0;
    if (landEffect) landEffect->SetActive(false);
    _willGetHit = false;
    _isSpecial = false;
    _isTutorial = false;
    _killAllWhenDead = false;
    _knockbackWhenHit = false;
    _bossKillTrigger = false;
    _jumpPending = false;
    _dying = false;
    _hitReactions.clear();
    _previousTrackTime = 0.0f;
    _currentState = EnemyState::Running;
    _first = false;
    _hitMarked = false;
    if (hitMarkSr) hitMarkSr->SetColor({0, 0, 0, 1});
    ShowMarkGlyph();
    ToggleHitMarkArrow(false);
    DestroyCape();
    if (!skeleton) return;
    skeleton->manualStepping = false;
    skeleton->timeScale = 1.0f;
    if (auto* animation = skeleton->GetState()) {
        // The setup pose is restored before "Run" starts, or bones which that animation does not
        // move would keep their last pose.
        animation->ClearTrack(0);
        if (auto* pose = skeleton->GetSkeleton()) pose->SetToSetupPose();
        animation->SetAnimation(0, "Run", true);
    }
}

void Enemy::OnEnemyAttackHitStarted(int side, std::string) {
    // When a strike starts on side 1, the first enemy there carries on, while its followers and
    // everyone on side -1 wait.
    if (!_first || side != _side) ChangeCurrentState(EnemyState::WaitingPlayer);
}

void Enemy::OnPlayerRecovered() {
    if (_currentState == EnemyState::WaitingPlayer || _currentState == EnemyState::Hitting) {
        ChangeCurrentState(EnemyState::Running);
    }
}

void Enemy::OnBossWin(int) {
    // From here `Run` charges at 50 + 3 = 53 until `Hitting` clears the trigger.
    _bossKillTrigger = true;
}

void Enemy::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (!_isBoss) return;
    if (event.name == "Land") {
        ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::string("BossLand"));
        if (landEffect) {
            // Switched off and on again, so that an effect still active from an earlier landing
            // restarts.
            landEffect->SetActive(false);
            landEffect->SetActive(true);
        }
        if (auto* camera = CameraManager::instance.Get()) camera->Shake();
    } else if (event.name == "SpawnComplete" && _currentState == EnemyState::Spawning) {
        ObserverService::instance->Notify(ObserverEvent::ToggleGameplayInputBlock, false);
        ChangeCurrentState(EnemyState::Running);
    }
}

}  // namespace Mirefold::Kavo2::Gameplay
