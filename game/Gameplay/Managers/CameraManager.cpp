/*
 * Drives the camera's local position, tilt, shake and field of view, and scrolls the street.
 * `Start` captures the camera's placed position in `_pos`; from then on `Update` lets `Follow`
 * ease `_pos` towards the hero and the current zoom depth, then writes it back and publishes the
 * scrolled position to the shaders. Strikes only set a flag and a time that `Follow` reads. Tilt
 * and shake run as tweens beside this, the tilt re-arming itself whenever one completes.
 */
#include "Gameplay/Managers/CameraManager.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "Meta/Savables/SettingsData.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/CameraSettings.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/Tween/SmoothDamp.h"

#include <algorithm>
#include <limits>

namespace Mirefold::Kavo2::Gameplay {

using Engine::Time;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

constexpr float NoSpeedLimit = std::numeric_limits<float>::infinity();

void SetGlobal(std::string_view name, Engine::Vector3 at) {
    Engine::RenderSystem::Get().GetGlobals().SetVector(name, {at.x, at.y, at.z, 0.0f});
}

}  // namespace

// Widening the aspect narrows the angle, so `FovMin` is the larger number. At 1920 × 1080 the
// aspect is about 1.778, t about 0.444, and the result 78 - 16 × 0.444, about 70.9 degrees.
float CameraManager::GetFieldOfView(float width, float height) {
    // Written as negated comparisons so that NaN is caught along with zero and negative sizes,
    // before the division.
    if (!(width > 0.0f) || !(height > 0.0f)) return FovMin;
    const float t =
        std::clamp((width / height - AspectRatioMin) / (AspectRatioMax - AspectRatioMin), 0.0f, 1.0f);
    return FovMin + (FovMax - FovMin) * t;
}

void CameraManager::OnEnable() {
    if (auto* bus = ObserverService::instance.Get()) {
        GetSubscriptions() +=
            bus->Subscribe<&CameraManager::StartZoom>(ObserverEvent::Gameplay::OnPlayWillHitEnemy, this);
    }
}

void CameraManager::StartZoom(int) {
    // A strike during a running zoom restarts its time, so quick strikes hold the camera in.
    _zoomStartTime = Time::GetTime();
    _zooming = true;
}

void CameraManager::Start() {
    FitFieldOfView();
    if (!mainCam) return;
    Engine::Transform& camera = mainCam->GetTransform();
    _mainCamTransform = camera.GetSceneObject().GetHandle();
    // Read before `FindPlayer`, which derives the height offset from `_pos.y`.
    _pos = camera.GetLocalPosition();
    FindPlayer();
    SimulateHills();
    SetGlobal(CameraStartPosition, camera.GetPosition());
}

Player* CameraManager::FindPlayer() {
    if (Player* player = _player.Get()) return player;
    GameManager* game = GameManager::instance.Get();
    if (!game || !game->player) return nullptr;
    _player = Engine::Handle<Player>(game->player);
    // Taken once, even if the hero is later replaced. Until a hero is found `Follow` leaves
    // `_pos.y` alone, so a late hero is still measured against the starting height: camera at 3
    // and hero at 1 keep an offset of 2.
    if (!_hasYOffset) {
        // The height the scene gave the camera above the hero is kept from then on.
        _yOffset = _pos.y - game->player->GetTransform().GetPosition().y;
        _hasYOffset = true;
    }
    return game->player;
}

void CameraManager::FitFieldOfView() {
    if (!mainCam) return;
    const Engine::RenderSystem& render = Engine::RenderSystem::Get();
    const int width = render.GetScreenWidth(), height = render.GetScreenHeight();
    // Both stored sizes begin at 0, so the first real screen size always gets fitted.
    if (width == _fittedWidth && height == _fittedHeight) return;
    _fittedWidth = width, _fittedHeight = height;
    mainCam->fieldOfView = GetFieldOfView(static_cast<float>(width), static_cast<float>(height));
}

void CameraManager::Update() {
    Engine::SceneObject* cameraObject = _mainCamTransform.Get();
    if (!cameraObject) return;
    FitFieldOfView();  // the window may have been resized
    const float dt = Time::GetDeltaTime();
    // Without its settings (a missing record is logged by the loader) the camera holds still, but
    // the street goes on scrolling.
    if (settings) Follow(dt);

    const float scroll = Speed * dt;
    if (ground) ground->SetPosition(ground->GetPosition() - Engine::Vector3{scroll, 0.0f, 0.0f});
    _xPos += scroll;

    Engine::Transform& camera = cameraObject->GetTransform();
    camera.SetLocalPosition(_pos);
    // Read back in world space after the move, so it includes the offset of the parent that
    // `Shake` moves.
    const Engine::Vector3 at = camera.GetPosition();
    SetGlobal(CameraPosition, {at.x + _xPos, at.y, at.z});
}

void CameraManager::Follow(float dt) {
    const RemoteSettings::CameraSettings& s = *settings;
    const EnemyManager* enemies = EnemyManager::instance.Get();
    const bool bossFight = enemies && enemies->GetBossFight();

    if (const Player* player = FindPlayer()) {
        const Engine::Vector3 hero = player->GetTransform().GetPosition();
        float targetX = hero.x;
        if (bossFight) {
            const Enemy* boss = enemies->GetBoss();
            // Aims halfway between the two: hero at 0 and boss at 6 give 3. With no boss yet the
            // target is 4, and the smoothing hides the jump when one appears.
            targetX = boss ? (hero.x + boss->GetTransform().GetPosition().x) * 0.5f : hero.x + BossLookAhead;
        }
        _pos.x = Engine::SmoothDamp(_pos.x, targetX, _chaseVelocityX, s.chaseSmoothTimeX, NoSpeedLimit, dt);
        _pos.y = Engine::SmoothDamp(_pos.y, hero.y + _yOffset, _chaseVelocityY, s.chaseSmoothTimeY,
                                    NoSpeedLimit, dt);
    }

    // A boss fight outranks a strike zoom. The zoom's expiry is not checked meanwhile, so
    // `_zooming` can stay set until the fight is over. The three branches share `_zoomVelocity`,
    // which keeps the motion continuous when the target depth changes.
    if (bossFight) {
        _pos.z = Engine::SmoothDamp(_pos.z, s.bossZoom, _zoomVelocity, s.zoomSmoothTime, NoSpeedLimit, dt);
    } else if (_zooming) {
        if (Time::GetTime() > _zoomStartTime + s.zoomDuration) {
            _zooming = false;  // the return starts next frame
        } else {
            _pos.z = Engine::SmoothDamp(_pos.z, s.minZoom, _zoomVelocity, s.zoomSmoothTime, NoSpeedLimit, dt);
        }
    } else {
        // Half the smoothing time makes the camera pull back out faster than it went in.
        _pos.z =
            Engine::SmoothDamp(_pos.z, s.maxZoom, _zoomVelocity, s.zoomSmoothTime * 0.5f, NoSpeedLimit, dt);
    }
}

void CameraManager::Shake() {
    _camShakeTween.Kill(true);
    _environmentShakeTween.Kill(true);
    if (!mainCamShaker) return;
    Engine::ShakeSettings shake;
    // Scaled rather than skipped when the player asks for less: the shake's random draws stay, so
    // a run plays the same whatever the comfort settings.
    const float strength = ShakeStrength * Meta::Savables::SettingsData::GetCurrentShakeScale();
    shake.strength = {strength, strength, strength};
    shake.vibrato = ShakeVibrato;
    shake.randomness = 90.0f;
    shake.snapping = false;
    shake.fadeOut = true;
    _camShakeTween = Engine::TweenTransform::ShakePosition(*mainCamShaker, ShakeDuration, shake);
}

void CameraManager::SimulateHills() {
    // The three draws come before the camera check, so a call uses up the same amount of the
    // random sequence whether or not the camera still exists.
    const float angle = Engine::Random::Range(-HillAngle, HillAngle);
    const float duration = Engine::Random::Range(HillMinDuration, HillMaxDuration);
    const float delay = Engine::Random::Range(HillMinDelay, HillMaxDelay);
    _hillTween.Kill();
    Engine::SceneObject* camera = _mainCamTransform.Get();
    if (!camera) return;
    // The angle is a new target, not an amount added to the current tilt, so successive tilts stay
    // within ±6 degrees instead of drifting.
    _hillTween = Engine::TweenTransform::RotateTo(camera->GetTransform(), angle, duration)
                     .SetEase(Engine::Ease::InOutSine)
                     .SetDelay(delay)
                     .OnComplete([self = Engine::Handle<CameraManager>(this)] {
                         // The tween can outlive this component, so the callback goes through a
                         // handle and ends the chain when the manager is gone.
                         CameraManager* manager = self.Get();
                         if (!manager) return;
                         // Dropped first because `SimulateHills` kills `_hillTween`, which here is
                         // the very tween whose completion is running.
                         manager->_hillTween = {};
                         manager->SimulateHills();
                     });
}

void CameraManager::OnDestroy() {
    // The tweens move transforms of other scene objects, so they have to be stopped here
    // explicitly; unlike in `Shake`, they are not completed first.
    _hillTween.Kill();
    _camShakeTween.Kill();
    _environmentShakeTween.Kill();
}

}  // namespace Mirefold::Kavo2::Gameplay
