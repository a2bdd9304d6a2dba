/*
 * Keeps a lane of enemies on each side of the hero, driven by bus events and the per-frame Update.
 * InitializeStage has to come before the Started state, because spawning, gaps and speed read the
 * sub-stage and the seeds use its name hash. A spawn takes an enemy from the pool and puts it at
 * the tail of a lane; deaths and jumps then edit the lanes and pass on the head flag. The
 * difficulty counter ties both halves together: ordinary deaths and boss hits raise it, and enemy
 * speed and the minimum gap follow from it.
 */
#include "Gameplay/Managers/EnemyManager.h"

#include "Gameplay/Managers/EnemyPoolManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Utility/Math.h"
#include "Utility/StringHash.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/CameraComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {

using Enums::GameState;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// Shifts the right lane's seeds away from the left lane's, which start from 0. With hash 100 and
// spawn count 5, an empty left lane seeds with 128 and an empty right lane with 3331, so the sides
// do not mirror each other.
constexpr std::int32_t RightLaneSeedBase = 3203;
constexpr float SpawnDistance = 10.0f;
constexpr float BossSpawnOffset = 8.0f;

/// The seeds are sums that may pass the 32-bit range on a large name hash: they wrap.
std::int32_t SeedOf(std::int64_t sum) {
    // The detour through the unsigned type makes the wrap well defined: 2147483647 + 23 becomes
    // -2147483626.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

}  // namespace

void EnemyManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&EnemyManager::OnPlayWillHitEnemy>(ObserverEvent::Gameplay::OnPlayWillHitEnemy, this);
    subscriptions += bus.Subscribe<&EnemyManager::OnEnemyDeath>(ObserverEvent::Gameplay::OnEnemyDeath, this);
    subscriptions += bus.Subscribe<&EnemyManager::OnBossHit>(ObserverEvent::Gameplay::OnBossHit, this);
    subscriptions +=
        bus.Subscribe<&EnemyManager::OnWeaponChanged>(ObserverEvent::Item::OnWeaponChanged, this);
    subscriptions +=
        bus.Subscribe<&EnemyManager::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions +=
        bus.Subscribe<&EnemyManager::OnEnemyJumped>(ObserverEvent::Gameplay::OnEnemyJumped, this);
    // The fade to the main menu shares the weapon handler because it wants the same effect: both
    // lanes swept, bosses included.
    subscriptions += bus.Subscribe<&EnemyManager::OnWeaponChanged>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
}

// GameManager::LoadStage calls this before it announces the new state, so the boss flag and the
// hash are in place when OnGameStateChanged starts the spawning.
void EnemyManager::InitializeStage(std::shared_ptr<::SubStageSettings> settings) {
    _subStageSettings = std::move(settings);
    if (!_subStageSettings) return;
    const std::int32_t hash = Utilities::StringHash::Get(_subStageSettings->GetName());
    // The one hash without a positive counterpart maps to the largest one.
    _stageHash = hash == INT_MIN ? INT_MAX : std::abs(hash);
    _bossFight = _subStageSettings->subStage == 0;
}

// Callers count on null for an empty lane and test for it instead of checking the lane first.
Enemy* EnemyManager::GetFirstEnemy(int side) const {
    return GetLane(side == 1 ? 1 : -1).front();
}

bool EnemyManager::IsEnemyHitMarked(int side) const {
    const Enemy* enemy = GetFirstEnemy(side);
    return enemy && enemy->IsHitMarked();
}

bool EnemyManager::IsEnemyBoss(int side) const {
    const Enemy* enemy = GetFirstEnemy(side);
    return enemy && enemy->IsBoss();
}

bool EnemyManager::EnemyHasReaction(int side) const {
    const Enemy* enemy = GetFirstEnemy(side);
    return enemy && enemy->HasReaction();
}

Enums::HitReactionType EnemyManager::GetEnemyNextReaction(int side) const {
    const Enemy* enemy = GetFirstEnemy(side);
    return enemy ? enemy->GetNextReaction() : Enums::HitReactionType::None;
}

// Looks at the two heads only; a boss standing behind another enemy is not found.
Enemy* EnemyManager::GetBoss() const {
    if (IsEnemyBoss(1)) return GetFirstEnemy(1);
    if (IsEnemyBoss(-1)) return GetFirstEnemy(-1);
    return nullptr;
}

// A head that is dodging or jumping behind the hero cannot be struck: the hit is dropped, not
// saved for later.
void EnemyManager::HitEnemy(int side, Engine::Vector2 hitVector, bool crit) {
    Enemy* enemy = GetFirstEnemy(side);
    if (!enemy) return;
    const EnemyState state = enemy->GetCurrentState();
    if (state == EnemyState::Dodging || state == EnemyState::JumpingBehind) return;
    enemy->GotHit(hitVector, false, crit);
}

// Works on a copy of both lanes, because a death comes back through OnEnemyDeath and removes the
// enemy from the lane that would otherwise be iterated. Handles, not raw pointers, let the loop
// notice an enemy deleted in the meantime.
void EnemyManager::KillAllEnemies(bool spareBoss) {
    std::vector<Engine::Handle<Enemy>> doomed;
    doomed.reserve(_rightEnemies.size() + _leftEnemies.size());
    for (Enemy* enemy : _rightEnemies) doomed.emplace_back(enemy);
    for (Enemy* enemy : _leftEnemies) doomed.emplace_back(enemy);
    for (const auto& handle : doomed) {
        Enemy* enemy = handle.Get();
        // Gone already: removed from its lane by an earlier death of this sweep.
        if (!enemy || !(_rightEnemies.Contains(*enemy) || _leftEnemies.Contains(*enemy))) continue;
        if (spareBoss && enemy->IsBoss()) continue;
        enemy->GotHit({0.0f, 0.0f}, true, false);
    }
}

// Only feeds the pool. Taking the enemy out of its lane is the job of OnEnemyDeath.
void EnemyManager::OnEnemyDestroyed(Enemy* enemy) {
    if (enemyPoolManager) enemyPoolManager->Destroy(enemy);
}

// Zeroed spawn counts restart the seed sequence, so a replay of the sub-stage repeats its spawn
// decisions. The speed is not recomputed here; callers follow up with SetEnemySpeed.
void EnemyManager::Reset() {
    _difficultyCounter = 0;
    _leftEnemySpawnCount = 0;
    _rightEnemySpawnCount = 0;
}

// Linear in the difficulty counter and flat from 60 on. With a sub-stage minimum of 2, counter 0
// gives 2, 30 gives 3 and 60 gives 4. Boss hits advance the counter too, by 3 or 5 each.
int EnemyManager::GetMinGap() const {
    const int min = _subStageSettings ? _subStageSettings->minEnemyGapMultiplier : 0;
    const float g = static_cast<float>(min) +
                    static_cast<float>(4 - min) *
                        Utilities::Math::Clamp01(static_cast<float>(_difficultyCounter) / 60.0f);
    return Utilities::Math::RoundToEven(g);
}

// Three stretches: the sub-stage's curve from minimum to maximum speed up to the cap count, a ramp
// to 15 over the next 30 counts, then 0.5 more per count without limit. With maximum 5 and cap 40,
// counter 55 gives 5 + 0.5 * 10 = 10, and counter 80 gives 15 + 10 * 0.5 = 20.
void EnemyManager::SetEnemySpeed() {
    if (!_subStageSettings) return;
    const ::SubStageSettings& s = *_subStageSettings;
    if (_autoplay) {
        _enemySpeed = s.maxEnemySpeed;
        return;
    }
    const float counter = static_cast<float>(_difficultyCounter);
    // A cap of zero or less must not be divided by; the infinite ratio skips the curve, so the
    // speed starts at the maximum and ramps from there.
    const float ratio = s.speedCapEnemyCount > 0.0f ? counter / s.speedCapEnemyCount : INFINITY;
    if (ratio <= 1.0f) {
        _enemySpeed = s.minEnemySpeed + (s.maxEnemySpeed - s.minEnemySpeed) *
                                            Utilities::Math::Clamp01(s.speedCurve.Evaluate(ratio));
        return;
    }
    const float over = counter - std::max(s.speedCapEnemyCount, 0.0f);
    _enemySpeed = over < 30.0f
                      ? s.maxEnemySpeed + Utilities::Math::Clamp01(over / 30.0f) * (15.0f - s.maxEnemySpeed)
                      : 15.0f + (over - 30.0f) * 0.5f;
}

void EnemyManager::Update() {
    if (_nothingLeftToSpawn && !_gameOver && !_autoplay && _leftEnemies.empty() && _rightEnemies.empty() &&
        GameManager::instance && GameManager::instance->IsGameStarted()) {
        // Cleared before the notification so that the run is given up once, not again on the next
        // frame.
        _nothingLeftToSpawn = false;
        Engine::Log::Error("EnemyManager: sub-stage \"" +
                           (_subStageSettings ? _subStageSettings->GetName() : std::string()) +
                           "\" has no enemy left to fight; the run ends");
        ObserverService::instance->Notify(ObserverEvent::Gameplay::OnGiveUp);
        return;
    }
    // The game-over flag is tested as well because ToggleSpawning can switch spawning on from
    // outside at any time.
    if (!_spawning || _gameOver || !_subStageSettings) return;
    SpawnEnemies(-1);
    SpawnEnemies(1);
}

// Lies ScreenBoundOffset beyond the visible edge, so enemies appear off screen. With the camera at
// x 5 and a visible width of 20, the right line is 5 + 10 + 3 = 18 and the left one -8. Without a
// camera, x 0, 16:9 and 60 stand in.
float EnemyManager::GetSpawnLine(int side) const {
    float cameraX = 0.0f;
    float aspect = 16.0f / 9.0f;
    float fieldOfView = 60.0f;
    if (camera) {
        cameraX = camera->GetTransform().GetPosition().x;
        aspect = camera->GetAspect();
        fieldOfView = camera->fieldOfView;
    }
    const float width = Utilities::Math::GetHorizontalScreenWorldSize(aspect, fieldOfView, SpawnDistance);
    return cameraX + (width * 0.5f + ScreenBoundOffset) * static_cast<float>(side);
}

// Adds at most one enemy to the lane per call. An empty lane gets one up to 6 units past the spawn
// line; otherwise the new enemy keeps a gap behind the tail.
void EnemyManager::SpawnEnemies(int side) {
    const std::int64_t base = side == 1 ? RightLaneSeedBase : 0;
    const std::int64_t count = GetSpawnCount(side);
    const std::int64_t hash = _stageHash;
    const float s = static_cast<float>(side);
    const float line = GetSpawnLine(side);
    const EnemyLane& lane = Lane(side);

    float position = 0.0f;
    if (lane.empty()) {
        Engine::Random::InitState(SeedOf(base + hash + count + 23));
        position = line + Engine::Random::Range(0.0f, 6.0f) * s;
    } else {
        const float lastX = lane.back()->GetTransform().GetPosition().x;
        // Waits until the tail has come inside the line. Multiplying by the side lets one
        // comparison serve both lanes: on the left, a tail at -12 with the line at -13 compares 12
        // with 13 and goes on to spawn.
        if (lastX * s >= line * s) return;
        Engine::Random::InitState(SeedOf(hash + base + count + 33));
        const int multiplier = Engine::Random::Range(GetMinGap(), _subStageSettings->maxEnemyGapMultiplier);
        // With a tail at 12, a gap distance of 2 and a multiplier of 3, the right lane's next
        // enemy stands at 18.
        position = lastX + _subStageSettings->enemyGapDistance * static_cast<float>(multiplier) * s;
    }
    // Seeded afresh so that random draws made while spawning do not depend on what was drawn for
    // the position.
    Engine::Random::InitState(SeedOf(base + hash + count + 43));
    SpawnEnemy(side, position, nullptr, false);
}

Enemy* EnemyManager::SpawnEnemy(int side, float x, const RemoteSettings::EnemySettings* settings,
                                bool forceInit) {
    if (!enemyPoolManager) return nullptr;
    // Owns the drawn settings until the function returns, since the code below uses only the raw
    // pointer.
    std::shared_ptr<RemoteSettings::EnemySettings> drawn;
    if (!settings) {
        drawn = _subStageSettings->GetEnemySettings(side, GetSpawnCount(side));
        settings = drawn.get();
    }
    if (!settings) {
        // Content without an enemy for this lane: nothing to spawn, and no retry every frame.
        Engine::Log::Error("EnemyManager: sub-stage \"" + _subStageSettings->GetName() +
                           "\" names no enemy for side " + std::to_string(side) + "; spawning stops");
        _spawning = false;
        // Lets Update end the run once the remaining enemies are gone. The menu's demonstration
        // has no run to end.
        if (!_autoplay) _nothingLeftToSpawn = true;
        return nullptr;
    }

    Enemy* enemy = enemyPoolManager->Get(forceInit);
    // Lane and spawn count are still untouched here, so SpawnEnemies tries the same spawn again on
    // the next frame.
    if (!enemy) return nullptr;
    Engine::SceneObject& object = *enemy->GetSceneObject();
    object.SetActive(true);
    Engine::Transform* container = side == 1 ? rightEnemyContainer : leftEnemyContainer;
    object.GetTransform().SetParent(container, true);
    // Parked far below the street while it is being set up; the last step lifts it to y 0.
    object.GetTransform().SetPosition({x, -1000.0f, 0.0f});

    EnemyLane& lane = Lane(side);
    const bool first = lane.empty();
    lane.PushBack(*enemy);
    // The head flag is given before Initialize, which therefore runs with the enemy already in its
    // lane.
    if (first) enemy->SetFirst(true);

    enemy->Initialize(side, *settings);
    // Raised only after the settings were drawn, so a lane's first enemy is chosen with count 0.
    // The new count also changes the seeds of the next spawn.
    if (side == 1) {
        ++_rightEnemySpawnCount;
    } else {
        ++_leftEnemySpawnCount;
    }
    object.GetTransform().SetPosition({x, 0.0f, 0.0f});
    return enemy;
}

void EnemyManager::OnPlayWillHitEnemy(int side) {
    if (Enemy* enemy = GetFirstEnemy(side)) enemy->WillGetHit();
}

// Removes the dying enemy and, if it led the lane, promotes the one behind it. If none reports
// that it is dying, the head is taken.
void EnemyManager::OnEnemyDeath(int side, bool instantKill, bool crit) {
    EnemyLane& lane = Lane(side == 1 ? 1 : -1);
    // The dying enemy is the head, except behind a boss a sweep spared.
    const auto dying =
        std::find_if(lane.begin(), lane.end(), [](const Enemy* enemy) { return enemy->IsDying(); });
    if (Enemy* removed = dying != lane.end() ? *dying : lane.front()) {
        // Has to be read before the removal, which changes the front.
        const bool wasHead = removed == lane.front();
        lane.Remove(*removed);
        if (wasHead && !lane.empty()) lane.front()->SetFirst(true);
    }
    // Instant kills, as in a sweep, neither raise the difficulty nor hit the portal.
    if (instantKill) return;
    ++_difficultyCounter;
    SetEnemySpeed();
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnPortalHit, crit);
}

void EnemyManager::OnBossHit() {
    // Steps of 3 while the result stays within 60, then 5: 57 becomes 60, but 58 becomes 63.
    _difficultyCounter += _difficultyCounter + 3 <= 60 ? 3 : 5;
    SetEnemySpeed();
    const bool crit = Engine::Random::Value() < GameManager::GetTotalStat(Enums::Stat::CritChance);
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnPortalHit, crit);
}

// `side` is the lane the enemy leaves; it becomes head of the other one. With A and B on the left
// and C on the right, A jumping with side -1 leaves B on the left and A before C on the right.
void EnemyManager::OnEnemyJumped(Enemy* enemy, int side) {
    if (!enemy) return;
    EnemyLane& from = Lane(side == 1 ? 1 : -1);
    EnemyLane& to = Lane(side == 1 ? -1 : 1);
    if (!from.Contains(*enemy)) return;
    // The old head gives up its flag first, so that the lane does not end up with two.
    if (!to.empty() && to.front()->IsFirst()) to.front()->SetFirst(false);
    from.Remove(*enemy);
    to.PushFront(*enemy);
    enemy->SetFirst(true);
    if (!from.empty()) from.front()->SetFirst(true);
}

// Flags of the previous state are cleared first, so each case sets only what it needs.
void EnemyManager::OnGameStateChanged(GameState state) {
    _autoplay = false;
    _gameOver = false;
    _nothingLeftToSpawn = false;
    switch (state) {
        case GameState::AutoPlay:
            Reset();
            // Must precede SetEnemySpeed, which picks the constant maximum speed by this flag.
            _autoplay = true;
            SetEnemySpeed();
            KillAllEnemies(false);
            _spawning = true;
            break;
        case GameState::Starting:
            // Clears out the demonstration's enemies and keeps the lanes empty until the run has
            // started.
            _spawning = false;
            KillAllEnemies(false);
            break;
        case GameState::Started:
            Reset();
            SetEnemySpeed();
            if (!_bossFight) {
                _spawning = true;
            } else if (_subStageSettings) {
                const float heroX = GameManager::instance->GetPlayer().GetTransform().GetPosition().x;
                // The boss comes from the right on a newly built object. Spawning stays off, as
                // the Starting state left it.
                SpawnEnemy(1, heroX + BossSpawnOffset, _subStageSettings->boss.get(), true);
                // The boss fights alone: no other enemy comes.
                _nothingLeftToSpawn = true;
            }
            break;
        case GameState::GameOver:
            // Enemies on the street stay where they are; GameManager sweeps them itself when the
            // portal falls or the player gives up.
            _gameOver = true;
            _spawning = false;
            break;
        case GameState::Loading:
            break;
    }
}

}  // namespace Mirefold::Kavo2::Gameplay
