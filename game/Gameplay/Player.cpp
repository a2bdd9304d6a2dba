/*
 * Runs the hero as a state machine: strike sides from the bus wait in a queue, Idle takes the next
 * one, the dash lasts AttackDuration, and the strike ends in Idle if it landed or Staggered if
 * not. SetupAttack decides the outcome before the dash and ResolveAttack carries it out
 * afterwards. ChangeCurrentState updates the new state at once, so one call can pass through
 * several states, with _stateEndTimeOffset carrying the time overrun along. An enemy's blow leads
 * to Dying, which ends in a strike back or in Dead. Equipment events supply the weapon settings
 * behind ranges, sounds and animation names.
 */
#include "Gameplay/Player.h"

#include "Gameplay/BulletTrail.h"
#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Meta/Items/Accessory.h"
#include "Meta/Items/Weapon.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/WeaponCategorySettings.h"
#include "Utility/EnumText.h"
#include "Utility/Math.h"
#include "Utility/PoolManager.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TrailRendererComponent.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Gameplay {

using Enums::GameState;
using Enums::HitReactionType;
using Enums::Stat;
using Enums::WeaponCategory;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

/// A strike with nothing in reach stops this much short of the full range.
constexpr float MissShortfall = 0.6f;
/// With no recovery time, an enemy this much beyond the reach keeps the hero staggered.
constexpr float StaggerHoldMargin = 1.1f;
constexpr float DemonstrationMinDistance = 2.0f;
// Used both forward and upward: a hero at (0, 0) facing left fires from (-1.2, 1.2).
constexpr float MuzzleOffset = 1.2f;
constexpr float MissShotDistance = 20.0f;

Meta::Savables::ItemData* GetItemData() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
}

bool IsAutoPlay() {
    const GameManager* game = GameManager::instance.Get();
    return game && game->IsAutoPlay();
}

// Null without an enemy manager too, so callers need a single test.
Enemy* GetFirstEnemy(int side) {
    const EnemyManager* enemies = EnemyManager::instance.Get();
    return enemies ? enemies->GetFirstEnemy(side) : nullptr;
}

/// The hero's kind of weapon: bare fists without a weapon record.
WeaponCategory CategoryOf(const RemoteSettings::WeaponCategorySettings* settings) {
    return settings ? settings->category : WeaponCategory::Fist;
}

/// What a strike sounds like with `weapon`: as it swings, or as it lands (`landed`).
std::string StrikeSound(WeaponCategory weapon, bool landed) {
    if (weapon == WeaponCategory::Fist) return landed ? "UnarmedHit" : "UnarmedSwish";
    if (weapon == WeaponCategory::Revolver) return landed ? "GunHit" : "GunFire";
    return landed ? "WeaponHit" : "WeaponSwish";
}

template <typename... Ts, typename... Args>
void Notify(const ObserverSystem::EventId<Ts...>& event, Args... values) {
    ObserverService::instance->Notify(event, values...);
}

}  // namespace

// --- Properties -------------------------------------------------------------------------------

float Player::GetRange() const {
    // Bare fists have no settings record, which leaves the Range stat as the whole range.
    const float weapon = _weaponCategorySettings ? _weaponCategorySettings->range : 0.0f;
    return weapon + GameManager::GetTotalStat(Stat::Range);
}

float Player::GetReach() const {
    return _weaponCategorySettings ? _weaponCategorySettings->reach : 0.0f;
}

bool Player::CanBeHit() const {
    // During a strike, while dying and when dead the hero cannot be hit; _invulFrame also closes
    // Idle for the moment after a strike that landed.
    if (IsAutoPlay() || _invulFrame) return false;
    return _currentState == PlayerState::Idle || _currentState == PlayerState::Staggered;
}

std::string Player::GetCategoryName() const {
    // This text is the prefix of the skeleton's animation names, as in category + "Idle", so it
    // must match the names in the skeleton data.
    return std::string(Utilities::EnumToString(CategoryOf(_weaponCategorySettings.get())));
}

float Player::GetVisualReach(int counter) const {
    if (!_weaponCategorySettings) return 0.0f;
    const auto& reaches = _weaponCategorySettings->visualReach;
    // The combo has four steps, 0 to 3; a weapon that lists fewer reaches gets 0 for the missing
    // ones.
    return counter >= 0 && static_cast<std::size_t>(counter) < reaches.size()
               ? reaches[static_cast<std::size_t>(counter)]
               : 0.0f;
}

Engine::Vector2 Player::GetHitVector(int counter) const {
    if (!_weaponCategorySettings) return {};
    const auto& vectors = _weaponCategorySettings->hitVectors;
    return counter >= 0 && static_cast<std::size_t>(counter) < vectors.size()
               ? vectors[static_cast<std::size_t>(counter)]
               : Engine::Vector2{};
}

float Player::GetX() const {
    return GetTransform().GetPosition().x;
}

void Player::SetX(float x) {
    const Engine::Vector3 position = GetTransform().GetPosition();
    GetTransform().SetPosition({x, position.y, position.z});
}

void Player::PlaySound(std::string sound) const {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound, std::move(sound));
}

// --- Life cycle -------------------------------------------------------------------------------

void Player::Awake() {
    ConnectFigure();
}

// Runs from Awake and again from Start. The second pass finds the sky already without a parent and
// assigns an equal listener over the first.
void Player::ConnectFigure() {
    // The sky of an artifact tattoo stays where the hero stood, whatever the hero does.
    if (skyFollower && skyFollower->GetParent()) skyFollower->SetParent(nullptr, true);
    if (skeleton && skeleton->GetState()) {
        skeleton->GetState()->listeners.onEvent =
            [this](Engine::TrackEntry&, const Engine::AnimationEvent& event) { OnAnimationEvent(event); };
    }
}

void Player::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&Player::OnInput>(ObserverEvent::Input, this);
    subscriptions +=
        bus.Subscribe<&Player::OnEnemyAttackHitStarted>(ObserverEvent::EnemyAttackHitStarted, this);
    subscriptions +=
        bus.Subscribe<&Player::InitializeItems>(ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    subscriptions += bus.Subscribe<&Player::InitializeWeapon>(ObserverEvent::Item::OnWeaponChanged, this);
    subscriptions += bus.Subscribe<&Player::OnItemChanged>(ObserverEvent::Item::OnItemChanged, this);
    subscriptions +=
        bus.Subscribe<&Player::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions += bus.Subscribe<&Player::OnRevive>(ObserverEvent::Gameplay::OnRevive, this);
    subscriptions +=
        bus.Subscribe<&Player::ClearInputQueue>(ObserverEvent::Gameplay::OnClearInputQueue, this);
    subscriptions += bus.Subscribe<&Player::OnWaitPlayer>(ObserverEvent::Gameplay::OnTutorialStarted, this);
}

void Player::Start() {
    // A hero wired after it woke (built outside a template) connects now.
    ConnectFigure();
    // A hero made after the menu faded in (a run started directly) still takes its equipment.
    if (!_itemsInitialized) InitializeItems();
}

void Player::OnDestroy() {
    // The listener captured a raw `this`, so it has to go before the hero does.
    if (skeleton && skeleton->GetState()) skeleton->GetState()->listeners.onEvent = nullptr;
    // ConnectFigure took the sky out of the hero's hierarchy, so it would not go down with the
    // hero as a child.
    if (skyFollower) Engine::Destroy(&skyFollower->GetSceneObject());
    Character::OnDestroy();
}

void Player::Update() {
    // Runs before UpdateState, so a strike chosen here is queued in time for the Idle branch to
    // start it this same frame.
    if (IsAutoPlay() && _currentState == PlayerState::Idle) UpdateDemonstration();
    UpdateState();
}

// --- Input and states -------------------------------------------------------------------------

void Player::OnInput(int side) {
    if (_currentState == PlayerState::Staggered || _currentState == PlayerState::Dead) return;
    // The Dying branch of UpdateState does not read the queue, so a strike made then has to be
    // processed directly. Entering Dying empties the queue, which is what lets this test pass.
    if (_currentState == PlayerState::Dying && _inputQueue.empty()) {
        ProcessInput(side);
        return;
    }
    _inputQueue.push_back(side);
}

void Player::ProcessInput(int side) {
    if (_currentState == PlayerState::Attacking || _currentState == PlayerState::Staggered) return;
    // A dying hero may strike only while a death cheat or a revive is left. Recover and OnRevive
    // depend on this and pay for the strike after making it.
    if (_currentState == PlayerState::Dying && _hp <= 0 && _revives <= 0) return;
    ChangeSide(side);
    ChangeCurrentState(PlayerState::Attacking);
}

void Player::ChangeSide(int side) {
    if (side == _side) return;
    Character::ChangeSide(side);
    if (skeleton) skeleton->SetFlipX(side < 0);
}

void Player::ChangeCurrentState(PlayerState state) {
    // A state that follows a late end starts in the past: at time 5.00 with an overrun of 0.02 it
    // starts at 4.98, and its first update sees t = 0.02. Chained strikes therefore lose no time
    // to the frame rate.
    _stateStartTime = Engine::Time::GetTime() - _stateEndTimeOffset;

    switch (state) {
        case PlayerState::Idle:
            ShowWeapons();
            ToggleTrails(false);
            // Drawn anew on each Idle entry, so the demonstration does not strike at the same
            // distance every time.
            if (IsAutoPlay()) DrawDemonstrationDistances();
            break;
        case PlayerState::Attacking:
            ShowWeapons();
            SetupAttack();
            break;
        case PlayerState::Staggered:
            ToggleTrails(false);
            // Strikes queued during the missed dash are dropped; otherwise they would fire as soon
            // as the stagger ended.
            _inputQueue.clear();
            // A staggered hero is open to a blow, whatever the strike before the miss protected.
            _invulFrame = false;
            break;
        case PlayerState::Dying:
            ToggleTrails(false);
            _inputQueue.clear();
            // Taken without the overrun offset that _stateStartTime includes, because the death
            // delays count from the blow itself.
            _deathStartTime = Engine::Time::GetTime();
            // Input is held only if there is a way back, and Recover or OnRevive releases it once.
            // Slow motion belongs to the death cheat; the revive path stops time completely in
            // UpdateState.
            if (_hp > 0 || _revives > 0) {
                Notify(ObserverEvent::ToggleGameplayInputBlock, true);
                if (_hp > 0) StartSlowMotion();
            }
            if (skeleton && skeleton->GetState()) {
                Engine::TrackEntry* entry = skeleton->GetState()->SetAnimation(
                    0, _fatalityWeaponCategoryName + "FatalityGotHitPlayer", false);
                // No blending: the fatality has to start on its own first pose, in step with the
                // enemy's blow.
                if (entry) entry->mixDuration = 0.0f;
            }
            PlaySound("PlayerHit");
            break;
        case PlayerState::Dead:
            ToggleTrails(false);
            StopSlowMotion();
            PlaySound("PlayerDeath");
            break;
    }

    _currentState = state;
    // Already spent on the start time above. It is cleared before UpdateState, which may store a
    // new overrun for the next change.
    _stateEndTimeOffset = 0.0f;
    Notify(ObserverEvent::Gameplay::OnPlayerStateChanged, state);
    // UpdateState can change the state again and nest into this method. Only the outermost call
    // clears the flag, so the Idle branch sees it set throughout the chain.
    const bool outer = !_enteringState;
    _enteringState = true;
    // The state may have moved on when this returns, for example from Idle into a queued strike,
    // so callers must read _currentState again instead of assuming `state`.
    UpdateState();
    if (outer) _enteringState = false;
}

void Player::SetupAttack() {
    const int s = _side;
    const float side = static_cast<float>(s);
    const int c = _attackCounter;
    const float x = GetX();

    // Turning the back on a boss: it charges (and wins). The hero does not dash and reaches nothing.
    if (const Enemy* behind = GetFirstEnemy(-s); behind && behind->IsBoss()) {
        Notify(ObserverEvent::Gameplay::OnBossWin, s);
        // Makes ResolveAttack skip the miss shot. Equal start and end positions hold the hero in
        // place for the full AttackDuration, after which the strike counts as a miss and staggers.
        _strikeSetUp = false;
        _attackStartPos = x;
        _attackEndPos = x;
        _willHitEnemy = false;
        _willHitRune = false;
        _hittingSpecialEnemy = false;
        return;
    }
    _strikeSetUp = true;

    ToggleTrails(true);
    _attackStartPos = x;
    const Enemy* enemy = GetFirstEnemy(s);
    // The mark on the enemy decides the hit; no distance is measured here.
    _willHitEnemy = enemy && enemy->IsHitMarked();
    // Without an enemy the rune is tested at full stretch: from x = 0 facing left, with range 3
    // and visual reach 1, the tested point is -4.
    _willHitRune =
        !_willHitEnemy && GameManager::instance->WillHitRune(s, x + (GetRange() + GetVisualReach(c)) * side);

    // GetAttackEndPos reads _attackStartPos, both hit flags and the attack counter, so all of them
    // must have their values for this strike by now.
    _attackEndPos = GetAttackEndPos(enemy);
    // A target closer than the visual reach would put the end behind the hero: from x = 0 facing
    // right, a hit position of 1 and a reach of 1.5 give -0.5. The hero then strikes on the spot.
    if ((_attackEndPos - x) * side < 0.0f) _attackEndPos = _attackStartPos;

    // A rune just past the enemy is taken with it.
    if (_willHitEnemy)
        _willHitRune = GameManager::instance->WillHitRune(s, _attackEndPos + GetVisualReach(c) * side);

    _hittingSpecialEnemy = _willHitEnemy && EnemyManager::instance->EnemyHasReaction(s);
    // Left stale when the enemy has no reaction, so it may be read only while _hittingSpecialEnemy
    // is set.
    if (_hittingSpecialEnemy) _specialEnemyType = EnemyManager::instance->GetEnemyNextReaction(s);

    if (_willHitEnemy) Notify(ObserverEvent::Gameplay::OnPlayWillHitEnemy, s);

    // Must come after the reach lookups above, which use the old value. From here on the new value
    // names the strike: 0 becomes 1 and plays "Attack1", 3 wraps to 0 and plays "Attack0", and
    // ResolveAttack picks its hit vector by it.
    _attackCounter = (c + 1) % 4;
    if (skeleton && skeleton->GetState()) {
        const std::string category = GetCategoryName();
        skeleton->GetState()->SetAnimation(0, category + "Attack" + std::to_string(_attackCounter), false);
        // Queued behind the strike, so the figure falls back to its idle loop by itself; the Idle
        // entry in ChangeCurrentState sets no animation.
        skeleton->GetState()->AddAnimation(0, category + "Idle", true, 0.0f);
    }

    PlaySound(StrikeSound(CategoryOf(_weaponCategorySettings.get()), false));
}

float Player::GetAttackEndPos(const Enemy* enemy) const {
    const float side = static_cast<float>(_side);
    const float reach = GetVisualReach(_attackCounter);
    // Stops short by the visual reach, so that the weapon and not the body meets the target: a hit
    // position of 5 with reach 1.5 gives 3.5 facing right, and -5 gives -3.5 facing left.
    if (_willHitEnemy && enemy) return enemy->GetHitPosition() - reach * side;
    if (_willHitRune) return GameManager::instance->GetRunePosition() - reach * side;
    // A range of 4 carries a miss 3.4 forward.
    return _attackStartPos + (GetRange() - MissShortfall) * side;
}

void Player::UpdateState() {
    const float t = static_cast<float>(Engine::Time::GetTime() - _stateStartTime);
    switch (_currentState) {
        case PlayerState::Attacking: {
            const float x = GetX();
            if ((_attackEndPos - x) * static_cast<float>(_side) < 0.0f) _attackEndPos = x;
            // The clamp puts a frame that comes after AttackDuration exactly on the end position,
            // so the strike resolves there and does not overshoot.
            SetX(_attackStartPos +
                 Utilities::Math::Clamp01(t / AttackDuration) * (_attackEndPos - _attackStartPos));
            if (t < AttackDuration) return;
            // Stored before ResolveAttack, because the state change made there consumes it.
            _stateEndTimeOffset = t - AttackDuration;
            ResolveAttack(t);
            return;
        }
        case PlayerState::Staggered: {
            // A duration of 0.5 and a speed of 0.2 leave 0.3 seconds. A speed at or above the
            // duration gives 0, which switches to the distance rule below.
            const float recovery = std::max(GameManager::GetTotalStat(Stat::RecoveryDuration) -
                                                GameManager::GetTotalStat(Stat::RecoverySpeed),
                                            0.0f);
            if (recovery > 0.0f) {
                if (t < recovery) return;
            } else if (!IsAutoPlay()) {
                // No recovery time: the hero stays down while an enemy stands close in front.
                const Enemy* enemy = GetFirstEnemy(_side);
                // With a reach of 1.5 the limit is 2.6: an enemy 2.5 away keeps the hero down, one
                // 2.7 away lets the hero up.
                if (enemy &&
                    std::abs(enemy->GetTransform().GetPosition().x - GetX()) < GetReach() + StaggerHoldMargin)
                    return;
            }
            ChangeCurrentState(PlayerState::Idle);
            return;
        }
        case PlayerState::Dying: {
            const float sinceBlow = static_cast<float>(Engine::Time::GetTime() - _deathStartTime);
            // Death cheats are used up before a revive is offered, and Dead follows only when both
            // are gone.
            if (_hp >= 1) {
                if (sinceBlow > RecoveryDelayDuration) Recover();
            } else if (_revives >= 1) {
                if (sinceBlow > RecoveryDelayDuration) {
                    // Repeated every frame until the answer comes; the popup ignores repeats.
                    Engine::Time::SetTimeScale(0.0f);
                    Notify(ObserverEvent::Gameplay::OnRevivePopup);
                }
            } else if (sinceBlow > DeathDelayDuration) {
                ChangeCurrentState(PlayerState::Dead);
            }
            return;
        }
        case PlayerState::Idle:
            // Ends the protection that ResolveAttack gave after the last strike that landed.
            _invulFrame = false;
            if (!_inputQueue.empty()) {
                // A strike queued behind the one that just ended starts where that one ended, not
                // at this frame: the overrun the Idle entry was given is handed on.
                if (_enteringState) _stateEndTimeOffset = t;
                const int side = _inputQueue.front();
                // Removed before ProcessInput runs, since that call can come back to this branch
                // through a chain of state changes and must then find the next strike.
                _inputQueue.pop_front();
                ProcessInput(side);
            }
            return;
        case PlayerState::Dead:
            return;
    }
}

void Player::ResolveAttack(float) {
    const int s = _side;
    const int c = _attackCounter;
    if (_willHitEnemy) {
        // An enemy with a reaction gets no HitEnemy call, crit roll or landing sound from here.
        // The strike still counts as landed, so even a JumpBehind, shown as a shot that misses,
        // returns the hero to Idle.
        if (_hittingSpecialEnemy) {
            ShowShot(_specialEnemyType == HitReactionType::BossReaction ? Shot::Boss
                     : _specialEnemyType == HitReactionType::JumpBehind ? Shot::Miss
                                                                        : Shot::Enemy);
        } else {
            // Shown before HitEnemy because the shot aims at the first enemy on this side, and the
            // hit could change which one that is.
            ShowShot(Shot::Enemy);
            const Engine::Vector2 hit = GetHitVector(c);
            const bool crit = Engine::Random::Value() < GameManager::GetTotalStat(Stat::CritChance);
            // Hit vectors are written for a hero facing right; facing left turns (2, 1) into (-2,
            // 1).
            EnemyManager::instance->HitEnemy(s, {hit.x * static_cast<float>(s), hit.y}, crit);
            PlaySound(StrikeSound(CategoryOf(_weaponCategorySettings.get()), true));
        }
    }
    if (_willHitRune) {
        // When an enemy falls to the same strike its shot has been fired already, so the rune adds
        // none.
        if (!_willHitEnemy) ShowShot(Shot::Rune);
        GameManager::instance->OnRuneHit();
    }
    if (_willHitEnemy || _willHitRune) {
        ChangeCurrentState(PlayerState::Idle);
        // Set after the change: the Idle entry's own update would clear it at once, and the frame
        // after a strike that landed is the one it protects. Not when the entry already started
        // a queued strike: that strike's own outcome decides.
        if (_currentState == PlayerState::Idle) _invulFrame = true;
        return;
    }
    if (_strikeSetUp) ShowShot(Shot::Miss);
    ChangeCurrentState(PlayerState::Staggered);
}

// --- Fatal blows, death cheats and revives ----------------------------------------------------

void Player::OnEnemyAttackHitStarted(int side, std::string categoryName) {
    // Stored before the state change, because the Dying entry builds the animation name from it.
    _fatalityWeaponCategoryName = std::move(categoryName);
    ChangeSide(side);
    ChangeCurrentState(PlayerState::Dying);
    FadeWeapons();
}

void Player::StrikeBack() {
    if (Enemy* enemy = GetFirstEnemy(_side)) {
        // An ordinary enemy gets the kill-all flag and a boss the knockback flag. With its
        // reactions removed, the strike started below resolves through HitEnemy.
        enemy->SetKillAllWhenDeath(!enemy->IsBoss());
        enemy->SetKnockbackWhenHit(enemy->IsBoss());
        enemy->RemoveHitReactions();
    }
    ProcessInput(_side);
}

void Player::Recover() {
    StrikeBack();
    // Paid after StrikeBack: ProcessInput refuses a dying hero with nothing left, so spending the
    // last one first would cancel the strike that brings the hero back.
    _hp -= 1;
    StopSlowMotion();
    Notify(ObserverEvent::Gameplay::OnPlayerRecovered);
    Notify(ObserverEvent::Gameplay::OnPlayerCheatDeath);
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlaySound, std::string("Revive"));
    Notify(ObserverEvent::ToggleGameplayInputBlock, false);
}

void Player::OnRevive(bool revived) {
    if (revived) {
        StrikeBack();
        // Spent after StrikeBack for the same reason as _hp in Recover.
        _revives -= 1;
        Notify(ObserverEvent::Gameplay::OnPlayerRecovered);
        ObserverService::instance->Notify(ObserverEvent::Sound::OnPlaySound, std::string("Revive"));
    } else {
        ChangeCurrentState(PlayerState::Dead);
    }
    // Either answer releases the block raised on entering Dying, and the next line ends the
    // standstill that the Dying branch keeps up while it waits.
    Notify(ObserverEvent::ToggleGameplayInputBlock, false);
    Engine::Time::SetTimeScale(1.0f);
}

void Player::StartSlowMotion() {
    // Per rendered frame, so that bodies move smoothly while the game time crawls.
    Engine::PhysicsWorld::Get().SetSimulationMode(Engine::SimulationMode::Update);
    // Two tweens would both write the global time scale, so an earlier one has to end first.
    _slowTimeTween.Kill();
    _slowTimeTween = Engine::TweenSystem::Current()
                         .ToFloat([] { return Engine::Time::GetTimeScale(); },
                                  [](float scale) { Engine::Time::SetTimeScale(scale); }, SlowMotionTimeScale,
                                  SlowMotionDuration)
                         .SetUpdate(true)
                         .SetLink(GetHandle());
}

void Player::StopSlowMotion() {
    // Killed first, or the tween could overwrite the scale set below. Deaths without slow motion
    // come through here too, so fixed normal values are set instead of saved ones.
    _slowTimeTween.Kill();
    Engine::PhysicsWorld::Get().SetSimulationMode(Engine::SimulationMode::FixedUpdate);
    Engine::Time::SetTimeScale(1.0f);
}

// --- Runs and the demonstration ---------------------------------------------------------------

void Player::OnGameStateChanged(GameState state) {
    if (state == GameState::Started) {
        ChangeSide(1);
        // Halves go to the even neighbour: a total of 2.5 gives 2, and 3.5 gives 4.
        _hp = Utilities::Math::RoundToEven(GameManager::GetTotalStat(Stat::Hp));
        _revives = GameManager::instance->GetRevives();
        ResetForRun();
    } else if (state == GameState::AutoPlay) {
        // The demonstration resets the figure but leaves the side, _hp and _revives as they were.
        ResetForRun();
    }
}

void Player::ResetForRun() {
    for (Engine::ParticleSystemComponent* blood : bloodFx) {
        if (!blood) continue;
        blood->Stop(true);
        blood->GetSceneObject()->SetActive(false);
    }
    // An idle or striking hero is not interrupted by the start of a run.
    if (_currentState == PlayerState::Staggered || _currentState == PlayerState::Dying ||
        _currentState == PlayerState::Dead) {
        ChangeCurrentState(PlayerState::Idle);
        // The Idle entry leaves the animation alone, so without this the hero would keep the
        // fatality pose.
        PlayCategoryIdle(false);
    }
}

void Player::OnWaitPlayer() {
    // A strike in progress is cut off before ResolveAttack and so hits nothing, while one still in
    // the queue starts at once.
    ChangeCurrentState(PlayerState::Idle);
}

void Player::UpdateDemonstration() {
    const float x = GetX();
    // The left side is checked first and wins when enemies are near on both sides; at most one
    // strike is queued per call.
    if (const Enemy* left = GetFirstEnemy(-1);
        left && std::abs(left->GetTransform().GetPosition().x - x) < _leftAutoHitDistance) {
        OnInput(-1);
        return;
    }
    if (const Enemy* right = GetFirstEnemy(1);
        right && std::abs(right->GetTransform().GetPosition().x - x) < _rightAutoHitDistance) {
        OnInput(1);
    }
}

void Player::DrawDemonstrationDistances() {
    // A range of 3 and a reach of 1 make the demonstration strike at a distance drawn between 2
    // and 4, separately for each side.
    const float farthest = GetRange() + GetReach();
    _leftAutoHitDistance = Engine::Random::Range(DemonstrationMinDistance, farthest);
    _rightAutoHitDistance = Engine::Random::Range(DemonstrationMinDistance, farthest);
}

void Player::PlayCategoryIdle(bool loop) {
    if (skeleton && skeleton->GetState())
        skeleton->GetState()->SetAnimation(0, GetCategoryName() + "Idle", loop);
}

void Player::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.name == "Speed") {
        // A time scale of 0 would freeze the animation, and no later event could then arrive to
        // set it going again.
        if (event.floatValue > 0.0f && skeleton && skeleton->GetState())
            skeleton->GetState()->timeScale = event.floatValue;
        return;
    }
    if (event.name != "Fatality") return;
    // The blow comes from the side the hero faces: the blood flies the other way.
    const float away = 90.0f + 45.0f * static_cast<float>(_side);
    for (Engine::ParticleSystemComponent* blood : bloodFx) {
        if (!blood) continue;
        Engine::ParticleSettings settings = blood->GetSettings();
        // This is 90 + 45 = 135 for a hero facing right and 90 - 45 = 45 for one facing left.
        settings.direction = away;
        blood->SetSettings(std::move(settings));
        // ResetForRun leaves these objects inactive, so they must be switched on before they can
        // play.
        blood->GetSceneObject()->SetActive(true);
        blood->Play();
    }
}

// --- Equipment --------------------------------------------------------------------------------

void Player::InitializeWeapon() {
    auto* items = GetItemData();
    // The cast gives null for an item that is not a Weapon, which equips the same way as an empty
    // slot.
    EquipWeapon(
        items ? std::dynamic_pointer_cast<Meta::Items::Weapon>(items->GetEquippedItem(Meta::ItemSlot::Weapon))
              : nullptr);
    _weaponCategorySettings = items ? items->GetEquippedWeaponCategory() : nullptr;
    // GetReach and GetRange read the settings assigned just above, so this line and the redraw
    // below have to follow that assignment.
    _speed = (GetReach() + GetRange()) / AttackDuration;
    DrawDemonstrationDistances();
}

void Player::InitializeItems() {
    _itemsInitialized = true;
    auto* items = GetItemData();
    EquipHat(items ? items->GetEquippedItem(Meta::ItemSlot::Hat) : nullptr);
    InitializeWeapon();
    EquipCape(items ? items->GetEquippedItem(Meta::ItemSlot::Cape) : nullptr);
    EquipAccessory(items ? std::dynamic_pointer_cast<Meta::Items::Accessory>(
                               items->GetEquippedItem(Meta::ItemSlot::Accessory))
                         : nullptr);
    ShowWeapons();
}

void Player::OnItemChanged(Meta::ItemSlot slot) {
    auto* items = GetItemData();
    const auto item = items ? items->GetEquippedItem(slot) : nullptr;
    switch (slot) {
        case Meta::ItemSlot::Hat:
            EquipHat(item);
            break;
        case Meta::ItemSlot::Accessory:
            EquipAccessory(std::dynamic_pointer_cast<Meta::Items::Accessory>(item));
            break;
        case Meta::ItemSlot::Cape:
            EquipCape(item);
            break;
        case Meta::ItemSlot::Weapon:  // "Item_OnWeaponChanged" sets it up
        case Meta::ItemSlot::count:
            break;
    }
}

void Player::EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon) {
    Character::EquipWeapon(weapon);
    // Cleared even when there is no new weapon, so ToggleTrails does not go on driving the old
    // one's trails.
    _activeTrails.clear();
    if (!weapon) return;

    // Holds the address of each trail field because PlaceTrail destroys the component and writes
    // its replacement into that field. Only afterwards is the pointer copied into _activeTrails.
    std::vector<std::pair<Engine::TrailRendererComponent**, Engine::SpriteRenderer*>> chosen;
    switch (weapon->Category()) {
        case WeaponCategory::Fist:
            chosen = {{&leftFistWeaponTrail, leftFistWeaponSr}, {&rightFistWeaponTrail, rightFistWeaponSr}};
            break;
        case WeaponCategory::Dagger:
            chosen = {{&leftWeaponTrail, leftWeaponSr}, {&rightWeaponTrail, rightWeaponSr}};
            break;
        case WeaponCategory::Sword1h:
            chosen = {{&rightWeaponTrail, rightWeaponSr}};
            break;
        case WeaponCategory::Axe:
        case WeaponCategory::Spear:
        case WeaponCategory::Sword2h:
            chosen = {{&weapon2HTrail, weapon2HSr}};
            break;
        case WeaponCategory::Revolver:  // a gun leaves no trail
        case WeaponCategory::count:
            break;
    }
    for (auto [trail, picture] : chosen) {
        PlaceTrail(*trail, picture);
        if (*trail) _activeTrails.push_back(*trail);
    }
}

void Player::PlaceTrail(Engine::TrailRendererComponent*& trail, Engine::SpriteRenderer* picture) {
    if (!trail || !picture) return;
    const Engine::Sprite& sprite = picture->GetSprite();
    if (!sprite.IsValid()) return;

    // The picture's inner border box, in its own units from its pivot; the trail runs across it.
    const Engine::PixelRect rect = sprite.GetRect();
    // Falls back to 100 because the value is a divisor below.
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
    const float width = static_cast<float>(rect.width), height = static_cast<float>(rect.height);
    const float pivotX = sprite.pivot.x * width, pivotY = sprite.pivot.y * height;
    const Engine::SpriteBorder& border = sprite.border;
    // The span runs from the box's lower right corner to its upper left. A 200 by 100 picture with
    // a centred pivot, no border and 100 pixels per unit gives (1, -0.5) to (-1, 0.5): middle (0,
    // 0), length about 2.24.
    const Engine::Vector2 start{(width - border.right - pivotX) / ppu, (border.bottom - pivotY) / ppu};
    const Engine::Vector2 end{(border.left - pivotX) / ppu, (height - border.top - pivotY) / ppu};

    // The engine's trail follows one point with a width: the middle of the span, as wide as it.
    Engine::SceneObject& object = *trail->GetSceneObject();
    object.GetTransform().SetLocalPosition({(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, 0.0f});
    // The corners are in the picture's local units, so its scale is applied to the width. The
    // absolute value covers mirrored pictures, and using x alone assumes an even scale.
    const float span =
        std::hypot(end.x - start.x, end.y - start.y) * std::abs(picture->GetTransform().GetLossyScale().x);
    Engine::TrailSettings settings = trailSettings;
    settings.width = span;
    // Saved before the old trail is destroyed, since the new component starts without its sorting.
    const int layer = trail->sortingLayer, order = trail->sortingOrder;
    // A trail's look is fixed when it is made: a weapon of another size gets a new one.
    Engine::Destroy(trail);
    trail = &object.AddComponent<Engine::TrailRendererComponent>(settings);
    trail->sortingLayer = layer;
    trail->sortingOrder = order;
}

void Player::ToggleTrails(bool on) {
    for (Engine::TrailRendererComponent* trail : _activeTrails) {
        // Trails of hidden weapons are passed over, both for starting and for stopping.
        if (!trail || !trail->GetSceneObject() || !trail->GetSceneObject()->IsActiveInHierarchy()) continue;
        if (on) {
            trail->Activate();
        } else {
            trail->StopSmoothly();
        }
    }
}

// --- Shots of the revolver --------------------------------------------------------------------

void Player::ShowEffect(const std::string& templatePath, Engine::Vector3 position) {
    // An effect whose template is missing is logged by the pool and skipped.
    if (auto* effect =
            Utilities::PoolManager::instance->Get<Engine::ParticleSystemComponent>(templatePath, position)) {
        effect->Play();
    }
}

void Player::ShowShot(Shot shot) {
    // Strikes call this whatever the weapon is, so the check for the revolver belongs here.
    if (!_weaponCategorySettings || _weaponCategorySettings->category != WeaponCategory::Revolver) return;
    if (!Utilities::PoolManager::instance) return;

    const Engine::Vector3 hero = GetTransform().GetPosition();
    const float s = static_cast<float>(_side);
    const Engine::Vector3 start{hero.x + s * MuzzleOffset, hero.y + MuzzleOffset, hero.z};
    // A shot at a figure aims at its body; one that finds nobody flies off past the screen's edge.
    auto atBody = [](const Enemy& figure) {
        const Engine::Vector3 at = figure.GetTransform().GetPosition();
        return Engine::Vector3{at.x, at.y + Engine::Random::Range(0.8f, 1.2f), at.z};
    };
    auto offScreen = [&](float minHeight, float maxHeight) {
        // Facing left from x = 5, the shot ends at 5 - 20 = -15.
        return Engine::Vector3{hero.x + s * MissShotDistance,
                               hero.y + Engine::Random::Range(minHeight, maxHeight), hero.z};
    };
    Engine::Vector3 target;
    bool hits = false;
    switch (shot) {
        case Shot::Enemy:
            if (const Enemy* enemy = GetFirstEnemy(_side)) {
                target = atBody(*enemy);
                hits = true;
            } else {
                target = offScreen(0.8f, 1.2f);
            }
            break;
        case Shot::Miss:
            target = offScreen(2.0f, 4.0f);
            break;
        case Shot::Boss:
            // The boss counts only if it stands on the side the hero faces: hero at 5, boss at 3,
            // facing left gives (3 - 5) * -1 = 2, which is above 0.
            if (const Enemy* boss = EnemyManager::instance->GetBoss();
                boss && (boss->GetTransform().GetPosition().x - hero.x) * s > 0.0f) {
                target = atBody(*boss);
                hits = true;
            } else {
                target = offScreen(0.8f, 1.2f);
            }
            break;
        case Shot::Rune:
            // Height and depth are absolute here, not measured from the hero as for the other
            // shots that fly off screen.
            target = {GameManager::instance->GetRunePosition(), Engine::Random::Range(0.5f, 0.9f), 0.0f};
            hits = true;
            break;
    }

    auto& pool = *Utilities::PoolManager::instance;
    ::BulletTrail* line = pool.Get<::BulletTrail>("BulletTrail", start);
    ShowEffect("BulletMuzzle", start);
    if (line) line->Initialize(start, target);
    // The impact is shown only where the shot has a real target; shots that fly off screen get
    // just the muzzle and the line.
    if (hits) ShowEffect("BulletHit", target);
}

}  // namespace Mirefold::Kavo2::Gameplay
