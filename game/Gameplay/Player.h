#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Gameplay/IngameCharacter.h"
#include "Gameplay/PlayerState.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/HitReactionType.h"
#include "Meta/Items/ItemSlot.h"
#include "engine/Tween/Tween.h"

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
class Player final : public IngameCharacter {
public:
    static constexpr float RecoveryDelayDuration = 0.2f;
    static constexpr float DeathDelayDuration = 0.4f;
    static constexpr float AttackDuration = 0.1f;

    /// Scene data: one trail per weapon holder, the blood shown at a fatal blow.
    Engine::TrailRendererComponent* leftWeaponTrail = nullptr;
    Engine::TrailRendererComponent* rightWeaponTrail = nullptr;
    Engine::TrailRendererComponent* leftFistWeaponTrail = nullptr;
    Engine::TrailRendererComponent* rightFistWeaponTrail = nullptr;
    Engine::TrailRendererComponent* weapon2HTrail = nullptr;
    std::vector<Engine::ParticleSystemComponent*> bloodFx;

    PlayerState GetCurrentState() const { return _currentState; }
    int GetSide() const { return _side; }
    /// Dash speed, world units per second: (reach + range) / 0.1.
    float GetSpeed() const { return _speed; }
    /// The weapon's range plus the `Range` stat.
    float GetRange() const;
    float GetReach() const;
    float GetAttackEndPos() const { return _attackEndPos; }
    int GetHp() const { return _hp; }
    int GetRevives() const { return _revives; }
    std::size_t GetQueuedInputCount() const { return _inputQueue.size(); }

    /// Whether an enemy may land its blow now: only in `Idle` and `Staggered`, never in the
    /// demonstration nor in the frame after a successful strike.
    bool CanBeHit() const;

    void OnInput(int side);
    void ChangeSide(int side) override;
    void EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon) override;
    using Character::EquipWeapon;

    /// Sets the weapon (pictures, trails) and its category settings from the save.
    void InitializeWeapon();
    /// Hat, weapon, cape and accessory from the save.
    void InitializeItems();
    void OnRevive(bool revived);
    void OnEnemyAttackHitStarted(int side, std::string categoryName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ProcessInput(int side);
    void ChangeCurrentState(PlayerState state);
    void UpdateState();
    void SetupAttack();
    void ResolveAttack(float t);
    float GetAttackEndPos(const Enemy* enemy) const;
    void Recover();
    void ApplyRecovery();
    void StopSlowMotion();
    void OnGameStateChanged(Enums::GameState state);
    void OnItemChanged(Meta::ItemSlot slot);
    void OnWaitPlayer();
    void ClearInputQueue() { _inputQueue.clear(); }
    void ResetForRun();
    void UpdateDemonstration();
    void DrawDemonstrationDistances();
    void ToggleTrails(bool on);
    void OnAnimationEvent(const Engine::AnimationEvent& event);
    void PlayCategoryIdle(bool loop);
    std::string GetCategoryName() const;

    enum class Shot { Enemy, Miss, Boss, Rune };
    void ShowShot(Shot shot);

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
};

}  // namespace Mirefold::Kavo2::Gameplay
