#pragma once

#include "Gameplay/IngameCharacter.h"
#include "Gameplay/PlayerState.h"
#include "Meta/Items/ItemSlot.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/HitReactionType.h"
#include "engine/Core/Vector.h"
#include "engine/Render/TrailRibbon.h"
#include "engine/Tween/Tween.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {
class ParticleSystemComponent;
class TrailRendererComponent;
struct AnimationEvent;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::RemoteSettings {
struct WeaponCategorySettings;
}

namespace Mirefold::Kavo2::Gameplay {

class Enemy;

/// The hero: stands in the middle of the street and, for each "Input", dashes 0.1 s towards that
/// side. At a strike's start it decides what it will reach (the first enemy of the lane when that
/// one is marked, else the rune, else nothing) and at its end applies it; a strike that reaches
/// nothing staggers it. A landed enemy blow puts it in `Dying`: it cheats death while it has hit
/// points (slow motion, then a counter-strike), waits for the revive answer while it has revives,
/// and dies otherwise. In the menu's demonstration it strikes by itself and cannot be hurt.
///
/// Timers run on scaled game time (`Time::GetTime`); the slow motion's time-scale animation on
/// unscaled time. A strike that ends late hands its overrun to the next state, so that strikes
/// queued by fast taps follow each other without losing time.
class Player final : public IngameCharacter {
public:
    static constexpr float RecoveryDelayDuration = 0.2f;
    static constexpr float DeathDelayDuration = 0.4f;
    static constexpr float AttackDuration = 0.1f;
    /// The time scale of the slow motion after a fatal blow, and the unscaled seconds it takes to get there.
    static constexpr float SlowMotionTimeScale = 0.1f;
    static constexpr float SlowMotionDuration = 0.3f;

    /// Scene data: one trail per weapon holder (on the holder's picture), the blood shown at a
    /// fatal blow, and the look of the trails (their width is set from each weapon's picture).
    Engine::TrailRendererComponent* leftWeaponTrail = nullptr;
    Engine::TrailRendererComponent* rightWeaponTrail = nullptr;
    Engine::TrailRendererComponent* leftFistWeaponTrail = nullptr;
    Engine::TrailRendererComponent* rightFistWeaponTrail = nullptr;
    Engine::TrailRendererComponent* weapon2HTrail = nullptr;
    std::vector<Engine::ParticleSystemComponent*> bloodFx;
    Engine::TrailSettings trailSettings;

    PlayerState GetCurrentState() const { return _currentState; }
    int GetSide() const { return _side; }
    /// Dash speed, world units per second: (reach + range) / 0.1.
    float GetSpeed() const { return _speed; }
    /// The weapon's range plus the `Range` stat (world units).
    float GetRange() const;
    /// The weapon's reach (world units); 0 before a weapon is set up.
    float GetReach() const;
    /// World x where the current (or last) strike ends.
    float GetAttackEndPos() const { return _attackEndPos; }
    /// Death cheats and revive offers left in this run.
    int GetHp() const { return _hp; }
    int GetRevives() const { return _revives; }
    std::size_t GetQueuedInputCount() const { return _inputQueue.size(); }
    /// Index of the next strike animation (0..3).
    int GetAttackCounter() const { return _attackCounter; }
    /// The demonstration's strike distance on `side` (world units).
    float GetAutoHitDistance(int side) const {
        return side < 0 ? _leftAutoHitDistance : _rightAutoHitDistance;
    }
    /// The trails of the equipped weapon; valid until the weapon changes.
    const std::vector<Engine::TrailRendererComponent*>& GetActiveTrails() const { return _activeTrails; }

    /// Whether an enemy may land its blow now: only in `Idle` and `Staggered`, never in the
    /// demonstration nor in the frame after a successful strike.
    bool CanBeHit() const;

    /// A tap towards `side` (+1 right, -1 left): queued, or at once while dying.
    void OnInput(int side);
    /// Turns to `side` (the skeleton faces it) when it is not the side already faced.
    void ChangeSide(int side) override;
    /// The weapon's pictures and idle, and its trails (none for fists-less or a revolver).
    void EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon) override;
    using Character::EquipWeapon;

    /// Sets the weapon (pictures, trails) and its category settings from the save.
    void InitializeWeapon();
    /// Hat, weapon, cape and accessory from the save.
    void InitializeItems();
    /// The revive popup's answer.
    void OnRevive(bool revived);
    /// An enemy of `side` lands its blow with a weapon of that category name.
    void OnEnemyAttackHitStarted(int side, std::string categoryName);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Listens to the skeleton's events and detaches the sky; repeated safely.
    void ConnectFigure();
    void ProcessInput(int side);
    void ChangeCurrentState(PlayerState state);
    void UpdateState();
    void SetupAttack();
    void ResolveAttack(float t);
    float GetAttackEndPos(const Enemy* enemy) const;
    void Recover();
    /// The steps a death cheat and a revive share: the enemy that struck is disarmed, the hero strikes back.
    void StrikeBack();
    void StartSlowMotion();
    void StopSlowMotion();
    void OnGameStateChanged(Enums::GameState state);
    void OnItemChanged(Meta::ItemSlot slot);
    void OnWaitPlayer();
    void ClearInputQueue() { _inputQueue.clear(); }
    void ResetForRun();
    void UpdateDemonstration();
    void DrawDemonstrationDistances();
    void ToggleTrails(bool on);
    void PlaceTrail(Engine::TrailRendererComponent*& trail, Engine::SpriteRenderer* picture);
    void OnAnimationEvent(const Engine::AnimationEvent& event);
    void PlayCategoryIdle(bool loop);
    std::string GetCategoryName() const;
    float GetVisualReach(int counter) const;
    Engine::Vector2 GetHitVector(int counter) const;
    float GetX() const;
    void SetX(float x);
    void PlaySound(std::string sound) const;

    enum class Shot { Enemy, Miss, Boss, Rune };
    void ShowShot(Shot shot);
    void ShowEffect(const std::string& templatePath, Engine::Vector3 position);

    PlayerState _currentState = PlayerState::Idle;
    std::deque<int> _inputQueue;
    float _attackStartPos = 0.0f;
    float _attackEndPos = 0.0f;
    double _stateStartTime = 0.0;
    float _stateEndTimeOffset = 0.0f;
    bool _willHitEnemy = false;
    bool _hittingSpecialEnemy = false;
    Enums::HitReactionType _specialEnemyType = Enums::HitReactionType::None;
    bool _willHitRune = false;
    /// The strike was set up for real (not cut short by turning the back on a boss).
    bool _strikeSetUp = false;
    int _attackCounter = 0;
    Engine::Tween _slowTimeTween;
    double _deathStartTime = 0.0;
    float _speed = 0.0f;
    std::shared_ptr<RemoteSettings::WeaponCategorySettings> _weaponCategorySettings;
    bool _invulFrame = false;
    int _hp = 0;
    int _revives = 0;
    std::string _fatalityWeaponCategoryName;
    std::vector<Engine::TrailRendererComponent*> _activeTrails;
    float _leftAutoHitDistance = 0.0f;
    float _rightAutoHitDistance = 0.0f;
    /// A state change is running its entry update (a queued strike taken then keeps the overrun).
    bool _enteringState = false;
    /// The equipment was taken from the save at least once.
    bool _itemsInitialized = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
